// The trial balance and general ledger sources over N journal lines on 50 accounts
// through the program's call path, against the same lines read with the SQLite C API:
// the per-account sums for the trial balance, every line in date order for the ledger.
#include "../BenchDatabase.h"
#include "../BenchTables.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Used for the chart and for the modulo that picks accounts, so both change together.
constexpr int Accounts = 50;
// A fixed day keeps the data the same on every run. It and the 399 days before it must lie within
// the dates RunSource asks for, or the ledger's exact row count fails.
constexpr double LastDay = 46500;

struct JournalDatabase : bench::TablesBench {
    explicit JournalDatabase(int lines)
    {
        Create([&] { Fill(lines); });
    }

    // In bulk with SQL: 50 accounts of every class, and per pair of lines one entry that
    // debits one account and credits the next, over the 400 days before LastDay.
    void Fill(int lines)
    {
        // The accounts below belong to company 1, and RunSource asks for the same company.
        Run(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Bench')"));
        // I % 10 picks the type letter: account 1 takes the second letter, R, and account 10 the
        // first, B, so each type gets five accounts. The join also supplies PLUS_SIDE, and a
        // letter missing from ACCOUNT_TYPE would leave gaps in the ids 1 to 50 that the journal
        // lines count on.
        Run(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1)"
                           " INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE, COMPANY_ID)"
                           " SELECT I, 1000 + I * 10, 'Account ' || I, T.TYPE, T.PLUS_SIDE, 1 FROM N"
                           " JOIN ACCOUNT_TYPE T ON T.TYPE = SUBSTR('BRFPLEIXSN', 1 + I % 10, 1)")
                .arg(Accounts));
        // 100000 lines make 50000 entries; an odd count would come out one line short. STATUS and
        // BRANCH_ID are set to 1 because the raw queries filter on both. arg() writes a double
        // with six significant digits, enough for a whole day such as 46500.
        Run(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1)"
                           " INSERT INTO AE_GJ_HEADERS (ID, BRANCH_ID, ENTRY_DATE, OPERATION_TYPE, SOURCE_NUMBER, DESCRIPTION, STATUS,"
                           " POSTED_DATE) SELECT I, 1, %2 - (I % 400), 'JR', 'N' || I, 'Entry ' || I, 1, %2 FROM N")
                .arg(lines / 2)
                .arg(LastDay));
        // Entry 1 debits account 2 with 20000, and the statement after this one credits account 3
        // with the same amount. Entry 49 debits account 50 and its credit wraps round to account
        // 1, so every entry balances across two different accounts.
        Run(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT)"
                           " SELECT ID, 1 + ID % %1, (1 + ID % 500) * 10000 FROM AE_GJ_HEADERS")
                .arg(Accounts));
        Run(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT)"
                           " SELECT ID, 1 + (ID + 1) % %1, (1 + ID % 500) * 10000 FROM AE_GJ_HEADERS")
                .arg(Accounts));
    }
};

JournalDatabase& Database(int lines)
{
    return bench::OfSize<JournalDatabase>(lines);
}

// The ledger is asked for a period, the trial balance only for everything up to a closing date, so
// `period` decides whether @dt_from is sent.
lw::db::RecordSetPtr RunSource(JournalDatabase& db, const char* name, bool period)
{
    if (period)
        return db.OpenProc(QString::fromLatin1(name), {{QStringLiteral("@company_id"), 1},
                                                       {QStringLiteral("@dt_from"), QStringLiteral("01/01/2000")},
                                                       {QStringLiteral("@dt_to"), QStringLiteral("12/31/2030")}});
    return db.OpenProc(QString::fromLatin1(name), {{QStringLiteral("@company_id"), 1}, {QStringLiteral("@dt_to"), QStringLiteral("12/31/2030")}});
}

void BM_TrialBalanceSource(benchmark::State& state)
{
    JournalDatabase& db = Database(int(state.range(0)));
    // The check is a loose one, at least 25 rows for the 50 accounts, because the report decides
    // which accounts it lists.
    bench::TimeSource(
        state, state.range(0), "the trial balance lists too few accounts", [&] { return RunSource(db, "de_report_trial_balance", false); },
        [](const lw::db::RecordSet& set) { return set.RecordCount() >= Accounts / 2; });
}
BENCHMARK(BM_TrialBalanceSource)->Arg(100000)->Unit(benchmark::kMillisecond);

// Runs a statement over the bench's file once per iteration; `step` reads a row.
template <typename Step>
void RawQuery(benchmark::State& state, const char* sql, Step step)
{
    // The count passed on is the journal lines, not the rows stepped: the trial balance returns
    // one row per account yet reads all 100000 lines. The figures so stay comparable with the
    // sources, which are given the same count.
    bench::TimeRawRows(state, Database(int(state.range(0))).File(), sql, state.range(0), step);
}

void BM_TrialBalanceRaw(benchmark::State& state)
{
    // A line fills either DEBIT or CREDIT and leaves the other NULL. Without COALESCE each
    // difference would be NULL and SUM would skip it.
    RawQuery(state,
             "SELECT l.ACCOUNT_ID, SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)) FROM AE_GJ_LINES l"
             " JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID WHERE h.STATUS = 1 AND h.BRANCH_ID = 1 GROUP BY l.ACCOUNT_ID",
             [](sqlite3_stmt* s) { benchmark::DoNotOptimize(sqlite3_column_int64(s, 1)); });
}
BENCHMARK(BM_TrialBalanceRaw)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GeneralLedgerSource(benchmark::State& state)
{
    JournalDatabase& db = Database(int(state.range(0)));
    // The count must match exactly, which holds because each entry has two lines and the line
    // count is even.
    bench::TimeSource(
        state, state.range(0), "the ledger did not list every line", [&] { return RunSource(db, "de_report_general_ledger", true); },
        [&](const lw::db::RecordSet& set) { return set.RecordCount() == state.range(0); });
}
BENCHMARK(BM_GeneralLedgerSource)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GeneralLedgerRaw(benchmark::State& state)
{
    // H.ID and L.ID after the date give entries of one day a fixed order. The 9 in the reader
    // covers columns 0 to 8 and must follow the select list.
    RawQuery(state,
             "SELECT l.ID, h.ID, l.ACCOUNT_ID, h.ENTRY_DATE, h.OPERATION_TYPE, h.SOURCE_NUMBER, COALESCE(l.DESCRIPTION, h.DESCRIPTION),"
             " l.DEBIT, l.CREDIT FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
             " WHERE h.STATUS = 1 AND h.BRANCH_ID = 1 ORDER BY h.ENTRY_DATE, h.ID, l.ID",
             [](sqlite3_stmt* s) { bench::ReadTexts(s, 0, 9); });
}
BENCHMARK(BM_GeneralLedgerRaw)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
