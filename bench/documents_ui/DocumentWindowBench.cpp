// Opening a stored 200-line invoice in the document window until its grid is
// painted, against reading the same header and lines straight from SQLite.
#include "../documents/InvoiceBenchDatabase.h"
#include "../BenchApplication.h"
#include "../../tests/support/ui/StubManage.h"
#include "documents/DocumentElementClasses.h"
#include "documents/frmDocumentForm.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/ConnectionListener.h"
#include "platform/db/embedded/EmbeddedServer.h"

#include <QApplication>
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

void BM_OpenDocumentWindow(benchmark::State& state)
{
    StoredInvoice stored(int(state.range(0)));
    TCallCounter counter;
    stored.Db.Conn->AddListener(&counter);
    int opens = 0;
    for (auto _ : state) {
        auto object = TEzAggregableObject::Create(stored.Db.Provider.get(), QStringLiteral("CDEInvoice"));
        object->SetObjectID(stored.Id);
        TfrmDocumentForm* window = TfrmDocumentForm::CreateForDocument(nullptr, QStringLiteral("CDEInvoice"), std::move(object));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->grab());
        delete window;
        ++opens;
    }
    stored.Db.Conn->RemoveListener(&counter);
    state.counters["db_calls_per_open"] = opens ? double(counter.Calls) / opens : 0;
}
BENCHMARK(BM_OpenDocumentWindow)->Arg(200)->Unit(benchmark::kMillisecond);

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
