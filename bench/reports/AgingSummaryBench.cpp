// The A/R aging summary refreshed over 1,000 customers with ten charges each (the first
// half paid) and an unapplied payment, until the grid is painted, against the same
// per-customer buckets from one SQLite statement shown in a plain table view of the same
// size. The target is within 4x.
#include "../BenchApplication.h"
#include "../BenchDatabase.h"
#include "../RawTable.h"
#include "ReportBenchManage.h"
#include "platform/core/DateTime.h"
#include "reports/windows/frmAgingSummary.h"

#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cmath>
#include <sqlite3.h>

namespace {

// Charges lie 12 days apart, from today back to 108 days ago, so ten of them reach all four age
// ranges of the summary.
constexpr int Charges = 10;

// ?1 is today's day number. NET gives one net amount per customer and entry; OPN turns a positive
// one into an open charge less what SRC says was settled, and a negative one into an unapplied
// payment less what DST says was used. For a bench customer that gives 1,500,000 unapplied and
// 1,500,000, 3,000,000, 2,000,000 and 2,000,000 open by age.
const char* const RawSelect =
    "WITH ADJ AS (SELECT SOURCE_ENTRY_ID, DEST_ENTRY_ID, AMOUNT FROM AE_ADJUSTMENTS WHERE STATUS = 1 AND ADJUSTMENT_TYPE IN (1, 4)),"
    " SRC AS (SELECT SOURCE_ENTRY_ID AS ID, SUM(AMOUNT) AS A FROM ADJ GROUP BY 1),"
    " DST AS (SELECT DEST_ENTRY_ID AS ID, SUM(AMOUNT) AS A FROM ADJ GROUP BY 1),"
    " NET AS (SELECT COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID) AS P, h.ID AS E, CAST(h.ENTRY_DATE AS INT) AS D,"
    "  SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)) AS N FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
    "  JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID WHERE a.TYPE = 'R' AND h.STATUS = 1 AND h.ENTRY_DATE < ?1 + 1 GROUP BY 1, 2),"
    " OPN AS (SELECT n.P, ?1 - n.D AS AGE, CASE WHEN n.N > 0 THEN n.N - COALESCE(s.A, 0) ELSE 0 END AS O,"
    "  CASE WHEN n.N < 0 THEN -n.N - COALESCE(d.A, 0) ELSE 0 END AS U FROM NET n LEFT JOIN SRC s ON s.ID = n.E LEFT JOIN DST d ON d.ID = n.E)"
    " SELECT p.CODE, p.NAME, SUM(U), SUM(CASE WHEN AGE <= 30 THEN O ELSE 0 END), SUM(CASE WHEN AGE BETWEEN 31 AND 60 THEN O ELSE 0 END),"
    " SUM(CASE WHEN AGE BETWEEN 61 AND 90 THEN O ELSE 0 END), SUM(CASE WHEN AGE > 90 THEN O ELSE 0 END)"
    " FROM OPN JOIN AE_PERSONS p ON p.ID = OPN.P GROUP BY p.ID HAVING SUM(U) <> 0 OR SUM(O) <> 0 ORDER BY p.NAME, p.ID";

// The demo database with `customers` more customers and their entries, written in bulk.
struct AgingDatabase : bench::ManagedDemoBench {
    // Each insert selects from the rows of the ones before it: headers from the customers, lines
    // from the headers, adjustments from pairs of headers. The order therefore has to stay, and so
    // do the code prefix and the descriptions they are found by.
    explicit AgingDatabase(int customers)
    {
        sqlite3* db = CreateDemo();
        // Dates are whole day numbers, so the time of day is cut off before days are subtracted.
        const int today = int(std::floor(lw::Today()));
        const auto run = [db](const QString& sql) { bench::Exec(db, sql.toUtf8().constData()); };
        run(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1)"
                           " INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, ACCOUNT_ID) SELECT 1, 'BC' || I, 'Bench customer ' || I,"
                           " (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1200') FROM N")
                .arg(customers));
        // Charge 0 is dated today, charge 5 is 60 days old and still in the 31 to 60 range, and
        // charge 9 is 108 days old.
        for (int k = 0; k < Charges; ++k)
            run(QStringLiteral("INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, OPERATION_TYPE, SUBACCOUNT_ID, SUBACCOUNT_TYPE)"
                               " SELECT 1, %1, 'Bench charge %2', 'JR', ID, 'C' FROM AE_PERSONS WHERE CODE LIKE 'BC%'")
                    .arg(today - 12 * k)
                    .arg(k));
        run(QStringLiteral("INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, OPERATION_TYPE, SUBACCOUNT_ID, SUBACCOUNT_TYPE)"
                           " SELECT 1, %1, 'Bench payment', 'PR', ID, 'C' FROM AE_PERSONS WHERE CODE LIKE 'BC%'")
                .arg(today - 3));
        // The debit names the customer on the line itself. The matching credit below has no
        // subaccount, and the equal amounts keep the entry balanced.
        run(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, SUBACCOUNT_ID, SUBACCOUNT_TYPE)"
                           " SELECT ID, (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1200'), 1000000, SUBACCOUNT_ID, 'C'"
                           " FROM AE_GJ_HEADERS WHERE DESCRIPTION LIKE 'Bench charge%'"));
        run(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT)"
                           " SELECT ID, (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '4100'), 1000000"
                           " FROM AE_GJ_HEADERS WHERE DESCRIPTION LIKE 'Bench charge%'"));
        run(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT)"
                           " SELECT ID, (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1050'), 3000000"
                           " FROM AE_GJ_HEADERS WHERE DESCRIPTION = 'Bench payment'"));
        // The payment's credit on the customer's account makes its net amount -3,000,000, which
        // RawSelect treats as a payment and not a charge.
        run(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT, SUBACCOUNT_ID, SUBACCOUNT_TYPE)"
                           " SELECT ID, (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1200'), 3000000, SUBACCOUNT_ID, 'C'"
                           " FROM AE_GJ_HEADERS WHERE DESCRIPTION = 'Bench payment'"));
        // The payment settles the newest charge and half the next; the rest of it stays unapplied.
        for (const auto& [charge, amount] : {std::pair{0, 1000000}, std::pair{1, 500000}})
            run(QStringLiteral("INSERT INTO AE_ADJUSTMENTS (BRANCH_ID, ADJUSTMENT_TYPE, AMOUNT, SOURCE_ENTRY_ID, DEST_ENTRY_ID, ENTRY_DATE, STATUS)"
                               " SELECT 1, 1, %1, c.ID, p.ID, %2, 1 FROM AE_GJ_HEADERS c JOIN AE_GJ_HEADERS p"
                               " ON p.SUBACCOUNT_ID = c.SUBACCOUNT_ID AND p.DESCRIPTION = 'Bench payment'"
                               " WHERE c.DESCRIPTION = 'Bench charge %3'")
                    .arg(amount)
                    .arg(today - 3)
                    .arg(charge));
        // The bulk handle is done with here: its work is committed before the program's own
        // connection reads the file. Install follows because it dereferences the gateway and the
        // provider.
        CommitAndConnect(db, true);
        Install(std::make_unique<TReportBenchManage>(*Gateway, *Provider));
    }
};

