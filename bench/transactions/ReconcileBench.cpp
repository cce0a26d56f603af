// Loading the bank reconciliation page for an account with 20,000 uncleared items until
// it is painted, against SQLite queries of the same conditions painted in a plain table.
#include "../BenchApplication.h"
#include "../BenchDatabase.h"
#include "../BenchSession.h"
#include "../BenchManage.h"
#include "engine/security/AEApplicationSecurity.h"
#include "engine/operations/AEDataProvider.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "transactions/banking/frmBankReconcilation.h"
#include "engine/registers/AECheckRegistry.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// The demo database with a bank account "1030" holding `items` uncleared entries, half
// money in and half money out, and one cleared opening entry.
struct ReconcileDatabase : bench::ManagedDemoBench {
    // The account's ID as text, the form in which ShowAccount receives it; BM_ReconcileRaw turns
    // it back into a number for binding.
    QString Account;

    explicit ReconcileDatabase(int items)
    {
        sqlite3* db = CreateDemo();
        // Must come before the entries, whose lines look the account up by its number 1030.
        bench::Exec(db, "INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE, COMPANY_ID, STATUS, SYS_PLUS_SIDE)"
                " VALUES ('1030', 'Bench Checking', 'B', 'D', 1, 1, 1)");
        const int today = int(lw::Today());
        // Dated before all the items and cleared by a row in AE_CLEARINGS, with its own ID as the
        // reconciliation. It therefore feeds the opening balance, 1000000000, and stays out of the
        // lists of open items.
        const QByteArray opening = QStringLiteral(
            "INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, OPERATION_TYPE) VALUES (1, %1, 'Opening', 'JR');"
            "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT) SELECT MAX(ID), (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1030'),"
            " 1000000000 FROM AE_GJ_HEADERS;"
            "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT) SELECT MAX(ID), (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '3100'),"
            " 1000000000 FROM AE_GJ_HEADERS;"
            "INSERT INTO AE_CLEARINGS (OPERATION_ID, RECONCILIATION_ID) SELECT MAX(ID), MAX(ID) FROM AE_GJ_HEADERS;")
                                     .arg(today - 400)
                                     .toUtf8();
        bench::Exec(db, opening.constData());
        for (int i = 0; i < items; ++i) {
            // Even items are deposits and odd ones payments, so 20,000 items give 10,000 on each
            // side.
            const bool in = i % 2 == 0;
            // The column names themselves are filled in: a deposit debits 1030 and credits 5300, a
            // payment does the reverse, both with the same amount. Inserting lines does not touch
            // the headers, so MAX(ID) still names the new entry for both of them. Item 0 is a
            // deposit of 10000 and item 1 a payment of 10100; amounts climb to 19600 at item 96
            // and start again at 97.
            const QByteArray sql = QStringLiteral(
                "INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, SOURCE_NUMBER, OPERATION_TYPE) VALUES (1, %1, 'Item %2', '%2', 'JR');"
                "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, %3) SELECT MAX(ID), (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS"
                " WHERE ACCOUNT = '1030'), %5 FROM AE_GJ_HEADERS;"
                "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, %4) SELECT MAX(ID), (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS"
                " WHERE ACCOUNT = '5300'), %5 FROM AE_GJ_HEADERS;")
                                     .arg(today - 300 + i % 290)
                                     .arg(30000 + i)
                                     .arg(QLatin1String(in ? "DEBIT" : "CREDIT"), QLatin1String(in ? "CREDIT" : "DEBIT"))
                                     .arg(10000 + (i % 97) * 100)
                                     .toUtf8();
            bench::Exec(db, sql.constData());
        }
        sqlite3_stmt* account = nullptr;
        sqlite3_prepare_v2(db, "SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1030'", -1, &account, nullptr);
        // One row is certain to come back, as the account was inserted above on this same
        // connection; the ID is read while db is still at hand, ahead of CommitAndConnect.
        sqlite3_step(account);
        Account = QString::number(sqlite3_column_int(account, 0));
        sqlite3_finalize(account);
        CommitAndConnect(db, false);
        Install(std::make_unique<TBenchManage>(Gateway.get(), nullptr, true));
    }
};

