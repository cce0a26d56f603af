// One stored-procedure call through the layer (refresh, bind by name, savepoint,
// output parameter) against the same query as a prepared SQLite statement.
#include "platform/db/Command.h"
#include "platform/db/StoredProc.h"
#include "platform/db/embedded/EmbeddedDriver.h"
#include "platform/db/ProcContext.h"
#include "../RawSqlite.h"
#include "../SameRun.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

namespace {

using namespace lw::db;

// Accounts are numbered 1 to 100 and hold 20 entries apiece, 2,000 rows in total. Both benchmarks
// build their tables from these two constants.
constexpr int Accounts = 100;
constexpr int EntriesPerAccount = 20;
// Shared by the stored procedure and the raw statement, so the difference in time comes from the
// layer and not from the query.
const char* const BalanceSql = "SELECT SUM(AMOUNT) FROM ENTRIES WHERE ACCOUNT_ID = ?";

std::shared_ptr<ProcCatalog> BenchCatalog()
{
    auto catalog = std::make_shared<ProcCatalog>();
    catalog->Register(QStringLiteral("bench_account_balance"),
                      {InParam("@AccountID", FieldType::Integer), OutParam("@Balance", FieldType::Currency)},
                      [](ProcContext& ctx) {
                          // SUM gives NULL for an account without entries; the procedure returns a
                          // zero amount in that case, so @Balance is set on both paths.
                          const Variant sum = ctx.Scalar(QString::fromLatin1(BalanceSql), {ctx.Param("AccountID")});
                          ctx.SetParam("Balance", sum.IsNull() ? Variant(Currency()) : sum);
                      });
    return catalog;
}

void Fill(Connection& connection)
{
    Command command(connection);
    command.SetCommandText(QStringLiteral("CREATE TABLE ENTRIES (ID INTEGER PRIMARY KEY AUTOINCREMENT, ACCOUNT_ID INT, AMOUNT MONEY)"));
    command.Execute();
    command.SetCommandText(QStringLiteral("CREATE INDEX ENTRIES_ACCOUNT ON ENTRIES (ACCOUNT_ID)"));
    command.Execute();
    // One transaction around the 2,000 inserts spares a commit per row.
    connection.BeginTrans();
    command.SetCommandText(QStringLiteral("INSERT ENTRIES (ACCOUNT_ID, AMOUNT) VALUES (:Account, :Amount)"));
    for (int a = 1; a <= Accounts; ++a)
        for (int e = 0; e < EntriesPerAccount; ++e) {
            // Parameters are addressed by their position in the text, :Account first and :Amount
            // second; the command is set up once and run again with new values.
            command.Params(0).Value = a;
            command.Params(1).Value = Currency::FromRaw(12345 + e);
            command.Execute();
        }
    connection.CommitTrans();
}

// Naming the procedure and refreshing its parameters are repeated inside the loop on purpose: they
// are part of the price of a call.
void BM_ProcCall_Layer(benchmark::State& state)
{
    Connection connection(std::make_shared<embedded::EmbeddedDriver>(BenchCatalog()));
    connection.Open(QStringLiteral("Initial Catalog=:memory:"));
    Fill(connection);
    StoredProc proc(connection);
    int account = 0;
    const bench::SteadyTime start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        proc.SetProcedureName(QStringLiteral("bench_account_balance"));
        proc.Refresh();
        // Cycles through the accounts: a counter of 0 gives account 1, 99 gives 100, and 100
        // starts again at 1.
        proc.ParamByName(QStringLiteral("@AccountID")).Value = account % Accounts + 1;
        proc.ExecProc();
        benchmark::DoNotOptimize(proc.ParamByName(QStringLiteral("@Balance")).Value.ToCurrency().Raw());
        ++account;
    }
    // BM_PgProcCall refers to this run by the same name for its ratio_to_embedded, so the two
    // strings must stay equal.
    bench::RecordRun(state, "BM_ProcCall_Layer", start);
}
BENCHMARK(BM_ProcCall_Layer);

void BM_ProcCall_RawSqlite(benchmark::State& state)
{
    sqlite3* db = bench::RawMemoryDatabase(
        "CREATE TABLE ENTRIES (ID INTEGER PRIMARY KEY AUTOINCREMENT, ACCOUNT_ID INT, AMOUNT MONEY);"
        "CREATE INDEX ENTRIES_ACCOUNT ON ENTRIES (ACCOUNT_ID);",
        "INSERT INTO ENTRIES (ACCOUNT_ID, AMOUNT) VALUES (?, ?)", Accounts * EntriesPerAccount,
        [](sqlite3_stmt* insert, int i) {   // the accounts' entries one account after the other
            // Integer division groups the rows: i from 0 to 19 goes to account 1, 20 to account 2,
            // and 1999 to account 100. The amounts repeat 12345 to 12364, the same as in Fill.
            sqlite3_bind_int(insert, 1, i / EntriesPerAccount + 1);
            sqlite3_bind_int64(insert, 2, 12345 + i % EntriesPerAccount);
        });
    sqlite3_stmt* sum = nullptr;
    if (sqlite3_prepare_v2(db, BalanceSql, -1, &sum, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    int account = 0;
    for (auto _ : state) {
        sqlite3_bind_int(sum, 1, account % Accounts + 1);
        sqlite3_step(sum);
        benchmark::DoNotOptimize(sqlite3_column_int64(sum, 0));
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
        // must come before the next pass.
        sqlite3_reset(sum);
        ++account;
    }
    // The statement goes first, since sqlite3_close fails with SQLITE_BUSY while a prepared
    // statement is open.
    sqlite3_finalize(sum);
    sqlite3_close(db);
}
BENCHMARK(BM_ProcCall_RawSqlite);

}  // namespace
