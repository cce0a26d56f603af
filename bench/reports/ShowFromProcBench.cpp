// A report factory's preview of a one-source definition on the embedded database
// (the procedure through the object-model provider, bind, ReadRecords of a layout
// that reads every column) against the same SELECT on the same file prepared and
// stepped with the SQLite C API. Both run in the same program; the target is within 5x.
#include "controls/manager/ObserverList.h"
#include "objmodel/core/EZDataProvider.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedDriver.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/db/ProcContext.h"
#include "reports/builders/EzRDCReportFactory.h"
#include "schema/reports/ReportDefinitions.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using lw::db::embedded::EmbeddedServer;

// Both benchmarks run this one text, the report through the procedure registered below and the raw
// reader directly, so they read the same rows in the same order. ID is the table's integer primary
// key, so SQLite can walk the table in this order without a sort.
const char* const Select = "SELECT ID, NAME, CITY, AMOUNT, OPENED FROM BENCH_ROWS ORDER BY ID";

// The table lists all five columns of Select although the detail prints only NAME, so a column
// added to Select has to be added here to be part of the comparison.
const char* const Layout = R"XML(<report format="ledgerwick-report" version="1" title="Bench">
  <page size="Letter" margin="36"/>
  <tables><table number="1"><column name="ID"/><column name="NAME"/><column name="CITY"/><column name="AMOUNT"/><column name="OPENED"/></table></tables>
  <detail height="12"><text x="0" y="0" width="300" height="12">{NAME}</text></detail>
</report>)XML";

// A database file with 10,000 rows, the procedure answering them and the definition,
// and the layout in a program folder of its own.
struct BenchDatabase {
    // Declared first and so destroyed last: the provider goes, then the connection it was made on,
    // and only then the folder holding the database file.
    QTemporaryDir Dir;
    QString Server;
    std::unique_ptr<lw::db::Connection> Connection;
    std::unique_ptr<TEZDataProvider> Provider;

    explicit BenchDatabase(int rows)
    {
        // Qt picks its platform plugin when the application object is constructed, so the variable
        // has to be set before that. A value already in the environment wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps references to argc and argv for its whole life, hence statics and
        // not locals.
        static int argc = 1;
        static char name[] = "reports_bench";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);

        lw::SetProgramDir(Dir.path());
        QDir(Dir.path()).mkpath(QStringLiteral("Reports"));
        // The file carries the report name, bench_rows, that the definition below is stored under
        // and LoadDefinition asks for.
        QFile layout(Dir.filePath(QStringLiteral("Reports/bench_rows.rpt")));
        layout.open(QIODevice::WriteOnly);
        layout.write(Layout);
        // Closing flushes the buffered text, so the layout is complete on disk before a report
        // opens it.
        layout.close();