void BM_ReconcileLoad(benchmark::State& state)
{
    ReconcileDatabase& database = bench::OfSize<ReconcileDatabase>(int(state.range(0)));
    TfrmBankReconcilation page;
    // The same size as the frame in BM_ReconcileRaw, so both sides paint an equal area.
    page.resize(1000, 700);
    page.show();
    for (auto _ : state) {
        page.ShowAccount(database.Account, QStringLiteral("B"));
        // grab() renders the page into a pixmap at once, so the painting falls inside the
        // iteration instead of waiting for the event loop.
        benchmark::DoNotOptimize(page.grab());
    }
    // The items are split over two lists, so only their sum can be held against the requested
    // number: 10,000 deposits and 10,000 payments make 20,000.
    if (page.Deposits()->GetRecordCount() + page.Payments()->GetRecordCount() < state.range(0))
        state.SkipWithError("the items are not all listed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReconcileLoad)->Arg(20000)->Unit(benchmark::kMillisecond);

// The rows as read, shown as text.
class TRowsModel : public QAbstractTableModel {
public:
    // Filled directly by the benchmark, without telling the views. After any change Reset() must
    // follow, or they keep working with the old row count.
    QVector<QStringList> Rows;
    int rowCount(const QModelIndex& = {}) const override { return int(Rows.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 5; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // value() answers an empty text when a row holds fewer texts than there are columns, so a
        // short row is no error. The row index is not checked and relies on the view staying
        // within rowCount().
        return role == Qt::DisplayRole ? QVariant(Rows[index.row()].value(index.column())) : QVariant();
    }
    // The rows have already been replaced by the time this runs; the pair of calls only makes the
    // attached views drop what they knew and ask again.
    void Reset() { beginResetModel(); endResetModel(); }
};

void BM_ReconcileRaw(benchmark::State& state)
{
    ReconcileDatabase& database = bench::OfSize<ReconcileDatabase>(int(state.range(0)));
    bench::RawReader raw(database.File);
    // Sums debits less credits over the cleared entries of the account, which here is the opening
    // entry alone. The outer COALESCE turns the NULL of an empty sum into 0.
    sqlite3_stmt* opening = raw.Prepare(
                       "SELECT COALESCE(SUM(COALESCE(L.DEBIT, 0) - COALESCE(L.CREDIT, 0)), 0) FROM AE_GJ_LINES L"
                       " JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID JOIN AE_CLEARINGS C ON C.OPERATION_ID = H.ID"
                       " WHERE L.ACCOUNT_ID = ?1 AND H.STATUS = 1");
    // One statement serves both lists: ?2 = 1 picks the lines with a debit, 0 those with a credit.
    // NOT EXISTS leaves out the cleared entries, so no line counted in the opening balance appears
    // here again.
    sqlite3_stmt* rows = raw.Prepare(
                       "SELECT H.ID, H.ENTRY_DATE, H.SOURCE_NUMBER, H.DESCRIPTION, L.DEBIT, L.CREDIT FROM AE_GJ_LINES L"
                       " JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
                       " WHERE L.ACCOUNT_ID = ?1 AND H.STATUS = 1 AND NOT EXISTS (SELECT 1 FROM AE_CLEARINGS C WHERE C.OPERATION_ID = H.ID)"
                       " AND ((?2 = 1 AND L.DEBIT IS NOT NULL) OR (?2 = 0 AND L.CREDIT IS NOT NULL)) ORDER BY H.ENTRY_DATE, H.ID");
    TRowsModel deposits, payments;
    // The frame before its views: they leave it before it goes.
    QWidget frame;
    frame.resize(1000, 700);
    QTableView depositView(&frame), paymentView(&frame);
    depositView.setModel(&deposits);
    paymentView.setModel(&payments);
    depositView.setGeometry(0, 0, 1000, 300);
    paymentView.setGeometry(0, 320, 1000, 300);
    frame.show();
    const int account = database.Account.toInt();
    for (auto _ : state) {
        sqlite3_bind_int(opening, 1, account);
        sqlite3_step(opening);
        // Starts from the opening balance; the loop below carries it on to the balance with all
        // open items included.
        int64_t total = sqlite3_column_int64(opening, 0);
        sqlite3_reset(opening);
        // Deposits first, then payments, and the same number is bound as ?2 and picks the model to
        // fill.
        for (int side : {1, 0}) {
            TRowsModel& model = side ? deposits : payments;
            model.Rows.clear();
            sqlite3_bind_int(rows, 1, account);
            sqlite3_bind_int(rows, 2, side);
            while (sqlite3_step(rows) == SQLITE_ROW) {
                // Column 4 is the debit and column 5 the credit. The query has already ensured
                // that the chosen one is not NULL.
                const int64_t amount = sqlite3_column_int64(rows, side ? 4 : 5);
                // Deposits raise the balance and payments lower it: after items 0 and 1 alone it
                // would be 1000000000 + 10000 - 10100 = 999999900.
                total += side ? amount : -amount;
                // Amounts are stored in ten-thousandths, so 10100 is shown as 1.01. The date stays
                // a plain day number, without the formatting of a calendar date.
                model.Rows.append({QString::number(sqlite3_column_double(rows, 1)),
                                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2))),
                                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 3))),
                                   QString::number(amount / 10000.0, 'f', 2)});
            }
            // Needed within the loop as well as between iterations, because the next side binds
            // new values to the same statement.
            sqlite3_reset(rows);
            model.Reset();
        }
        benchmark::DoNotOptimize(total);
        // Paints the frame with both views in it, the counterpart of grabbing the whole page in
        // BM_ReconcileLoad.
        benchmark::DoNotOptimize(frame.grab());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReconcileRaw)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
