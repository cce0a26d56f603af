// Loading the vendor payments page over 10,000 paid vendor entries until the list is
// painted, against one SQLite query answering the same rows and sums.
#include "../BenchApplication.h"
#include "../BenchDatabase.h"
#include "../BenchSession.h"
#include "../BenchManage.h"
#include "../RawTable.h"
#include "engine/security/AEApplicationSecurity.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/registers/AEOperationRegistry.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedDriver.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "transactions/payments/frmPaymentChargesAdjustments.h"
#include "platform/ui/widgets/DateEdit.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// The demo database with `payments` vendor checks, each paying a bill of its own.
struct PaymentsDatabase : bench::ManagedDemoBench {
    // Each pass writes a whole bill and the check that pays it, so the page has an entry, a check
    // number and an applied amount to find for each row. Gateway is used only after
    // CommitAndConnect.
    explicit PaymentsDatabase(int payments)
    {
        sqlite3* db = CreateDemo();
        const int today = int(lw::Today());
        for (int i = 0; i < payments; ++i) {
            // Runs from today - 300 to today - 11 and then repeats. All the days lie inside the
            // 365 days that both benchmarks ask for.
            const int day = today - 300 + i % 290;
            // The order of the statements carries the links. The bill's header goes in first and
            // the check's next, so at the end MAX(ID) is the check and MAX(ID) - 1 the bill it
            // pays; another header inserted between them would break the adjustment. After each
            // header, last_insert_rowid() serves only the first line, since that insert replaces
            // it, and the second line uses MAX(ID). For i = 0 this makes bill B20000 and check
            // C20000, both for 1000000, with the adjustment covering the full amount. Each header
            // is selected from AE_PERSONS, so vendor V-OFFICE must exist or no header is written.
            const QByteArray sql = QStringLiteral(
                "INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, SOURCE_TYPE, SOURCE_NUMBER, OPERATION_TYPE, SUBACCOUNT_ID, SUBACCOUNT_TYPE)"
                " SELECT 1, %1, 'Bench bill', 'BL', 'B%2', 'BE', ID, 'V' FROM AE_PERSONS WHERE CODE = 'V-OFFICE';"
                "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT, SUBACCOUNT_ID, SUBACCOUNT_TYPE) SELECT last_insert_rowid(),"
                " (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '2100'), 1000000, ID, 'V' FROM AE_PERSONS WHERE CODE = 'V-OFFICE';"
                "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT) SELECT MAX(ID), (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS"
                " WHERE ACCOUNT = '5300'), 1000000 FROM AE_GJ_HEADERS;"
                "INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, SOURCE_TYPE, SOURCE_NUMBER, OPERATION_TYPE, SUBACCOUNT_ID, SUBACCOUNT_TYPE)"
                " SELECT 1, %1, 'Bench check', 'CH', 'C%2', 'PY', ID, 'V' FROM AE_PERSONS WHERE CODE = 'V-OFFICE';"
                "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, SUBACCOUNT_ID, SUBACCOUNT_TYPE) SELECT last_insert_rowid(),"
                " (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '2100'), 1000000, ID, 'V' FROM AE_PERSONS WHERE CODE = 'V-OFFICE';"
                "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT) SELECT MAX(ID), (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS"
                " WHERE ACCOUNT = '1010'), 1000000 FROM AE_GJ_HEADERS;"
                "INSERT INTO AE_CHECK_REGISTER (BRANCH_ID, KIND, CHECK_NUMBER, SUBACCOUNT_ID, ENTRY_DATE, AMOUNT, OPERATION_ID)"
                " SELECT 1, 'P', '%2', SUBACCOUNT_ID, %1, 1000000, ID FROM AE_GJ_HEADERS WHERE ID = (SELECT MAX(ID) FROM AE_GJ_HEADERS);"
                "INSERT INTO AE_ADJUSTMENTS (BRANCH_ID, ADJUSTMENT_TYPE, AMOUNT, SOURCE_ENTRY_ID, DEST_ENTRY_ID, ENTRY_DATE, STATUS)"
                " SELECT 1, 4, 1000000, MAX(ID) - 1, MAX(ID), %1, 1 FROM AE_GJ_HEADERS;")
                                         .arg(day)
                                         .arg(20000 + i)
                                         .toUtf8();
            bench::Exec(db, sql.constData());
        }
        CommitAndConnect(db, false);
        Install(std::make_unique<TBenchManage>(Gateway.get(), nullptr, true));
    }
};

void BM_PaymentsPageLoad(benchmark::State& state)
{
    PaymentsDatabase& database = bench::OfSize<PaymentsDatabase>(int(state.range(0)));
    TfrmPaymentChargesAdjustments window;
    bench::ShowAtBenchSize(window);
    // Set before the first refresh, so that the oldest payments, 300 days back, fall inside the
    // range. The record count after the loop depends on it.
    window.findChild<lw::ui::DateEdit*>(QStringLiteral("dtpFrom"))->SetValue(lw::Today() - 365);
    // Found by object name, so this string and dtpFrom must match the names the page gives its
    // widgets.
    auto* refresh = window.findChild<QPushButton*>(QStringLiteral("btnRefresh"));
    // The load goes through the button's own click, so whatever the page connects to that signal
    // is part of the time.
    bench::TimePainted(state, window, [&] { refresh->click(); });
    // Read after the last refresh. The demo may hold vendor payments of its own, hence a lower
    // bound and not an exact number.
    if (window.PaymentsRegister()->GetRecordCount() < state.range(0))
        state.SkipWithError("the payments are not all listed");
    (void)database;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PaymentsPageLoad)->Arg(10000)->Unit(benchmark::kMillisecond);

