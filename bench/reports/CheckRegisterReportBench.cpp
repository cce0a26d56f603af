// The check register report's source over N lines of one bank account through the
// program's call path, against one SQLite query reading the same lines in order with
// the running balance summed in the loop. The target is within 3x.
#include "../BenchDatabase.h"
#include "../BenchTables.h"

#include "platform/db/Connection.h"
#include "platform/db/StoredProc.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr double LastDay = 46500;

struct BankDatabase : bench::TablesBench {
    explicit BankDatabase(int lines)
    {
        Create([&] { Fill(lines); });
    }

    // In bulk: a bank and an expense account, and per bank line one entry over the 300
    // days before LastDay, odd ones deposits (debit bank), even ones checks (credit bank).
    void Fill(int lines)
    {
        Run(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Bench')"));
        Run(QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE, COMPANY_ID) VALUES"
                           " (1, '1010', 'Bank', 'B', 'D', 1), (2, '5300', 'Supplies', 'X', 'D', 1)"));
        Run(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1)"
                           " INSERT INTO AE_GJ_HEADERS (ID, BRANCH_ID, ENTRY_DATE, OPERATION_TYPE, SOURCE_NUMBER, DESCRIPTION, STATUS)"
                           " SELECT I, 1, %2 - (I % 300), CASE I % 2 WHEN 1 THEN 'DT' ELSE 'PY' END, 'N' || I, 'Entry ' || I, 1 FROM N")
                .arg(lines)
                .arg(LastDay));
        Run(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, CREDIT)"
                           " SELECT ID, 1, CASE ID % 2 WHEN 1 THEN 1000000 END, CASE ID % 2 WHEN 0 THEN 400000 END FROM AE_GJ_HEADERS"));
        Run(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, CREDIT)"
                           " SELECT ID, 2, CASE ID % 2 WHEN 0 THEN 400000 END, CASE ID % 2 WHEN 1 THEN 1000000 END FROM AE_GJ_HEADERS"));
    }
};

BankDatabase& Database(int lines)
{
    static std::map<int, std::unique_ptr<BankDatabase>> databases;
    auto& database = databases[lines];
    if (!database)
        database = std::make_unique<BankDatabase>(lines);
    return *database;
}

void BM_CheckRegisterReport(benchmark::State& state)
{
    const int lines = int(state.range(0));
    BankDatabase& db = Database(lines);
    for (auto _ : state) {
        lw::db::StoredProc proc(*db.Connection);
        proc.SetProcedureName(QStringLiteral("de_report_check_register"));
        proc.Refresh();
        proc.ParamByName(QStringLiteral("@company_id")).Value = QStringLiteral("1");
        proc.ParamByName(QStringLiteral("@dt_from")).Value = QStringLiteral("01/01/2000");
        proc.ParamByName(QStringLiteral("@dt_to")).Value = QStringLiteral("12/31/2030");
        proc.ParamByName(QStringLiteral("@account_id")).Value = QStringLiteral("1");
        lw::db::RecordSetPtr rows = proc.Open();
        if (rows->RecordCount() != lines + 1) {   // and the opening row
            state.SkipWithError("the register did not list every bank line");
            return;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_CheckRegisterReport)->Arg(10000)->Unit(benchmark::kMillisecond);

// BM_CheckRegisterRaw is the register window's own bench: this one reads the report's lines.
void BM_CheckRegisterReportRaw(benchmark::State& state)
{
    const int lines = int(state.range(0));
    BankDatabase& db = Database(lines);
    sqlite3* raw = nullptr;
    sqlite3_open_v2(db.File().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(raw,
                           "SELECT l.ACCOUNT_ID, h.ID, h.ENTRY_DATE, h.SOURCE_NUMBER, p.NAME, COALESCE(l.DESCRIPTION, h.DESCRIPTION),"
                           " l.CREDIT, l.DEBIT FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                           " LEFT JOIN AE_PERSONS p ON p.ID = COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID)"
                           " WHERE l.ACCOUNT_ID = 1 AND h.STATUS = 1 AND h.BRANCH_ID = 1"
                           " ORDER BY l.ACCOUNT_ID, h.ENTRY_DATE, h.ID, l.ID",
                           -1, &select, nullptr)
        != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(raw));
        sqlite3_close(raw);
        return;
    }
    for (auto _ : state) {
        int64_t balance = 0;
        int read = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 3; c < 6; ++c)
                benchmark::DoNotOptimize(sqlite3_column_type(select, c) == SQLITE_TEXT ? sqlite3_column_text(select, c) : nullptr);
            balance += sqlite3_column_int64(select, 7) - sqlite3_column_int64(select, 6);
            benchmark::DoNotOptimize(balance);
            ++read;
        }
        sqlite3_reset(select);
        if (read != lines) {
            state.SkipWithError("the query did not read every bank line");
            break;
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(raw);
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_CheckRegisterReportRaw)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
