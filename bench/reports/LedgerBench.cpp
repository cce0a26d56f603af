// The master transaction ledger refreshed over 100,000 journal lines of its date range
// until the grid is painted, against the same joined rows and both totals stepped
// through SQLite into a vector and shown in a plain table view. The target is within 4x.
#include "../BenchApplication.h"
#include "../BenchDatabase.h"
#include "../BenchSession.h"
#include "../LedgerLines.h"
#include "../../tests/support/ui/StubManage.h"
#include "engine/security/AEApplicationSecurity.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/core/EZDataProvider.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "reports/windows/frmMTLedger.h"
#include "schema/tables/Schema.h"

#include <QAbstractTableModel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

class TLedgerManage : public lw::test::StubManage {
public:
    TLedgerManage(TAEDataProvider& gateway, TEZDataProvider& provider) : FGateway(gateway), FProvider(provider), FSecurity(gateway)
    {
        FSecurity.Refresh();
    }
    TAEDataProvider* Gateway() const override { return &FGateway; }
    TAEApplicationSecurity* Security() const override { return &FSecurity; }
    TEZDataProvider* DataProvider() const override { return &FProvider; }

private:
    TAEDataProvider& FGateway;
    TEZDataProvider& FProvider;
    mutable TAEApplicationSecurity FSecurity;
};

// The ledger's books (bench::CreateLedgerDatabase) and the manager the window asks.
struct LedgerDatabase : bench::DemoBench {
    std::unique_ptr<TLedgerManage> Manage;

    explicit LedgerDatabase(int lines)
    {
        bench::App();
        File = bench::CreateLedgerDatabase(Folder, lines);
        Connect(true);
        Manage = std::make_unique<TLedgerManage>(*Gateway, *Provider);
        SetManage(Manage.get());
    }
    ~LedgerDatabase() { SetManage(nullptr); }
};

LedgerDatabase& DatabaseOf(int lines)
{
    static LedgerDatabase database(lines);   // every registered size is 100,000
    return database;
}

void BM_LedgerRefresh(benchmark::State& state)
{
    LedgerDatabase& database = DatabaseOf(int(state.range(0)));
    TfrmMTLedger window;
    window.resize(1100, 700);
    window.show();
    window.SetDateFrom(Variant::FromDate(std::floor(lw::Today()) - 25));
    window.LoadLedger();
    for (auto _ : state) {
        window.btnRefresh->click();
        benchmark::DoNotOptimize(window.grab());
    }
    if (!window.Rows(true) || window.Rows(true)->RecordCount() < state.range(0))
        state.SkipWithError("the lines are not all listed");
    (void)database;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LedgerRefresh)->Arg(100000)->Unit(benchmark::kMillisecond);

struct TRawLine {
    double Date;
    int Entry;
    QString Source, Account, Effective, Name, Description;
    int64_t Debit, Credit;
};

class TRawModel : public QAbstractTableModel {
public:
    void SetRows(std::vector<TRawLine> rows)
    {
        beginResetModel();
        FRows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(FRows.size()); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 9; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const TRawLine& row = FRows[size_t(index.row())];
        switch (index.column()) {
        case 0: return row.Source;
        case 1: return lw::SerialToDate(row.Date).toString(QStringLiteral("MM/dd/yyyy"));
        case 2: return row.Entry;
        case 3: return row.Account;
        case 4: return row.Debit ? QString::number(double(row.Debit) / 10000.0, 'f', 2) : QString();
        case 5: return row.Credit ? QString::number(double(row.Credit) / 10000.0, 'f', 2) : QString();
        case 6: return row.Effective;
        case 7: return row.Name;
        default: return row.Description;
        }
    }

private:
    std::vector<TRawLine> FRows;
};

QString Text(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text) : QString();
}

void BM_LedgerRaw(benchmark::State& state)
{
    LedgerDatabase& database = DatabaseOf(int(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.File.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT T.DESCRIPTION, H.ENTRY_DATE, H.ID, A.ACCOUNT || ' - ' || A.DESCRIPTION, L.DEBIT, L.CREDIT,"
                       " E.ACCOUNT || ' - ' || E.DESCRIPTION, P.NAME, COALESCE(L.DESCRIPTION, H.DESCRIPTION)"
                       " FROM AE_GJ_LINES L JOIN AE_GJ_HEADERS H ON H.ID = L.OPERATION_ID"
                       " JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID"
                       " LEFT JOIN CHART_OF_ACCOUNTS E ON E.ACCOUNT_ID = L.EFFECTING_ACCOUNT_ID"
                       " LEFT JOIN AE_PERSONS P ON P.ID = COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID)"
                       " LEFT JOIN AE_OPERATION_TYPES T ON T.CODE = H.OPERATION_TYPE"
                       " WHERE H.STATUS = 1 AND H.ENTRY_DATE >= ?1 AND H.ENTRY_DATE < ?2 + 1 ORDER BY H.ID DESC, L.ID",
                       -1, &select, nullptr);
    TRawModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(1100, 700);
    view.show();
    const int today = int(lw::Today());
    for (auto _ : state) {
        sqlite3_bind_int(select, 1, today - 25);
        sqlite3_bind_int(select, 2, today);
        std::vector<TRawLine> rows;
        rows.reserve(size_t(state.range(0)));
        int64_t debits = 0, credits = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            rows.push_back({sqlite3_column_double(select, 1), sqlite3_column_int(select, 2), Text(select, 0), Text(select, 3),
                            Text(select, 6), Text(select, 7), Text(select, 8), sqlite3_column_int64(select, 4),
                            sqlite3_column_int64(select, 5)});
            debits += rows.back().Debit;
            credits += rows.back().Credit;
        }
        sqlite3_reset(select);
        benchmark::DoNotOptimize(debits + credits);
        model.SetRows(std::move(rows));
        benchmark::DoNotOptimize(view.grab());
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LedgerRaw)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
