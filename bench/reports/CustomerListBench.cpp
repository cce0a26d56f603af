// The customer list's source with each customer's balance, over 10,000 customers with
// 10 entries each, through the program's call path, against the same customers and
// balances read with the SQLite C API from the same file.
#include "../BenchDatabase.h"
#include "../BenchTables.h"

#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/StoredProc.h"
#include "platform/db/embedded/EmbeddedDriver.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "schema/tables/Schema.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <tuple>

namespace {

using lw::db::embedded::EmbeddedServer;

constexpr int Customers = 10000;
constexpr int PerCustomer = 5;   // rounds of one charge and one payment

const char* const RawSelect =
    "SELECT p.ID, p.CODE, p.NAME, a.ADDRESS_LINE, a.CITY, a.POSTAL_CODE, p.PHONE, c.CREDIT_LIMIT, b.BALANCE, co.NAME"
    " FROM AE_PERSONS p JOIN AE_CUSTOMERS c ON c.ID = p.ID LEFT JOIN DE_ADDRESSES a ON a.ID = p.ADDRESS_ID"
    " LEFT JOIN COMPANY co ON co.ID = 1"
    " LEFT JOIN (SELECT COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID) AS PERSON_ID, SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0))"
    " AS BALANCE FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID JOIN CHART_OF_ACCOUNTS x"
    " ON x.ACCOUNT_ID = l.ACCOUNT_ID WHERE h.STATUS = 1 AND x.TYPE = 'R' GROUP BY 1) b ON b.PERSON_ID = p.ID"
    " WHERE p.PERSON_TYPE = 'C' AND p.ACTIVE = 1 AND p.COMPANY_ID = 1 ORDER BY p.NAME, p.ID";

struct ListDatabase : bench::TablesBench {
    ListDatabase()
    {
        Create([&] { Fill(); });
    }

    // Rows written in bulk with SQL: the accounts, the customers, and per customer five
    // charges (debit receivable) and five payments (credit receivable) of the same amount.
    void Fill()
    {
        Run(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Bench')"));
        Run(QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE, COMPANY_ID) VALUES"
                           " (1, '1200', 'Receivable', 'R', 'D', 1), (2, '4100', 'Sales', 'I', 'C', 1), (3, '1050', 'Cash', 'C', 'D', 1)"));
        Run(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1)"
                           " INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, ACCOUNT_ID) SELECT 1, 'C' || I, 'Customer ' || I, 1 FROM N")
                .arg(Customers));
        for (int k = 0; k < PerCustomer; ++k) {
            // Entry ids are laid out per round: charges then payments, one per customer each.
            const int charges = 2 * k * Customers;
            const int payments = charges + Customers;
            Run(QStringLiteral("INSERT INTO AE_GJ_HEADERS (ID, BRANCH_ID, ENTRY_DATE, OPERATION_TYPE, SUBACCOUNT_ID, STATUS)"
                               " SELECT %1 + ROWID, 1, 46000 + %2, 'JR', ID, 1 FROM AE_PERSONS WHERE PERSON_TYPE = 'C'")
                    .arg(charges).arg(k * 30));
            Run(QStringLiteral("INSERT INTO AE_GJ_HEADERS (ID, BRANCH_ID, ENTRY_DATE, OPERATION_TYPE, SUBACCOUNT_ID, STATUS)"
                               " SELECT %1 + ROWID, 1, 46000 + %2, 'PR', ID, 1 FROM AE_PERSONS WHERE PERSON_TYPE = 'C'")
                    .arg(payments).arg(k * 30 + 5));
            for (const auto& [first, debit, credit] : {std::tuple{charges, 1, 2}, std::tuple{payments, 3, 1}}) {
                Run(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, SUBACCOUNT_ID)"
                                   " SELECT ID, %2, 1000000, CASE %2 WHEN 1 THEN SUBACCOUNT_ID END FROM AE_GJ_HEADERS"
                                   " WHERE ID > %1 AND ID <= %1 + %3")
                        .arg(first).arg(debit).arg(Customers));
                Run(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT, SUBACCOUNT_ID)"
                                   " SELECT ID, %2, 1000000, CASE %2 WHEN 1 THEN SUBACCOUNT_ID END FROM AE_GJ_HEADERS"
                                   " WHERE ID > %1 AND ID <= %1 + %3")
                        .arg(first).arg(credit).arg(Customers));
            }
        }
    }

};

ListDatabase& Database()
{
    static ListDatabase database;
    return database;
}

void BM_CustomerListSource(benchmark::State& state)
{
    ListDatabase& db = Database();
    for (auto _ : state) {
        lw::db::StoredProc proc(*db.Connection);
        proc.SetProcedureName(QStringLiteral("de_report_customers_list"));
        proc.Refresh();
        proc.ParamByName(QStringLiteral("@company_id")).Value = 1;
        proc.ParamByName(QStringLiteral("@show_group")).Value = 0;
        lw::db::RecordSetPtr rows = proc.Open();
        if (rows->RecordCount() != Customers) {
            state.SkipWithError("the list did not hold every customer");
            return;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * Customers);
}
BENCHMARK(BM_CustomerListSource)->Unit(benchmark::kMillisecond);

void BM_CustomerListRaw(benchmark::State& state)
{
    ListDatabase& db = Database();
    sqlite3* raw = nullptr;
    sqlite3_open_v2(db.File().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(raw, RawSelect, -1, &select, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(raw));
        sqlite3_close(raw);
        return;
    }
    for (auto _ : state) {
        while (sqlite3_step(select) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(select); ++c)
                benchmark::DoNotOptimize(sqlite3_column_type(select, c) == SQLITE_TEXT ? sqlite3_column_text(select, c) : nullptr);
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    sqlite3_close(raw);
    state.SetItemsProcessed(state.iterations() * Customers);
}
BENCHMARK(BM_CustomerListRaw)->Unit(benchmark::kMillisecond);

}  // namespace
