// The check register report's source over N lines of one bank account through the
// program's call path, against one SQLite query reading the same lines in order with
// the running balance summed in the loop. The target is within 3x.
#include "../BenchDatabase.h"
#include "../BenchTables.h"

#include <benchmark/benchmark.h>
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

void BM_CheckRegisterReport(benchmark::State& state)
{
    const int lines = int(state.range(0));
    BankDatabase& db = bench::OfSize<BankDatabase>(lines);
    bench::TimeSource(
        state, lines, "the register did not list every bank line",
        [&] {
            return db.OpenProc(QStringLiteral("de_report_check_register"), {{QStringLiteral("@company_id"), QStringLiteral("1")},
                                                                             {QStringLiteral("@dt_from"), QStringLiteral("01/01/2000")},
                                                                             {QStringLiteral("@dt_to"), QStringLiteral("12/31/2030")},
                                                                             {QStringLiteral("@account_id"), QStringLiteral("1")}});
        },
        [&](const lw::db::RecordSet& set) { return set.RecordCount() == lines + 1; });   // and the opening row
}
BENCHMARK(BM_CheckRegisterReport)->Arg(10000)->Unit(benchmark::kMillisecond);

// BM_CheckRegisterRaw is the register window's own bench: this one reads the report's lines, each
// with its check number as the report shows it.
void BM_CheckRegisterReportRaw(benchmark::State& state)
{
    const int lines = int(state.range(0));
    BankDatabase& db = bench::OfSize<BankDatabase>(lines);
    bench::RawReader raw(db.File());
    sqlite3_stmt* select = raw.Prepare(
                           "SELECT l.ACCOUNT_ID, h.ID, h.ENTRY_DATE,"
                           " COALESCE((SELECT r.CHECK_NUMBER FROM AE_CHECK_REGISTER r WHERE r.OPERATION_ID = h.ID ORDER BY r.ID LIMIT 1),"
                           "  h.SOURCE_NUMBER), p.NAME, COALESCE(l.DESCRIPTION, h.DESCRIPTION),"
                           " l.CREDIT, l.DEBIT FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                           " LEFT JOIN AE_PERSONS p ON p.ID = COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID)"
                           " WHERE l.ACCOUNT_ID = 1 AND h.STATUS = 1 AND h.BRANCH_ID = 1"
                           " ORDER BY l.ACCOUNT_ID, h.ENTRY_DATE, h.ID, l.ID");
    if (!select) {
        state.SkipWithError(raw.Error());
        return;
    }
    for (auto _ : state) {
        int64_t balance = 0;
        int read = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            bench::ReadTexts(select, 3, 6);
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
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_CheckRegisterReportRaw)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
