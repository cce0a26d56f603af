// The customer list's source with each customer's balance, over 10,000 customers with
// 10 entries each, through the program's call path, against the same customers and
// balances read with the SQLite C API from the same file.
#include "../BenchDatabase.h"
#include "ReceivableBench.h"
#include "../SameRun.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int Customers = 10000;
constexpr int PerCustomer = 5;   // rounds of one charge and one payment

// The balances are grouped once, then found through the index SQLite builds on them for
// the join; "+p.ID" drops the column's affinity from the comparison, without which SQLite
// builds no such index and scans the grouped rows once per customer.
const char* const RawSelect =
    "WITH b AS MATERIALIZED (SELECT COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID) AS PERSON_ID,"
    " SUM(COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0)) AS BALANCE FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
    " JOIN CHART_OF_ACCOUNTS x ON x.ACCOUNT_ID = l.ACCOUNT_ID WHERE h.STATUS = 1 AND x.TYPE = 'R' GROUP BY 1)"
    " SELECT p.ID, p.CODE, p.NAME, a.ADDRESS_LINE, a.CITY, a.POSTAL_CODE, p.PHONE, c.CREDIT_LIMIT, b.BALANCE, co.NAME"
    " FROM AE_PERSONS p JOIN AE_CUSTOMERS c ON c.ID = p.ID LEFT JOIN DE_ADDRESSES a ON a.ID = p.ADDRESS_ID"
    " LEFT JOIN COMPANY co ON co.ID = 1 LEFT JOIN b ON b.PERSON_ID = +p.ID"
    " WHERE p.PERSON_TYPE = 'C' AND p.ACTIVE = 1 AND p.COMPANY_ID = 1 ORDER BY p.NAME, p.ID";

struct ListDatabase : bench::ReceivableBench {
    ListDatabase()
    {
        Create([&] { Fill(); });
    }

    // Five rounds of a charge and a payment of the same amount per customer.
    void Fill()
    {
        AddCustomers(Customers);
        for (int k = 0; k < PerCustomer; ++k)
            AddRound(k, Customers);
    }
};

ListDatabase& Database()
{
    static ListDatabase database;
    return database;
}

void BM_CustomerListSource(benchmark::State& state)
{
    ListDatabase& db = Database();
    const bench::SteadyTime start = std::chrono::steady_clock::now();
    bench::TimeSource(
        state, Customers, "the list did not hold every customer",
        [&] {
            return db.OpenProc(QStringLiteral("de_report_customers_list"),
                               {{QStringLiteral("@company_id"), 1}, {QStringLiteral("@show_group"), 0}});
        },
        [](const lw::db::RecordSet& set) { return set.RecordCount() == Customers; });
    bench::RecordRun(state, "BM_CustomerListSource", start, Customers);
}
BENCHMARK(BM_CustomerListSource)->Unit(benchmark::kMillisecond);

void BM_CustomerListRaw(benchmark::State& state)
{
    int64_t rows = 0;
    bench::TimeRawRows(state, Database().File(), RawSelect, Customers, [&rows](sqlite3_stmt* select) {
        ++rows;
        bench::ReadTexts(select, 0, sqlite3_column_count(select));
    });
    if (rows != Customers * int64_t(state.iterations()))
        state.SkipWithError("the list did not hold every customer");
}
BENCHMARK(BM_CustomerListRaw)->Unit(benchmark::kMillisecond);

}  // namespace
