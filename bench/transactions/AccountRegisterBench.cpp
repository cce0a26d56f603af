// Switching the account register page to an account of 20,000 lines until it is
// painted, against one SQLite query reading the same columns into a plain model painted
// in a plain view.
#include "../BenchApplication.h"
#include "../BenchDatabase.h"
#include "../BenchSession.h"
#include "../BenchManage.h"
#include "../RawTable.h"
#include "engine/operations/AEDataProvider.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/db/RecordSet.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "transactions/banking/frmAccountInformation.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {

// The demo database with `lines` more entries between the savings account and expenses,
// every tenth cleared.
struct RegisterDatabase : bench::ManagedDemoBench {
    // The ACCOUNT_ID of account 1020, not its number. It is 0 until the constructor finds the
    // account, and both benchmarks select their lines by it.
    int Account = 0;

    // The entries are written straight through the SQLite handle. Only after CommitAndConnect does
    // the code turn to Gateway, which the installed manager and the account lookup both need.
    explicit RegisterDatabase(int lines)
    {
        sqlite3* db = CreateDemo();
        const int today = int(lw::Today());
        for (int i = 0; i < lines; ++i) {
            // The first line finds its header by last_insert_rowid(). That insert then changes the
            // value to the line's own row, so the second line and the clearing use MAX(ID), which
            // relies on the newest header having the highest ID. Both lines carry the same amount,
            // one as debit and one as credit, so each entry balances. For i = 0 the date is today
            // - 300 and the amount 10000; i = 96 gives 970000 and i = 97 starts again at 10000.
            // Dates repeat after 290 entries, the latest being today - 11.
            const QByteArray sql =
                QStringLiteral("INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, POSTED_DATE, DESCRIPTION, OPERATION_TYPE)"
                               " VALUES (1, %1, %1, 'Bench transfer', 'JR');"
                               "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, DESCRIPTION) SELECT last_insert_rowid(),"
                               " (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1020'), %2, 'Line %3';"
                               "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT) SELECT MAX(ID),"
                               " (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '5300'), %2 FROM AE_GJ_HEADERS;"
                               "%4")
                    .arg(today - 300 + i % 290)
                    .arg(10000 + (i % 97) * 10000)
                    .arg(i)
                    .arg(i % 10 == 0 ? QStringLiteral("INSERT INTO AE_CLEARINGS (OPERATION_ID, RECONCILIATION_ID)"
                                                      " SELECT MAX(ID), MAX(ID) FROM AE_GJ_HEADERS;")
                                     : QString())
                    .toUtf8();
            bench::Exec(db, sql.constData());
        }
        CommitAndConnect(db, false);
        Install(std::make_unique<TBenchManage>(Gateway.get(), nullptr, false));
        lw::db::RecordSetPtr set;
        Variant result;
        Gateway->OpenProc(set, QStringLiteral("ae_chart_of_accounts_getall"), QStringLiteral("company_id"), {1}, result);
        // The procedure lists the accounts of company 1, and the match is made on the account
        // number, since the ID depends on how the demo was filled.
        for (set->First(); !set->Eof(); set->Next())
            if (set->FieldByName(QStringLiteral("ACCOUNT")).AsString() == QLatin1String("1020"))
                Account = set->FieldByName(QStringLiteral("ACCOUNT_ID")).AsInteger();
    }
};