// The database is built on the first call and shared, so building it is not timed. The manage
// object is set again on every call because each benchmark clears it when it finishes.
AgingDatabase& DatabaseOf(int customers)
{
    static AgingDatabase database(customers);   // every registered size is 1,000
    SetManage(database.Manage.get());
    return database;
}

void BM_ARAgingRefresh(benchmark::State& state)
{
    // Called for its effect only: the window needs the database and the manage object in place
    // before it is created.
    DatabaseOf(int(state.range(0)));
    {
        // The inner block destroys the window before the manage object is cleared below.
        TfrmARAgingSummary window;
        bench::ShowAtBenchSize(window);
        bench::TimePainted(state, window, [&] { window.btnRefresh->click(); });
        // The demo data may list customers of its own, so more rows than asked for are accepted
        // and only fewer are an error.
        if (window.Rows().RecordCount() < state.range(0))
            state.SkipWithError("the customers are not all listed");
    }
    SetManage(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ARAgingRefresh)->Arg(1000)->Unit(benchmark::kMillisecond);

struct TRawRow {
    QString Code, Name;
    // In order: the unapplied amount, the four age ranges from newest to oldest, and the balance,
    // which the query does not deliver.
    int64_t Money[6];
};

QVariant AgingCell(const TRawRow& row, int column)
{
    if (column == 0)
        return row.Code;
    if (column == 1)
        return row.Name;
    // Columns 2 to 7 show Money[0] to Money[5], which together with code and name makes the eight
    // columns the table is created with.
    return bench::MoneyText(row.Money[column - 2]);
}

void BM_ARAgingRaw(benchmark::State& state)
{
    AgingDatabase& database = DatabaseOf(int(state.range(0)));
    bench::RawReader raw(database.File);
    sqlite3_stmt* select = raw.Prepare(RawSelect);
    if (!select) {
        state.SkipWithError(raw.Error());
        return;
    }
    bench::RawTableView<TRawRow> table(8, AgingCell);
    const int today = int(std::floor(lw::Today()));
    size_t listed = 0;
    for (auto _ : state) {
        // One binding serves every ?1 in the statement. The day is worked out as in the database's
        // constructor, so the ages come out as planned there.
        sqlite3_bind_int(select, 1, today);
        std::vector<TRawRow> rows;
        rows.reserve(size_t(state.range(0)) + 8);
        while (sqlite3_step(select) == SQLITE_ROW) {
            TRawRow row{QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 0))),
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 1))),
                        {}};
            // The query's columns 2 to 6 fill the first five amounts.
            for (int i = 0; i < 5; ++i)
                row.Money[i] = sqlite3_column_int64(select, 2 + i);
            // The balance is the open amounts less the unapplied one: 1,500,000 + 3,000,000 +
            // 2,000,000 + 2,000,000 - 1,500,000 = 7,000,000, equal to ten charges of 1,000,000
            // less the payment of 3,000,000.
            row.Money[5] = row.Money[1] + row.Money[2] + row.Money[3] + row.Money[4] - row.Money[0];
            rows.push_back(std::move(row));
        }
        sqlite3_reset(select);
        // The count must be taken before the rows are moved into the table. Showing them is inside
        // the timed loop, as painting the grid is for the window.
        listed = rows.size();
        table.Show(std::move(rows));
    }
    SetManage(nullptr);
    if (listed < size_t(state.range(0)))
        state.SkipWithError("the raw read did not list every customer");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ARAgingRaw)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
