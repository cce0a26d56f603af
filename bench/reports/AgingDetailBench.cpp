// The receivable aging detail's source over 10,000 customers with 5 charges and 5
// payments each (half of each charge settled) through the program's call path,
// against the same lines and settled sums read with the SQLite C API from the same file.
#include "../BenchDatabase.h"
#include "ReceivableBench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int Customers = 10000;
constexpr int PerCustomer = 5;

const char* const RawSelect =
    "WITH SRC AS (SELECT SOURCE_ENTRY_ID AS ID, SUM(AMOUNT) AS AMOUNT FROM AE_ADJUSTMENTS WHERE STATUS = 1"
    " AND ADJUSTMENT_TYPE IN (1, 4) GROUP BY SOURCE_ENTRY_ID),"
    " DST AS (SELECT DEST_ENTRY_ID AS ID, SUM(AMOUNT) AS AMOUNT FROM AE_ADJUSTMENTS WHERE STATUS = 1"
    " AND ADJUSTMENT_TYPE IN (1, 4) GROUP BY DEST_ENTRY_ID)"
    " SELECT p.ID, p.CODE, p.NAME, h.ID, h.ENTRY_DATE, SUM(COALESCE(l.DEBIT, 0)) - SUM(COALESCE(l.CREDIT, 0)),"
    " MAX(COALESCE(s.AMOUNT, 0)), MAX(COALESCE(d.AMOUNT, 0))"
    " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID JOIN AE_PERSONS p ON p.ID = l.SUBACCOUNT_ID"
    " LEFT JOIN SRC s ON s.ID = h.ID LEFT JOIN DST d ON d.ID = h.ID"
    " WHERE h.STATUS = 1 GROUP BY p.ID, h.ID ORDER BY p.NAME, p.ID, h.ENTRY_DATE, h.ID";

struct AgingDatabase : bench::ReceivableBench {
    AgingDatabase()
    {
        Create([&] { Fill(); });
    }

    // Five rounds of a charge and a payment per customer, each payment settling half of
    // one charge.
    void Fill()
    {
        AddCustomers(Customers);
        for (int k = 0; k < PerCustomer; ++k) {
            const int charges = AddRound(k, Customers);
            Run(QStringLiteral("INSERT INTO AE_ADJUSTMENTS (BRANCH_ID, ADJUSTMENT_TYPE, AMOUNT, SOURCE_ENTRY_ID, DEST_ENTRY_ID, ENTRY_DATE, STATUS)"
                               " SELECT 1, 1, 500000, ID, ID + %1, 46000, 1 FROM AE_GJ_HEADERS WHERE ID > %2 AND ID <= %2 + %1")
                    .arg(Customers).arg(charges));
        }
    }
};

AgingDatabase& Database()
{
    static AgingDatabase database;
    return database;
}

void BM_AgingDetailSource(benchmark::State& state)
{
    AgingDatabase& db = Database();
    // Each charge half open and each payment half unapplied: a row for each.
    constexpr int rows = Customers * PerCustomer * 2;
    bench::TimeSource(
        state, rows, "the detail did not list every open charge and unapplied payment",
        [&] {
            return db.OpenProc(QStringLiteral("de_report_ar_aging_detail"), {{QStringLiteral("@company_id"), 1},
                                                                              {QStringLiteral("@current_date"), QStringLiteral("12/31/2030")},
                                                                              {QStringLiteral("@sales_person"), QStringLiteral("ALL")},
                                                                              {QStringLiteral("@customers"), QStringLiteral("ALL")}});
        },
        [](const lw::db::RecordSet& set) { return set.RecordCount() == rows; });
}
BENCHMARK(BM_AgingDetailSource)->Unit(benchmark::kMillisecond);

void BM_AgingLinesRaw(benchmark::State& state)
{
    bench::TimeRawRows(state, Database().File(), RawSelect, Customers * PerCustomer * 2,
                       [](sqlite3_stmt* select) { bench::ReadTexts(select, 0, sqlite3_column_count(select)); });
}
BENCHMARK(BM_AgingLinesRaw)->Unit(benchmark::kMillisecond);

}  // namespace