void BM_AccountRegister(benchmark::State& state)
{
    RegisterDatabase& database = bench::OfSize<RegisterDatabase>(int(state.range(0)));
    TfrmAccountInformation window;
    bench::ShowAtBenchSize(window);
    // The window is built and shown before timing starts, so what is measured is the reload of the
    // register and its painting, not the opening of the page.
    bench::TimePainted(state, window, [&] { window.LoadRegister(database.Account); });
    // Checked once after the loop. Register() is tested for null first, so a register that never
    // came up is reported as an error instead of being dereferenced.
    if (!window.Register() || window.Register()->RecordCount() < state.range(0))
        state.SkipWithError("the lines are not all listed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AccountRegister)->Arg(20000)->Unit(benchmark::kMillisecond);

struct TRawLine {
    // The fields stand in the order of the query's columns and of the cases in LineCell. The rows
    // are filled by position, so a field moved here must move in both of those as well.
    QString Description;
    double Date;
    int64_t Entry;
    QString Memo, Account;
    int64_t Debit, Credit;
    bool Cleared;
    double Posted;
    int64_t Balance;
};

// The texts a register line shows.
QVariant LineCell(const TRawLine& line, int column)
{
    // A NULL debit or credit is read as 0 by sqlite3_column_int64, so testing for zero leaves the
    // unused side of a line blank. The default case serves column 9, the running balance.
    switch (column) {
    case 0: return line.Description;
    case 1: return bench::DateText(line.Date);
    case 2: return QString::number(line.Entry);
    case 3: return line.Memo;
    case 4: return line.Account;
    case 5: return line.Debit ? bench::MoneyText(line.Debit) : QString();
    case 6: return line.Credit ? bench::MoneyText(line.Credit) : QString();
    case 7: return line.Cleared ? QStringLiteral("C") : QString();
    case 8: return bench::DateText(line.Posted);
    default: return bench::MoneyText(line.Balance);
    }
}

void BM_AccountRegisterRaw(benchmark::State& state)
{
    RegisterDatabase& database = bench::OfSize<RegisterDatabase>(int(state.range(0)));
    bench::RawReader raw(database.File);
    // "others" gathers, for each entry, the accounts besides the chosen one: a single one is shown
    // by its number, several as -SPLIT-. The bench entries have just 5300 there. The LEFT JOINs
    // keep lines that have no other account or no clearing. The window sum follows the same order
    // as the final sort, so each balance includes the lines above it: on an otherwise empty
    // account, i = 0 with 10000 and then i = 290 with 970000 on the same day show 10000 and
    // 980000.
    sqlite3_stmt* select = raw.Prepare(
                       "WITH others AS (SELECT o.OPERATION_ID, COUNT(DISTINCT o.ACCOUNT_ID) AS N, MIN(a.ACCOUNT) AS ACCOUNT"
                       "  FROM AE_GJ_LINES o JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = o.ACCOUNT_ID WHERE o.ACCOUNT_ID <> ?1"
                       "  GROUP BY o.OPERATION_ID)"
                       " SELECT h.DESCRIPTION, h.ENTRY_DATE, h.ID, l.DESCRIPTION, CASE WHEN x.N > 1 THEN '-SPLIT-' ELSE x.ACCOUNT END,"
                       "  l.DEBIT, l.CREDIT, c.OPERATION_ID IS NOT NULL, h.POSTED_DATE,"
                       "  SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)) OVER (ORDER BY h.ENTRY_DATE, h.ID, l.ID)"
                       " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
                       " LEFT JOIN others x ON x.OPERATION_ID = h.ID LEFT JOIN AE_CLEARINGS c ON c.OPERATION_ID = h.ID"
                       " WHERE l.ACCOUNT_ID = ?1 AND h.STATUS = 1 ORDER BY h.ENTRY_DATE, h.ID, l.ID");
    // Ten columns, matching cases 0 to 9 of LineCell. The view is made once and refilled in each
    // iteration, as the program's window is.
    bench::RawTableView<TRawLine> table(10, LineCell);
    size_t shown = 0;
    for (auto _ : state) {
        // SQLite refuses to bind on a statement that is still running, so this depends on the
        // reset at the end of the previous iteration.
        sqlite3_bind_int(select, 1, database.Account);
        std::vector<TRawLine> rows;
        rows.reserve(size_t(state.range(0)));
        while (sqlite3_step(select) == SQLITE_ROW)
            rows.push_back({bench::ColumnText(select, 0), sqlite3_column_double(select, 1), sqlite3_column_int64(select, 2),
                            bench::ColumnText(select, 3), bench::ColumnText(select, 4), sqlite3_column_int64(select, 5),
                            sqlite3_column_int64(select, 6), sqlite3_column_int(select, 7) != 0, sqlite3_column_double(select, 8),
                            sqlite3_column_int64(select, 9)});
        sqlite3_reset(select);
        // Taken before the move, after which the size of rows can no longer be relied on.
        shown = rows.size();
        table.Show(std::move(rows));
    }
    if (shown < size_t(state.range(0)))
        state.SkipWithError("the lines are not all listed");
    // Counts lines rather than loads, so the report also shows lines per second: 5 iterations of
    // 20,000 count as 100,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AccountRegisterRaw)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
