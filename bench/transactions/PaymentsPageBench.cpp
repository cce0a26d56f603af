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
    explicit PaymentsDatabase(int payments)
    {
        sqlite3* db = CreateDemo();
        const int today = int(lw::Today());
        for (int i = 0; i < payments; ++i) {
            const int day = today - 300 + i % 290;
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
    window.findChild<lw::ui::DateEdit*>(QStringLiteral("dtpFrom"))->SetValue(lw::Today() - 365);
    auto* refresh = window.findChild<QPushButton*>(QStringLiteral("btnRefresh"));
    bench::TimePainted(state, window, [&] { refresh->click(); });
    if (window.PaymentsRegister()->GetRecordCount() < state.range(0))
        state.SkipWithError("the payments are not all listed");
    (void)database;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PaymentsPageLoad)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PaymentsPageRaw(benchmark::State& state)
{
    PaymentsDatabase& database = bench::OfSize<PaymentsDatabase>(int(state.range(0)));
    bench::RawReader raw(database.File);
    sqlite3_stmt* select = raw.Prepare(
                       "SELECT H.ID, H.ENTRY_DATE, P.CODE, P.NAME, C.CHECK_NUMBER, H.OPERATION_TYPE, H.DESCRIPTION,"
                       " (SELECT SUM(DEBIT) FROM AE_GJ_LINES WHERE OPERATION_ID = H.ID) AS TOTAL,"
                       " (SELECT COALESCE(SUM(AMOUNT), 0) FROM AE_ADJUSTMENTS WHERE DEST_ENTRY_ID = H.ID AND STATUS = 1"
                       "  AND ADJUSTMENT_TYPE = 4) AS ADJUSTED"
                       " FROM AE_GJ_HEADERS H JOIN AE_GJ_LINES L ON L.OPERATION_ID = H.ID AND L.DEBIT IS NOT NULL"
                       " JOIN CHART_OF_ACCOUNTS A ON A.ACCOUNT_ID = L.ACCOUNT_ID AND A.TYPE = 'P'"
                       " JOIN AE_PERSONS P ON P.ID = COALESCE(L.SUBACCOUNT_ID, H.SUBACCOUNT_ID) AND P.PERSON_TYPE = 'V'"
                       " LEFT JOIN AE_CHECK_REGISTER C ON C.OPERATION_ID = H.ID"
                       " WHERE H.STATUS = 1 AND H.ENTRY_DATE >= ?1 AND H.ENTRY_DATE < ?2 + 1 ORDER BY H.ENTRY_DATE, H.ID");
    const int today = int(lw::Today());
    for (auto _ : state) {
        sqlite3_bind_int(select, 1, today - 365);
        sqlite3_bind_int(select, 2, today);
        int64_t rows = 0, total = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            ++rows;
            total += sqlite3_column_int64(select, 7) - sqlite3_column_int64(select, 8);
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 3))));
        }
        sqlite3_reset(select);
        benchmark::DoNotOptimize(rows + total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PaymentsPageRaw)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