        Server = Dir.filePath(QStringLiteral("server"));
        EmbeddedServer::CreateServer(Server);
        EmbeddedServer::CreateDatabase(Server, QStringLiteral("Bench"));
        auto catalog = std::make_shared<lw::db::ProcCatalog>();
        lw::schema::RegisterEmbeddedProcedures(*catalog);
        // The name must equal the source named in the report definition below. The procedure takes
        // no parameters.
        catalog->Register(QStringLiteral("rpt_bench_rows"), {},
                          [](lw::db::ProcContext& ctx) { ctx.Select(QString::fromLatin1(Select)); });
        auto driver = std::make_shared<lw::db::embedded::EmbeddedDriver>(catalog);
        driver->SetTrustedOwner(true);
        Connection = std::make_unique<lw::db::Connection>(driver);
        lw::db::ConnectionParams params;
        params.Server = Server;
        params.Database = QStringLiteral("Bench");
        params.UserName = QString::fromLatin1(lw::schema::DemoLogin);
        Connection->Open(params);
        // One transaction spans the tables, the rows and the definition; otherwise SQLite would
        // commit each of the 10,000 inserts on its own.
        Connection->BeginTrans();
        lw::schema::CreateTables(*Connection);
        lw::db::Command command(*Connection);
        command.SetCommandText(QStringLiteral("CREATE TABLE BENCH_ROWS (ID INTEGER PRIMARY KEY, NAME VARCHAR(60), CITY VARCHAR(40),"
                                              " AMOUNT MONEY, OPENED DATETIME)"));
        command.Execute();
        // The text is set once and only the values change per row. Params 0 to 4 follow the order
        // of the names in the text.
        command.SetCommandText(QStringLiteral("INSERT INTO BENCH_ROWS (ID, NAME, CITY, AMOUNT, OPENED) VALUES (:Id, :Name, :City, :Amount, :Opened)"));
        for (int i = 1; i <= rows; ++i) {
            command.Params(0).Value = i;
            command.Params(1).Value = QStringLiteral("Customer number %1").arg(i);
            // There are 97 different cities, City 0 to City 96: row 96 gets City 96 and row 97
            // gets City 0.
            command.Params(2).Value = QStringLiteral("City %1").arg(i % 97);
            // The LL suffix makes the product 64-bit; as an int it would overflow from row 173,956
            // on.
            command.Params(3).Value = Variant(Currency::FromRaw(i * 12345LL));
            command.Params(4).Value = Variant::FromDate(45000 + i % 365);
            command.Execute();
        }
        lw::schema::InsertReportDefinitions(*Connection, {{"Bench", "bench_rows", "Bench rows", {}, {{"rpt_bench_rows", {}, {}}}}});
        Connection->CommitTrans();
        Provider = std::make_unique<TEZDataProvider>(*Connection);
        Provider->LoadMetadata();
    }

    QString File() const { return EmbeddedServer::DatabaseFile(Server, QStringLiteral("Bench")); }
};

BenchDatabase& Database()
{
    // Built on the first call, which both benchmarks make before their timed loops. The 10000 must
    // agree with the Arg of both registrations, because items are counted from that argument and
    // not from the table.
    static BenchDatabase database(10000);
    return database;
}

void Send(IObserver& target, int32_t code)
{
    target.Update(MakeReportMessage(code));
}

void BM_ShowFromProc(benchmark::State& state)
{
    BenchDatabase& db = Database();
    auto factory = std::make_shared<TEzRDCReportFactory>(nullptr, db.Provider.get());
    factory->LoadDefinition(QStringLiteral("Bench"), QStringLiteral("bench_rows"));
    factory->SetApplication(TRDCReportFactory::CreateApplication());
    factory->SetReportFolder(lw::report::ReportFolder());
    // The definition, the application and the report folder are set before the layout is opened,
    // all of it untimed. On failure the run is reported as skipped and the loop is never entered.
    if (!factory->OpenReport()) {
        state.SkipWithError("the layout did not open");
        return;
    }
    for (auto _ : state) {
        // Both messages belong to one iteration, so the handling of each is in the measured time.
        Send(*factory, rmPreviewReport);
        Send(*factory, rmDownloadFinished);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShowFromProc)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadRaw(benchmark::State& state)
{
    BenchDatabase& db = Database();
    sqlite3* raw = nullptr;
    // The temporary byte array lives until the end of the full expression, so the path pointer
    // stays valid throughout the call.
    sqlite3_open_v2(db.File().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(raw, Select, -1, &select, nullptr);
    for (auto _ : state) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(select); ++c) {
                // Each value is fetched in the type it is stored as, which spares SQLite a
                // conversion. NULLs and blobs are passed over, and DoNotOptimize keeps the
                // compiler from dropping the unused reads.
                switch (sqlite3_column_type(select, c)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(select, c)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(select, c)); break;
                case SQLITE_TEXT: benchmark::DoNotOptimize(sqlite3_column_text(select, c)); break;
                default: break;
                }
            }
        }
        // Rewinds the statement so that the next iteration starts at the first row again without
        // preparing it anew.
        sqlite3_reset(select);
    }
    // The statement must go first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(select);
    sqlite3_close(raw);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadRaw)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
