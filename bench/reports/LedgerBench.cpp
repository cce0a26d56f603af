// The master transaction ledger refreshed over 100,000 journal lines of its date range
// until the grid is painted, against the same joined rows and both totals stepped
// through SQLite into a vector and shown in a plain table view. The target is within 4x.
#include "../BenchApplication.h"
#include "../BenchDatabase.h"
#include "../BenchManage.h"
#include "../LedgerLines.h"
#include "../RawTable.h"
#include "platform/core/DateTime.h"
#include "reports/windows/frmMTLedger.h"

#include <QPushButton>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The ledger's books (bench::CreateLedgerDatabase) and the manager the window asks.
struct LedgerDatabase : bench::ManagedDemoBench {
    explicit LedgerDatabase(int lines)
    {
        // Connect takes no path, so File is set first. The manager gets plain pointers and the
        // fixture keeps ownership of Gateway and Provider, which must therefore live as long as
        // the manager uses them.
        File = bench::CreateLedgerDatabase(Folder, lines);
        Connect(true);
        Install(std::make_unique<TBenchManage>(Gateway.get(), Provider.get(), true));
    }
};

void BM_LedgerRefresh(benchmark::State& state)
{
    LedgerDatabase& database = bench::OfSize<LedgerDatabase>(int(state.range(0)));
    TfrmMTLedger window;
    bench::ShowAtBenchSize(window);
    // The floor drops any time of day, so the range starts at the beginning of the day 25 days
    // back, the same first day the raw query binds.
    window.SetDateFrom(Variant::FromDate(std::floor(lw::Today()) - 25));
    // One load before timing starts, so the measured clicks refresh a ledger that has already been
    // filled.
    window.LoadLedger();
    bench::TimePainted(state, window, [&] { window.btnRefresh->click(); });
    // More rows than asked for are accepted; a missing record set or too few rows turns the run
    // into an error instead of a misleading time.
    if (!window.Rows(true) || window.Rows(true)->RecordCount() < state.range(0))
        state.SkipWithError("the lines are not all listed");
    (void)database;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LedgerRefresh)->Arg(100000)->Unit(benchmark::kMillisecond);

// Rows are filled by position in this order, which differs from both the SELECT's and the table's:
// Date comes from column 1 of the query, Source from column 0.
struct TRawLine {
    double Date;
    int Entry;
    QString Source, Account, Effective, Name, Description;
    int64_t Debit, Credit;
};

QVariant LedgerCell(const TRawLine& row, int column)
{
    switch (column) {
    case 0: return row.Source;
    case 1: return lw::SerialToDate(row.Date).toString(QStringLiteral("MM/dd/yyyy"));
    case 2: return row.Entry;
    case 3: return row.Account;
    // SQLite reads a NULL amount as 0, so the side a line does not use is shown blank rather than
    // as a zero amount.
    case 4: return row.Debit ? bench::MoneyText(row.Debit) : QString();
    case 5: return row.Credit ? bench::MoneyText(row.Credit) : QString();
    case 6: return row.Effective;
    case 7: return row.Name;
    default: return row.Description;
    }
}

// Copies the text, because SQLite's pointer is good only until the next step, and turns NULL into
// an empty string.
QString Text(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text) : QString();
}

void BM_LedgerRaw(benchmark::State& state)
{
    LedgerDatabase& database = bench::OfSize<LedgerDatabase>(int(state.range(0)));
    bench::RawReader raw(database.File);
    // The left joins keep lines that have no effecting account, person or operation type. For a
    // missing effecting account the "||" yields NULL, which Text shows as blank. A line's own
    // description and subaccount come before the header's. Entries run from the highest id down,
    // with the lines inside each in ascending order.
    sqlite3_stmt* select = raw.Prepare(
                       "SELECT T.DESCRIPTION, H.ENTRY_DATE, H.ID, A.ACCOUNT || ' - ' || A.DESCRIPTION, L.DEBIT, L.CREDIT,"
                       " E.ACCOUNT || ' - ' || E.DESCRIPTION, P.NAME, COALESCE(L.DESCRIPTION, H.DESCRIPTION)"
                       " FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
                       " JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID"
                       " LEFT JOIN CHART_OF_ACCOUNTS E ON E.ACCOUNT_ID = L.EFFECTING_ACCOUNT_ID"
                       " LEFT JOIN AE_PERSONS P ON P.ID = COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID)"
                       " LEFT JOIN AE_OPERATION_TYPES T ON T.CODE = H.OPERATION_TYPE"
                       " WHERE H.STATUS = 1 AND H.ENTRY_DATE >= ?1 AND H.ENTRY_DATE < ?2 + 1 ORDER BY H.ID DESC, L.ID");
    bench::RawTableView<TRawLine> table(9, LedgerCell);
    const int today = int(lw::Today());
    for (auto _ : state) {
        // Both ends are whole days, and "< ?2 + 1" in the query still takes in entries timed
        // during today.
        sqlite3_bind_int(select, 1, today - 25);
        sqlite3_bind_int(select, 2, today);
        std::vector<TRawLine> rows;
        rows.reserve(size_t(state.range(0)));
        int64_t debits = 0, credits = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            rows.push_back({sqlite3_column_double(select, 1), sqlite3_column_int(select, 2), Text(select, 0), Text(select, 3),
                            Text(select, 6), Text(select, 7), Text(select, 8), sqlite3_column_int64(select, 4),
                            sqlite3_column_int64(select, 5)});
            // Summed from the stored row, so each amount is read from SQLite once.
            debits += rows.back().Debit;
            credits += rows.back().Credit;
        }
        // Needed before the next pass, since SQLite refuses new bindings on a statement that has
        // been stepped and not reset.
        sqlite3_reset(select);
        // Nothing else uses the totals, so without this the compiler could drop the summing from
        // the measured work.
        benchmark::DoNotOptimize(debits + credits);
        // Comes after the totals because the rows are moved out here; the next pass starts with a
        // new vector.
        table.Show(std::move(rows));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LedgerRaw)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