// A payment as its list shows it.
struct TRawPayment {
    // Filled by position in BM_PaymentsPageRaw, so the order of these fields must follow the
    // braces of its push_back. PaymentCell numbers its columns in the same order.
    QString Code, Name;
    double Date;
    QString CheckNumber, Transaction, Description;
    // Unapplied is the total less the adjustments already made against the payment. It is worked
    // out while reading, so the view only formats it.
    int64_t Total, Unapplied;
};

QVariant PaymentCell(const TRawPayment& row, int column)
{
    // The view is made with eight columns, so the default case stands for column 7, the unapplied
    // amount.
    switch (column) {
    case 0: return row.Code;
    case 1: return row.Name;
    case 2: return bench::DateText(row.Date);
    case 3: return row.CheckNumber;
    case 4: return row.Transaction;
    case 5: return row.Description;
    case 6: return bench::MoneyText(row.Total);
    default: return bench::MoneyText(row.Unapplied);
    }
}

// The payments read raw and shown in a plain view with the payments list's eight columns.
void BM_PaymentsPageRaw(benchmark::State& state)
{
    PaymentsDatabase& database = bench::OfSize<PaymentsDatabase>(int(state.range(0)));
    bench::RawReader raw(database.File);
    // A payment is recognised by a debit on an account of type P. The bench bills credit 2100, so
    // that line of theirs is dropped by the test on DEBIT. The vendor comes from the line, or from
    // the header when the line names none. The LEFT JOIN keeps payments that have no check. The
    // end of the range is written as less than ?2 + 1 so that an entry with a time of day on the
    // last day still counts: day 46000.5 passes for ?2 = 46000.
    sqlite3_stmt* select = raw.Prepare(
                       "SELECT P.CODE, P.NAME, H.ENTRY_DATE, C.CHECK_NUMBER, H.OPERATION_TYPE, H.DESCRIPTION,"
                       " (SELECT SUM(DEBIT) FROM AE_GJ_LINES WHERE OPERATION_ID = H.ID) AS TOTAL,"
                       " (SELECT COALESCE(SUM(AMOUNT), 0) FROM AE_ADJUSTMENTS WHERE DEST_ENTRY_ID = H.ID AND STATUS = 1"
                       "  AND ADJUSTMENT_TYPE = 4) AS ADJUSTED"
                       " FROM AE_GJ_HEADERS H JOIN AE_GJ_LINES L ON L.OPERATION_ID = H.ID AND L.DEBIT IS NOT NULL"
                       " JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID AND A.TYPE = 'P'"
                       " JOIN AE_PERSONS P ON P.ID = COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID) AND P.PERSON_TYPE = 'V'"
                       " LEFT JOIN AE_CHECK_REGISTER C ON C.OPERATION_ID = H.ID"
                       " WHERE H.STATUS = 1 AND H.ENTRY_DATE >= ?1 AND H.ENTRY_DATE < ?2 + 1 ORDER BY H.ENTRY_DATE, H.ID");
    bench::RawTableView<TRawPayment> table(8, PaymentCell);
    // Read once, so all iterations ask for the same range even if midnight passes during the run.
    const int today = int(lw::Today());
    size_t shown = 0;
    for (auto _ : state) {
        sqlite3_bind_int(select, 1, today - 365);
        sqlite3_bind_int(select, 2, today);
        std::vector<TRawPayment> rows;
        // Reserves room for the expected number up front, so the vector does not regrow and move
        // its strings while the rows are read.
        rows.reserve(size_t(state.range(0)));
        while (sqlite3_step(select) == SQLITE_ROW) {
            // Kept in a variable because it is used twice, as the total and to derive the
            // unapplied rest. For a bench check that is 1000000 - 1000000 = 0.
            const int64_t total = sqlite3_column_int64(select, 6);
            rows.push_back({bench::ColumnText(select, 0), bench::ColumnText(select, 1), sqlite3_column_double(select, 2),
                            bench::ColumnText(select, 3), bench::ColumnText(select, 4), bench::ColumnText(select, 5), total,
                            total - sqlite3_column_int64(select, 7)});
        }
        // Ends the finished read, which SQLite requires before the two dates can be bound again in
        // the next iteration.
        sqlite3_reset(select);
        // The count must be taken before Show receives the rows by move. The check after the loop
        // sees only this number, that of the last iteration.
        shown = rows.size();
        table.Show(std::move(rows));
    }
    if (shown < size_t(state.range(0)))
        state.SkipWithError("the payments are not all listed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PaymentsPageRaw)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
