// Re-sorting an open register client-side and walking its rows through the row
// record, against SQLite sorting and stepping the same rows itself.
#include "../BenchDatabase.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/registers/AEPersonBalanceRegistry.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedDriver.h"
#include "platform/db/ProcContext.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace {

// A database with `rows` person-like rows whose names come in no particular order,
// a procedure that answers them all, a gateway and an open register over it.
class SortFixture {
public:
    // The steps depend on each other: the database file must exist before FillRows adds its table,
    // and the rows are written and their handle closed before the connection opens the same file.
    // The register comes last because it works through the gateway, which works on the connection.
    explicit SortFixture(int rows)
    {
        if (!FDir.isValid())
            throw std::runtime_error("no temporary folder");
        const QString folder = FDir.path() + QStringLiteral("/server");
        lw::schema::CreateDatabase(folder, QStringLiteral("Bench"), {true, bench::BenchSecret, {}});
        FFile = QDir(folder).filePath(QStringLiteral("Bench.lwdb"));
        FillRows(rows);

        auto catalog = std::make_shared<lw::db::ProcCatalog>();
        lw::schema::RegisterEmbeddedProcedures(*catalog);
        // The select has no ORDER BY, so the ordering is left to the register's sorter. It reads
        // the same three columns as the statements in BM_SortRaw.
        catalog->Register(QStringLiteral("bench_person_rows"), {}, [](lw::db::ProcContext& ctx) {
            ctx.Select(QStringLiteral("SELECT ID, NAME, TYPE FROM BENCH_PERSONS"));
        });
        FConnection = std::make_unique<lw::db::Connection>(std::make_shared<lw::db::embedded::EmbeddedDriver>(catalog));
        FConnection->Open(bench::DemoLoginParams(folder));
        FGateway = std::make_unique<TAEDataProvider>(*FConnection);
        FRegister = std::make_unique<TAEPersonBalanceRegistry>(FGateway.get());
        FRegister->SetProcedureName(QStringLiteral("bench_person_rows"));
        FRegister->Open();
        FRegister->Sorter()->SetEnabled(true);
        // This is the only sort key, which BM_RegisterSort reaches as Items(0) to turn its
        // direction.
        FRegister->Sorter()->Add(std::make_unique<TAESorterRecord>(QStringLiteral("NAME"), false));
    }

    const QString& File() const { return FFile; }
    TAEPersonBalanceRegistry& Register() { return *FRegister; }

private:
    void FillRows(int rows)
    {
        sqlite3* db = nullptr;
        if (sqlite3_open(FFile.toUtf8().constData(), &db) != SQLITE_OK)
            throw std::runtime_error("cannot open the bench database");
        // The BEGIN at the end leaves a transaction open, and all inserts below run in it until
        // the COMMIT.
        sqlite3_exec(db, "CREATE TABLE BENCH_PERSONS (ID INTEGER PRIMARY KEY, NAME VARCHAR(100), TYPE VARCHAR(2)); BEGIN;", nullptr,
                     nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO BENCH_PERSONS VALUES (?, ?, ?)", -1, &insert, nullptr);
        // With 100,000 rows, row 1 becomes "Person 007919" and row 13 "Person 002947", from
        // 102,947 % 100,000. Each number from 0 to 99,999 comes up once, and the padding to six
        // digits makes text order equal number order. The 64-bit product matters past about
        // 271,000 rows, where an int would overflow.
        for (int i = 1; i <= rows; ++i) {
            // A scrambled order: the multiplier is prime to the row count.
            const QByteArray name = QStringLiteral("Person %1").arg((int64_t(i) * 7919) % rows, 6, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_int(insert, 1, i);
            // SQLite copies the name because the byte array dies at the end of each turn while the
            // binding outlives it. The type below is a literal and needs no copy; odd ids get "C",
            // even ones "V".
            sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, i % 2 ? "C" : "V", 1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    // Members are destroyed in reverse order, so the declaration order matters: register, gateway
    // and connection go first, each before what it refers to, and the temporary folder is removed
    // only after the database in it is closed.
    QTemporaryDir FDir;
    QString FFile;
    std::unique_ptr<lw::db::Connection> FConnection;
    std::unique_ptr<TAEDataProvider> FGateway;
    std::unique_ptr<TAEPersonBalanceRegistry> FRegister;
};

// The fixture is built on the first call and shared by both benchmarks. A later call with another
// row count would still get the first one, so all registered sizes have to be equal.
SortFixture& FixtureOf(int rows)
{
    static SortFixture fixture(rows);   // every registered size is 100,000
    return fixture;
}

void BM_RegisterSort(benchmark::State& state)
{
    SortFixture& fixture = FixtureOf(int(state.range(0)));
    TAEPersonBalanceRegistry& reg = fixture.Register();
    // Flipped before it is used, so the first pass sorts descending, the second ascending, and so
    // on.
    bool descending = false;
    for (auto _ : state) {
        // Each pass orders the rows the other way, as a click on the column title does.
        reg.Sorter()->Items(0)->SetDescending(descending = !descending);
        reg.Sorter()->Sort();
        int64_t length = 0;
        // GoTo has to come before GetCurrentRecord, which answers for the row the register stands
        // on. Summing the name lengths forces a read of every row; at 13 characters a name,
        // 100,000 rows give 1,300,000 in either direction.
        for (int i = 0, count = reg.GetRecordCount(); i < count; ++i) {
            reg.GoTo(i);
            length += reg.GetCurrentRecord()->NAME.size();
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RegisterSort)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortRaw(benchmark::State& state)
{
    SortFixture& fixture = FixtureOf(int(state.range(0)));
    sqlite3* db = nullptr;
    // Opened read-only, as the fixture's own connection has the same file open.
    sqlite3_open_v2(fixture.File().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // A sort direction cannot be bound as a parameter, so there is one statement for each; even
    // passes take the ascending one and odd passes the descending one.
    sqlite3_stmt* select[2] = {nullptr, nullptr};
    sqlite3_prepare_v2(db, "SELECT ID, NAME, TYPE FROM BENCH_PERSONS ORDER BY NAME ASC", -1, &select[0], nullptr);
    sqlite3_prepare_v2(db, "SELECT ID, NAME, TYPE FROM BENCH_PERSONS ORDER BY NAME DESC", -1, &select[1], nullptr);
    int pass = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = select[pass++ % 2];
        int64_t length = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            length += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), sqlite3_column_bytes(stmt, 1)).size();
        // Rewinds the statement for its next turn, two passes later.
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(length);
    }
    sqlite3_finalize(select[0]);
    sqlite3_finalize(select[1]);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortRaw)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
