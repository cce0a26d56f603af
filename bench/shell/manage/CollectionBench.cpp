// The program's customer list (every customer of the company with its balance)
// against SQLite reading the same persons and balances itself.
// BM_GetCustomers reports its time as a ratio to BM_GetCustomersRaw.
#include "../../BenchDatabase.h"
#include "shell/manage/LedgerwickCollectionProvider.h"

#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "schema/ledger/Ledger.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <chrono>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace {

// A demo database with `rows` more customers of company 1, every tenth with a posted receivable.
class CustomerFixture {
public:
    // The steps depend on one another: the file must exist before the connection opens it, the
    // rows go in before the model is built, and the model must have its metadata before the
    // provider that reads through it is attached.
    explicit CustomerFixture(int rows)
    {
        if (!FDir.isValid())
            throw std::runtime_error("no temporary folder");
        const QString folder = FDir.path() + QStringLiteral("/server");
        lw::schema::CreateDatabase(folder, QStringLiteral("Bench"), {true, bench::BenchSecret, {}});
        FFile = QDir(folder).filePath(QStringLiteral("Bench.lwdb"));
        FConnection = std::make_unique<lw::db::Connection>(lw::schema::MakeDriver());
        FConnection->Open(bench::DemoLoginParams(folder));
        FillRows(rows);
        FModel = std::make_unique<TEZDataProvider>(*FConnection);
        FModel->LoadMetadata();
        FProvider = std::make_unique<TLedgerwickCollectionProvider>(FModel.get());
        FModel->SetCollectionProvider(FProvider.get());
    }

    // Members are destroyed in reverse order, so FProvider goes before FModel. Detaching it first
    // keeps the model from holding a pointer to a destroyed provider while it is torn down itself.
    ~CustomerFixture() { FModel->SetCollectionProvider(nullptr); }

    const QString& File() const { return FFile; }
    TLedgerwickCollectionProvider& Provider() { return *FProvider; }

private:
    // Runs once for a connection: BENCH_N is a temporary table that is not dropped, so a second
    // call would fail on its CREATE. One transaction holds all the inserts, which spares a commit
    // for each statement.
    void FillRows(int rows)
    {
        FConnection->BeginTrans();
        lw::db::Command c(*FConnection);
        auto exec = [&](const QString& sql) {
            c.SetCommandText(sql);
            c.Execute();
        };
        exec(QStringLiteral("CREATE TEMP TABLE BENCH_N (N INTEGER PRIMARY KEY)"));
        // The first row of the recursion comes before any test of the limit, so even a count of 0
        // yields one row. With 10,000 it yields 1 to 10,000.
        exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1)"
                                 " INSERT INTO BENCH_N SELECT x FROM n").arg(rows));
        // N = 1 becomes customer 100001 with code B1, and N = 10,000 becomes 110000. The demo's
        // own IDs must stay clear of this range.
        exec(QStringLiteral("INSERT INTO V_CUSTOMERS (ID, COMPANY_ID, CODE, NAME)"
                                 " SELECT 100000 + N, 1, 'B' || N, 'Bench customer ' || N FROM BENCH_N"));
        exec(QStringLiteral("INSERT INTO AE_GJ_HEADERS (ID, BRANCH_ID, ENTRY_DATE, STATUS) VALUES (900000, 1, 46000, 1)"));
        // With 10,000 rows this writes 1,000 lines, all under the single header 900000: N = 10
        // debits 20 to customer 100010, N = 20 debits 30 to customer 100020.
        exec(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, SUBACCOUNT_ID)"
                                 " SELECT 900000, (SELECT MIN(ACCOUNT_ID) FROM CHART_OF_ACCOUNTS), 10 + N, 100000 + N"
                                 " FROM BENCH_N WHERE N % 10 = 0"));
        FConnection->CommitTrans();
    }

    // Declared first and so destroyed last: the folder is removed only after the connection to the
    // database inside it is gone.
    QTemporaryDir FDir;
    QString FFile;
    std::unique_ptr<lw::db::Connection> FConnection;
    std::unique_ptr<TEZDataProvider> FModel;
    std::unique_ptr<TLedgerwickCollectionProvider> FProvider;
};

CustomerFixture& FixtureOf(int rows)
{
    // The first call fixes the size for the whole run, and a later call with another number gets
    // the same database. Both benchmarks call this before starting their clocks, so the building
    // is not timed.
    static CustomerFixture fixture(rows);   // every registered size is 10,000
    return fixture;
}

// Stays 0 until the raw benchmark has run. That one is registered first, so its figure is ready
// for BM_GetCustomers; if a filter leaves it out, no ratio is reported.
double RawSecondsPerIteration = 0;

void BM_GetCustomersRaw(benchmark::State& state)
{
    CustomerFixture& fixture = FixtureOf(int(state.range(0)));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fixture.File().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the bench database");
    sqlite3_stmt* persons = nullptr;
    sqlite3_stmt* balances = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM V_CUSTOMERS WHERE COMPANY_ID = 1 ORDER BY ID", -1, &persons, nullptr);
    // The balance rule the procedure uses, customers of every company.
    sqlite3_prepare_v2(db, lw::schema::PersonBalanceSql().toUtf8().constData(), -1, &balances, nullptr);
    // Bindings survive sqlite3_reset, so binding once before the loop serves each iteration. The
    // literal outlives the statement, which is what SQLITE_STATIC requires.
    sqlite3_bind_text(balances, 1, "C", -1, SQLITE_STATIC);
    sqlite3_bind_null(balances, 2);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        int64_t read = 0;
        // Asking for the byte length makes SQLite fetch each column, turning numbers into text to
        // measure them, so the rows are really read and not merely stepped over.
        while (sqlite3_step(persons) == SQLITE_ROW)
            for (int i = 0, n = sqlite3_column_count(persons); i < n; ++i)
                read += sqlite3_column_bytes(persons, i);
        sqlite3_reset(persons);
        while (sqlite3_step(balances) == SQLITE_ROW)
            read += sqlite3_column_int64(balances, 0);
        sqlite3_reset(balances);
        benchmark::DoNotOptimize(read);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The library may call this function several times with growing iteration counts. Each call
    // overwrites the figure, so the last one stands.
    RawSecondsPerIteration = seconds / double(state.iterations());
    sqlite3_finalize(persons);
    sqlite3_finalize(balances);
    sqlite3_close(db);
}
BENCHMARK(BM_GetCustomersRaw)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GetCustomers(benchmark::State& state)
{
    CustomerFixture& fixture = FixtureOf(int(state.range(0)));
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The caller owns the returned collection. The unique_ptr frees it at the end of each
        // pass, so the release is part of the measured time.
        std::unique_ptr<TEzAggregableObjectCollection> customers(fixture.Provider().GetCollection(QStringLiteral("Collections.Customers")));
        // At least, not exactly, the requested number, because customers of the demo itself may be
        // counted too.
        if (customers->GetCount() < state.range(0))
            state.SkipWithError("customers missing");
        benchmark::DoNotOptimize(customers.get());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Both sides are seconds per iteration: 40 ms here against 20 ms raw gives 2.
    if (RawSecondsPerIteration > 0)
        state.counters["ratio_to_raw"] = seconds / double(state.iterations()) / RawSecondsPerIteration;
}
BENCHMARK(BM_GetCustomers)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
