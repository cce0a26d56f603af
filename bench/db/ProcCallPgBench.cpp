// ae_chart_of_accounts_getbalance on the demo database of a PostgreSQL server through the
// program's call path, against the statements that call sends prepared and run by bare libpq;
// the call path's time is also set against the embedded one (BM_ProcCall_Layer).
#include "../PgDemo.h"
#include "../SameRun.h"
#include "platform/db/StoredProc.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <string>
#include <vector>

namespace {

using namespace lw::db;

// The demo's accounts, which the calls cycle through.
const std::vector<std::string>& Accounts(const bench::PgDemo& demo)
{
    // The query runs on the first call and its result is kept for the process; later calls get the
    // same list whatever `demo` they pass. The capture by reference is used during that first call
    // and not afterwards.
    static const std::vector<std::string> accounts = [&demo] {
        pg::PgConnectionPtr conn = demo.Raw();
        std::vector<std::string> ids;
        // The fixed order gives both benchmarks the same sequence of accounts and makes front()
        // the same account from run to run.
        PGresult* r = PQexec(conn.get(), "SELECT account_id FROM chart_of_accounts ORDER BY 1");
        for (int row = 0; row < PQntuples(r); ++row)
            ids.emplace_back(PQgetvalue(r, row, 0));
        // PQgetvalue points into the result, so the texts are copied into strings before it is
        // freed.
        PQclear(r);
        return ids;
    }();
    return accounts;
}

// What one call sends, as the server receives it: the call's transaction and its statements.
const char* const Begin = "BEGIN ISOLATION LEVEL SERIALIZABLE";
// Used by index below: 0 tests that the account exists, 1 sums its balance, 2 reads its side. In
// the second, UNION drops repeated accounts, so the walk down the tree ends even if parents form a
// loop; the outer COALESCE turns a sum over no lines into 0, and lines dated exactly $2 are left
// out.
const char* const RawTexts[] = {
    "SELECT COUNT(*) FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = $1",
    "WITH RECURSIVE tree(ID) AS (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = $1 UNION SELECT a.ACCOUNT_ID"
    " FROM CHART_OF_ACCOUNTS a JOIN tree ON a.PARENT_ACCOUNT_ID = tree.ID) SELECT COALESCE(MONEY_SUM(COALESCE(l.DEBIT, 0)"
    " - COALESCE(l.CREDIT, 0)), 0) AS B FROM AE_GJ_LINES l JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID"
    " WHERE l.ACCOUNT_ID IN (SELECT ID FROM tree) AND h.STATUS = 1 AND h.ENTRY_DATE < $2",
    "SELECT PLUS_SIDE FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = $1",
};

// One call of the procedure, as the program makes it.
RecordSetPtr CallOnce(Connection& connection, int account)
{
    // The object is new for every call, so Refresh is paid each time. Just the account is set
    // here; the other parameters stay as Refresh leaves them.
    StoredProc proc(connection);
    proc.SetProcedureName(QStringLiteral("ae_chart_of_accounts_getbalance"));
    proc.Refresh();
    proc.ParamByName(QStringLiteral("@account_id")).Value = account;
    return proc.Open();
}

void BM_PgProcCallRaw(benchmark::State& state)
{
    bench::PgDemo* demo = bench::PgDemo::GetOrSkip(state);
    if (!demo)
        return;
    const int first = std::stoi(Accounts(*demo).front());
    // Compares against a real call before timing; if this returns false the benchmark ends here,
    // as a time for different statements would make the ratio meaningless.
    if (!demo->SendsAsProgram(state, RawTexts, [first](Connection& connection) { CallOnce(connection, first); }))
        return;
    pg::PgConnectionPtr conn = demo->Raw();
    bench::RawStatements raw(conn.get());
    // Preparing happens once, outside the loop; the loop pays for running the statements. The
    // lists have one entry per parameter of the text, so the second has two.
    const int exists = raw.Prepare(RawTexts[0], {23});
    const int sum = raw.Prepare(RawTexts[1], {23, 701});
    const int side = raw.Prepare(RawTexts[2], {23});
    const std::string end = "10000000";
    const std::vector<std::string>& accounts = Accounts(*demo);
    size_t k = 0;
    const bench::SteadyTime start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // A reference into the cached list, so the c_str() pointers below stay valid through the
        // three statements.
        const std::string& account = accounts[k++ % accounts.size()];
        // The transaction's own two commands are timed as well, because the program's call sends
        // them too.
        raw.Exec(Begin);
        PQclear(raw.Run(exists, {account.c_str()}));
        PGresult* r = raw.Run(sum, {account.c_str(), end.c_str()});
        benchmark::DoNotOptimize(PQgetvalue(r, 0, 0));
        PQclear(r);
        PQclear(raw.Run(side, {account.c_str()}));
        raw.Exec("COMMIT");
    }
    bench::RecordRun(state, "BM_PgProcCallRaw", start);
}
// Registered ahead of BM_PgProcCall, which needs this run's time for ratio_to_raw.
BENCHMARK(BM_PgProcCallRaw);

void BM_PgProcCall(benchmark::State& state)
{
    bench::PgDemo* demo = bench::PgDemo::GetOrSkip(state);
    if (!demo)
        return;
    // The connection is opened and the keys are converted to integers before the clock starts, so
    // neither is charged to the calls.
    std::unique_ptr<Connection> connection = demo->Open();
    std::vector<int> accounts;
    for (const std::string& id : Accounts(*demo))
        accounts.push_back(std::stoi(id));
    size_t k = 0;
    const bench::SteadyTime start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The record set is released at the end of each pass, so freeing it counts as part of the
        // call.
        RecordSetPtr set = CallOnce(*connection, accounts[k++ % accounts.size()]);
        benchmark::DoNotOptimize(set->Fields(0).Value().ToCurrency().Raw());
    }
    bench::RecordRun(state, "BM_PgProcCall", start, 1,
                     {{"ratio_to_raw", "BM_PgProcCallRaw"}, {"ratio_to_embedded", "BM_ProcCall_Layer"}});
}
BENCHMARK(BM_PgProcCall);

}  // namespace
