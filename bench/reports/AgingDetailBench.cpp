// The receivable aging detail's source over 10,000 customers with 5 charges and 5
// payments each (half of each charge settled) through the program's call path,
// against the same lines and settled sums read with the SQLite C API from the same file.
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
constexpr int PerCustomer = 5;

const char* const RawSelect =
    "WITH SRC AS (SELECT SOURCE_ENTRY_ID AS ID, SUM(AMOUNT) AS AMOUNT FROM AE_ADJUSTMENTS WHERE STATUS = 1"
    " AND ADJUSTMENT_TYPE IN (1, 4) GROUP BY SOURCE_ENTRY_ID),"
    " DST AS (SELECT DEST_ENTRY_ID AS ID, SUM(AMOUNT) AS AMOUNT FROM AE_ADJUSTMENTS WHERE STATUS = 1"
    " AND ADJUSTMENT_TYPE IN (1, 4) GROUP BY DEST_ENTRY_ID)"
    " SELECT p.ID, p.CODE, p.NAME, h.ID, h.ENTRY_DATE, SUM(COALESCE(l.DEBIT, 0)) - SUM(COALESCE(l.CREDIT, 0)),"
    " MAX(COALESCE(s.AMOUNT, 0)), MAX(COALESCE(d.AMOUNT, 0))"
    " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID JOIN AE_PERSONS p ON p.ID = l.SUBACCOUNT_ID"
    " LEFT JOIN SRC s ON s.ID = h.ID LEFT JOIN DST d ON d.ID = h.ID"
    " WHERE h.STATUS = 1 GROUP BY p.ID, h.ID ORDER BY p.NAME, p.ID, h.ENTRY_DATE, h.ID";

struct AgingDatabase : bench::TablesBench {
    AgingDatabase()
    {
        Create([&] { Fill(); });
    }

    // Rows written in bulk with SQL: the accounts, the customers, and per customer five
    // charges (debit receivable) and five payments (credit receivable), each payment
    // settling half of one charge.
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
            Run(QStringLiteral("INSERT INTO AE_ADJUSTMENTS (BRANCH_ID, ADJUSTMENT_TYPE, AMOUNT, SOURCE_ENTRY_ID, DEST_ENTRY_ID, ENTRY_DATE, STATUS)"
                               " SELECT 1, 1, 500000, ID, ID + %1, 46000, 1 FROM AE_GJ_HEADERS WHERE ID > %2 AND ID <= %2 + %1")
                    .arg(Customers).arg(charges));
        }
    }

};

AgingDatabase& Database()
{
    static AgingDatabase database;
    return database;
}

void BM_AgingDetailSource(benchmark::State& state)
{
    AgingDatabase& db = Database();
    for (auto _ : state) {
        lw::db::StoredProc proc(*db.Connection);
        proc.SetProcedureName(QStringLiteral("de_report_ar_aging_detail"));
        proc.Refresh();
        proc.ParamByName(QStringLiteral("@company_id")).Value = 1;
        proc.ParamByName(QStringLiteral("@current_date")).Value = QStringLiteral("12/31/2030");
        proc.ParamByName(QStringLiteral("@sales_person")).Value = QStringLiteral("ALL");
        proc.ParamByName(QStringLiteral("@customers")).Value = QStringLiteral("ALL");
        lw::db::RecordSetPtr rows = proc.Open();
        // Each charge half open and each payment half unapplied: a row for each.
        if (rows->RecordCount() != Customers * PerCustomer * 2) {
            state.SkipWithError("the detail did not list every open charge and unapplied payment");
            return;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * Customers * PerCustomer * 2);
}
BENCHMARK(BM_AgingDetailSource)->Unit(benchmark::kMillisecond);

void BM_AgingLinesRaw(benchmark::State& state)
{
    AgingDatabase& db = Database();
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
    state.SetItemsProcessed(state.iterations() * Customers * PerCustomer * 2);
}
BENCHMARK(BM_AgingLinesRaw)->Unit(benchmark::kMillisecond);

}  // namespace
