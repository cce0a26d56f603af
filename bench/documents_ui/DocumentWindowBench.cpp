// Opening a stored 200-line invoice in the document window until its grid is
// painted, against reading the same header and lines straight from SQLite.
#include "../documents/InvoiceBenchDatabase.h"
#include "../BenchApplication.h"
#include "../../tests/support/ui/StubManage.h"
#include "documents/elements/DocumentElementClasses.h"
#include "documents/window/frmDocumentForm.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/ConnectionListener.h"
#include "platform/db/embedded/EmbeddedServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The manager as far as the window asks it: the providers, no number, no saved state.
class TBenchManage : public lw::test::StubManage {
public:
    explicit TBenchManage(bench::Database& db) : FDb(db) {}
    TEZDataProvider* DataProvider() const override { return FDb.Provider.get(); }
    TCollectionProvider* CollectionProvider() const override { return FDb.Collections.get(); }

private:
    bench::Database& FDb;
};

class TCallCounter : public lw::db::ConnectionListener {
public:
    void ExecuteComplete(const lw::db::TraceEntry&, const lw::db::DatabaseError*) override { ++Calls; }
    int Calls = 0;
};

// A stored invoice of n lines in a database file, the window's manager and the data files.
struct StoredInvoice {
    QTemporaryDir Dir;
    bench::Database Db{Dir.path() + QStringLiteral("/server")};
    TBenchManage Manage{Db};
    Variant Id;

    explicit StoredInvoice(int lines)
    {
        bench::App();
        RegisterDocumentElementClasses();
        lw::SetProgramDir(QStringLiteral(LW_DATA_DIR));
        QFile definitions(QStringLiteral(LW_DATA_DIR "/ListDefinition.xml"));
        definitions.open(QIODevice::ReadOnly);
        Db.Provider->LoadRepresentations(QString::fromUtf8(definitions.readAll()));
        Id = Db.Invoice(lines);
        SetManage(&Manage);
    }
    ~StoredInvoice() { SetManage(nullptr); }
    QString File() const
    {
        return lw::db::embedded::EmbeddedServer::DatabaseFile(Dir.path() + QStringLiteral("/server"), QStringLiteral("Bench"));
    }
};

// Opens the window on what make() gives until its first painted grid, and closes it;
// reports the database calls and the milliseconds of each step per open.
template <class Make>
void OpenWindows(benchmark::State& state, StoredInvoice& stored, const Make& make)
{
    TCallCounter counter;
    stored.Db.Conn->AddListener(&counter);
    int opens = 0;
    qint64 create = 0, paint = 0, close = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        TfrmDocumentForm* window = TfrmDocumentForm::CreateForDocument(nullptr, QStringLiteral("CDEInvoice"), make());
        create += clock.nsecsElapsed();
        clock.start();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->grab());
        paint += clock.nsecsElapsed();
        clock.start();
        delete window;
        close += clock.nsecsElapsed();
        ++opens;
    }
    stored.Db.Conn->RemoveListener(&counter);
    const double n = opens ? opens : 1;
    state.counters["db_calls_per_open"] = counter.Calls / n;
    state.counters["create_ms"] = create / n / 1e6;
    state.counters["paint_ms"] = paint / n / 1e6;
    state.counters["close_ms"] = close / n / 1e6;
}

void BM_OpenDocumentWindow(benchmark::State& state)
{
    StoredInvoice stored(int(state.range(0)));
    OpenWindows(state, stored, [&stored] {
        auto object = TEzAggregableObject::Create(stored.Db.Provider.get(), QStringLiteral("CDEInvoice"));
        object->SetObjectID(stored.Id);
        return object;
    });
}
// /0: the same window, template and widgets over a stored invoice without lines.
BENCHMARK(BM_OpenDocumentWindow)->Arg(200)->Arg(0)->Unit(benchmark::kMillisecond);

// The floor: the same window, template and widgets over a new invoice, with nothing
// stored to read and no lines to show.
void BM_OpenNewDocumentWindow(benchmark::State& state)
{
    StoredInvoice stored(0);
    OpenWindows(state, stored, [] { return std::unique_ptr<TEzAggregableObject>(); });
}
BENCHMARK(BM_OpenNewDocumentWindow)->Unit(benchmark::kMillisecond);

void BM_ReadDocumentRaw(benchmark::State& state)
{
    StoredInvoice stored(int(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(stored.File().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const char* headerSql = "SELECT i.*, d.* FROM DE_INVOICES i JOIN DE_DOCUMENTS d ON d.ID = i.DOCUMENT_ID WHERE i.ID = ?";
    const char* linesSql = "SELECT * FROM DE_INVOICE_LINES WHERE INVOICE_ID = ? ORDER BY ID";
    int64_t sum = 0;
    for (auto _ : state) {
        for (const char* sql : {headerSql, linesSql}) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
            sqlite3_bind_int64(statement, 1, stored.Id.ToInt64());
            while (sqlite3_step(statement) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(statement); ++c)
                    sum += sqlite3_column_int64(statement, c);
            sqlite3_finalize(statement);
        }
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_close(db);
}
BENCHMARK(BM_ReadDocumentRaw)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
