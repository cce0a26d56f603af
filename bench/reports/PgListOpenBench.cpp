// The customer list's source on the demo database of a PostgreSQL server (with 10,000 more
// customers) through the program's call path, against the same rows read by bare libpq with
// the statements that call sends; per row also set against the embedded source
// (BM_CustomerListSource).
#include "../PgDemo.h"
#include "../SameRun.h"
#include "platform/db/StoredProc.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

namespace {

using namespace lw::db;

// What one opening sends, as the server receives it: the company set, then the list.
const char* const RawTexts[] = {
    "WITH RECURSIVE below(ID) AS (SELECT ID FROM COMPANY WHERE ID = $1 UNION SELECT c.ID FROM COMPANY c JOIN below b"
    " ON c.PARENT_COMPANY_ID = b.ID WHERE $2 = 1) SELECT ID FROM below ORDER BY ID NULLS FIRST",
    "SELECT P.ID, P.CODE AS ACCOUNT, P.NAME, P.ADDRESS, P.CITY, P.POSTAL_CODE, P.PHONE, P.CREDIT_LIMIT,"
    "  CAST(COALESCE(B.BALANCE, 0) AS bigint) AS BALANCE, CO.NAME AS COMPANY_NAME FROM V_CUSTOMERS P"
    " LEFT JOIN COMPANY CO ON CO.ID = $5 LEFT JOIN (SELECT p.ID AS PERSON_ID, SUM(CASE WHEN p.PERSON_TYPE = 'C'"
    " THEN COALESCE(l.DEBIT, 0) - COALESCE(l.CREDIT, 0) ELSE COALESCE(l.CREDIT, 0) - COALESCE(l.DEBIT, 0) END) AS BALANCE"
    " FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID JOIN AE_PERSONS p ON p.ID = COALESCE(l.SUBACCOUNT_ID,"
    " h.SUBACCOUNT_ID) JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID WHERE h.STATUS = 1 AND p.PERSON_TYPE = $1"
    " AND ($6 IS NULL OR h.BRANCH_ID = $2) AND ($7 IS NULL OR p.ID = $3) AND ($8 IS NULL OR h.ENTRY_DATE < $4 + 1)"
    " AND ((p.PERSON_TYPE = 'C' AND a.TYPE = 'R') OR (p.PERSON_TYPE IN ('V', 'O') AND a.TYPE = 'P')) GROUP BY p.ID) B"
    " ON B.PERSON_ID = P.ID WHERE P.ACTIVE = 1 AND COALESCE(P.STATUS, 1) <> 0 AND P.COMPANY_ID IN (1)"
    " ORDER BY P.NAME NULLS FIRST, P.ID NULLS FIRST",
};

RecordSetPtr OpenList(Connection& connection)
{
    StoredProc proc(connection);
    proc.SetProcedureName(QStringLiteral("de_report_customers_list"));
    proc.Refresh();
    proc.ParamByName(QStringLiteral("@company_id")).Value = 1;
    proc.ParamByName(QStringLiteral("@show_group")).Value = 0;
    return proc.Open();
}

// The demo's few customers and as many more as the embedded list reads (BM_CustomerListSource),
// added once, so that the rows' reading weighs as it does there; the list's row count.
int ListRows(const bench::PgDemo& demo)
{
    static const int rows = [&demo] {
        pg::PgConnectionPtr conn = demo.Raw();
        PGresult* r = PQexec(conn.get(), "INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, CITY, ACCOUNT_ID)"
                                         " SELECT 1, 'B' || i, 'Bench customer ' || i, 'Springfield',"
                                         " (SELECT MIN(ACCOUNT_ID) FROM CHART_OF_ACCOUNTS WHERE TYPE = 'R')"
                                         " FROM generate_series(1, 10000) i");
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(conn.get()));
        return OpenList(*demo.Open())->RecordCount();
    }();
    return rows;
}

void BM_PgListOpenRaw(benchmark::State& state)
{
    bench::PgDemo* demo = bench::PgDemo::GetOrSkip(state);
    if (!demo)
        return;
    if (!demo->SendsAsProgram(state, RawTexts, [](Connection& connection) { OpenList(connection); }))
        return;
    const int expected = ListRows(*demo);
    pg::PgConnectionPtr conn = demo->Raw();
    bench::RawStatements raw(conn.get());
    // Types as the program sends them: a text or a Null untyped, the "IS NULL" tests' values as text.
    const int companies = raw.Prepare(RawTexts[0], {23, 23});
    const int list = raw.Prepare(RawTexts[1], {0, 0, 0, 0, 23, 25, 25, 25});
    int64_t read = 0;
    const bench::SteadyTime start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        raw.Exec("BEGIN ISOLATION LEVEL SERIALIZABLE");
        PQclear(raw.Run(companies, {"1", "0"}));
        PGresult* r = raw.Run(list, {"C", nullptr, nullptr, nullptr, "1", nullptr, nullptr, nullptr});
        const int rows = PQntuples(r);
        const int columns = PQnfields(r);
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(PQgetisnull(r, row, c) ? nullptr : PQgetvalue(r, row, c));
        read += rows;
        PQclear(r);
        raw.Exec("COMMIT");
    }
    bench::RecordRun(state, "BM_PgListOpenRaw", start, expected);
    if (read != expected * int64_t(state.iterations()))
        state.SkipWithError("the raw read did not hold every customer");
    state.SetItemsProcessed(state.iterations() * expected);
}
BENCHMARK(BM_PgListOpenRaw)->Unit(benchmark::kMillisecond);

void BM_PgListOpen(benchmark::State& state)
{
    bench::PgDemo* demo = bench::PgDemo::GetOrSkip(state);
    if (!demo)
        return;
    std::unique_ptr<Connection> connection = demo->Open();
    const int expected = ListRows(*demo);
    const bench::SteadyTime start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        RecordSetPtr rows = OpenList(*connection);
        if (rows->RecordCount() != expected) {
            state.SkipWithError("the list did not hold every customer");
            return;
        }
        benchmark::DoNotOptimize(rows);
    }
    bench::RecordRun(state, "BM_PgListOpen", start, expected,
                     {{"ratio_to_raw", "BM_PgListOpenRaw"}, {"ratio_to_embedded", "BM_CustomerListSource"}});
    state.SetItemsProcessed(state.iterations() * expected);
}
BENCHMARK(BM_PgListOpen)->Unit(benchmark::kMillisecond);

}  // namespace
