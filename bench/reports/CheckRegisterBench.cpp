// The check register refreshed in balance mode over 10,000 checks of the shown month
// until the grid is painted, against the same rows with their running balance from
// one SQLite statement shown in a plain table view. The target is within 4x.
#include "../BenchApplication.h"
#include "../BenchDatabase.h"
#include "../RawTable.h"
#include "ReportBenchManage.h"
#include "platform/core/DateTime.h"
#include "reports/windows/frmCheckRegister.h"

#include <QPushButton>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The demo database with `checks` checks written on the operating account this month.
struct RegisterDatabase : bench::ManagedDemoBench {
    explicit RegisterDatabase(int checks)
    {
        sqlite3* db = CreateDemo();
        const int today = int(lw::Today());
        // Check i is dated today - 25 + i % 25 and numbered 30000 + i: check 0 is 25 days old,
        // check 24 is from yesterday and check 25 is 25 days old again. The checks so spread
        // evenly over 25 days, all inside the range the raw query binds.
        for (int i = 0; i < checks; ++i) {
            // One check takes four statements: a header, a debit of 5300, an equal credit of 1010
            // and the register row that points to the header. last_insert_rowid() names the header
            // only until the first line is inserted, so the later statements find it as MAX(ID).
            // The header is selected from AE_PERSONS, so V-OFFICE must exist there: without it no
            // header is written and the lines would join the entry before.
            const QByteArray sql = QStringLiteral(
                "INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, SOURCE_TYPE, SOURCE_NUMBER, OPERATION_TYPE, SUBACCOUNT_ID, SUBACCOUNT_TYPE)"
                " SELECT 1, %1, 'Bench check', 'CR', '%2', 'PY', ID, 'V' FROM AE_PERSONS WHERE CODE = 'V-OFFICE';"
                "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT) SELECT last_insert_rowid(),"
                " (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '5300'), 100000;"
                "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT, EFFECTING_ACCOUNT_ID) SELECT MAX(ID),"
                " (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'),"
                " 100000, (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '5300') FROM AE_GJ_HEADERS;"
                "INSERT INTO AE_CHECK_REGISTER (BRANCH_ID, KIND, CHECK_NUMBER, TYPE, SUBACCOUNT_ID, BANK_ACCOUNT, EFFECTING_ACCOUNT,"
                " ENTRY_DATE, AMOUNT, TO_PRINT, OPERATION_ID)"
                " SELECT 1, 'P', '%2', 'V', SUBACCOUNT_ID, (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'),"
                " (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '5300'), %1, 100000, 2, ID FROM AE_GJ_HEADERS"
                " WHERE ID = (SELECT MAX(ID) FROM AE_GJ_HEADERS);")
                                         .arg(today - 25 + i % 25)
                                         .arg(30000 + i)
                                         .toUtf8();
            bench::Exec(db, sql.constData());
        }
        CommitAndConnect(db, true);
        // Gateway and Provider are dereferenced here, so both must be set by now.
        Install(std::make_unique<TReportBenchManage>(*Gateway, *Provider));
    }
};

void BM_CheckRegisterRefresh(benchmark::State& state)
{
    // Fetched before the window is built, because the fixture's constructor installs the manager.
    // Nothing below needs the reference itself.
    RegisterDatabase& database = bench::OfSize<RegisterDatabase>(int(state.range(0)));
    TfrmCheckRegister window;
    bench::ShowAtBenchSize(window);
    // Building and showing the window stay outside the timing; the click goes through the button,
    // as a user's refresh does.
    bench::TimePainted(state, window, [&] { window.btnRefresh->click(); });
    // At least as many rows as checks written, because the demo's own checks may be listed too.
    // Rows() is tested for null before its count is read.
    if (!window.BalanceMode() || !window.Rows() || window.Rows()->RecordCount() < state.range(0))
        state.SkipWithError("the checks are not all listed in balance mode");
    (void)database;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckRegisterRefresh)->Arg(10000)->Unit(benchmark::kMillisecond);

// The members stand in the order of the SELECT's columns, because each row is filled by position.
struct TRawRow {
    double Date;
    QString Number, Name;
    int64_t Amount, Balance;
};

// The texts the register shows.
QVariant RegisterCell(const TRawRow& row, int column)
{
    switch (column) {
    case 0: return lw::SerialToDate(row.Date).toString(QStringLiteral("MM/dd/yyyy"));
    case 1: return row.Number;
    case 2: return row.Name;
    case 3: return bench::MoneyText(row.Amount);
    default: return bench::MoneyText(row.Balance);
    }
}

void BM_CheckRegisterRaw(benchmark::State& state)
{
    RegisterDatabase& database = bench::OfSize<RegisterDatabase>(int(state.range(0)));
    bench::RawReader raw(database.File);
    // The running sum uses the same order as the rows, with C.ID settling ties, so each balance
    // belongs to the row it stands on. It starts from zero at the first row in range: three checks
    // of 100000 give -100000, -200000 and -300000. "< ?2 + 1" keeps entries of the last day that
    // carry a time.
    sqlite3_stmt* select = raw.Prepare(
                       "SELECT C.ENTRY_DATE, C.CHECK_NUMBER, P.NAME, C.AMOUNT,"
                       " SUM(-C.AMOUNT) OVER (ORDER BY C.ENTRY_DATE, C.OPERATION_ID, C.ID ROWS UNBOUNDED PRECEDING)"
                       " FROM AE_CHECK_REGISTER C JOIN AE_GJ_HEADERS H ON H.ID = C.OPERATION_ID AND H.STATUS = 1"
                       " LEFT JOIN AE_PERSONS P ON P.ID = C.SUBACCOUNT_ID"
                       " WHERE C.BANK_ACCOUNT = (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010')"
                       " AND C.ENTRY_DATE >= ?1 AND C.ENTRY_DATE < ?2 + 1 ORDER BY C.ENTRY_DATE, C.OPERATION_ID, C.ID");
    bench::RawTableView<TRawRow> table(5, RegisterCell);
    const int today = int(lw::Today());
    for (auto _ : state) {
        // SQLite accepts bindings only on a statement that has been reset, which the end of each
        // pass sees to.
        sqlite3_bind_int(select, 1, today - 31);
        sqlite3_bind_int(select, 2, today);
        std::vector<TRawRow> rows;
        rows.reserve(size_t(state.range(0)));
        // The texts are copied into QStrings at once, since SQLite's pointers last only until the
        // next step. A check without a person has a NULL name, which becomes an empty string.
        while (sqlite3_step(select) == SQLITE_ROW)
            rows.push_back({sqlite3_column_double(select, 0), QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 1))),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 2))), sqlite3_column_int64(select, 3),
                            sqlite3_column_int64(select, 4)});
        sqlite3_reset(select);
        // Showing is part of the timed pass, as painting is for the window. The rows are moved, so
        // no copy of them is counted.
        table.Show(std::move(rows));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckRegisterRaw)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
