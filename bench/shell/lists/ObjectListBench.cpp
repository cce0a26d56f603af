// Opening the customer list page over 100,000 customers: an offscreen navigator opens
// the page and paints its first screen, against SQLite reading the same rows and
// columns into strings. BM_OpenObjectList reports its time as a ratio to
// BM_OpenObjectListRaw, and the heap the open list holds per listed row.
#include "../../BenchApplication.h"
#include "../../BenchDatabase.h"

#include "shell/navigator/ContentNode.h"
#include "shell/navigator/ContentPane.h"
#include "shell/manage/Manage.h"
#include "shell/navigator/Navigator.h"
#include "shell/lists/ObjectListContentHandler.h"
#include "shell/main/frmMain.h"
#include "shell/navigator/frmNavigator.h"
#include "shell/lists/frmObjectListsContent.h"

#include "objmodel/lists/ObjectListProvider.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/registry/Registry.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <stdexcept>

namespace {

// Bytes the heap holds in use now: what is kept alive, whatever the allocator's high-water mark.
double HeapInUse()
{
    // uordblks counts the bytes in use inside the allocator's arenas and hblkhd those in blocks
    // mapped on their own, as large allocations are; neither includes the other. mallinfo2 has
    // size_t fields, where the int fields of mallinfo would wrap on a big heap.
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

const QString Server = QStringLiteral("listbench");
const QString Database = QStringLiteral("Lists");
const QString Password = QStringLiteral("list-bench-secret");
// The acc scheme and the lst ending are the pair the list handler is registered for in the
// fixture.
const QString Url = QStringLiteral("acc://ledgerwick/company/contacts/customers/CDECustomer.lst");

// The demo database with `rows` more customers, logged in, a shown main window and the
// list page's handler.
class ListFixture {
public:
    explicit ListFixture(int rows)
    {
        if (!FConfig.isValid())
            throw std::runtime_error("no temporary folder");
        // Set before the application, the server folder and the registry are first used, so that
        // whatever looks the variable up finds the temporary folder.
        qputenv("LEDGERWICK_CONFIG_DIR", FConfig.path().toUtf8());
        bench::App();
        const QString folder = lw::db::embedded::EmbeddedServer::FolderOf(Server);
        lw::schema::CreateDatabase(folder, Database, {true, Password});
        FFile = QDir(folder).filePath(Database + QStringLiteral(".lwdb"));
        // The rows are committed and the filling connection is closed before the manager logs in,
        // so the log-in already meets the full table.
        FillRows(folder, rows);

        // These entries name the same server, database and user that were just created. They are
        // written before the manager exists, so they are in place when it logs in.
        lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
        machine.OpenKey(TManage::InstallKey, true);
        machine.WriteString(QStringLiteral("SQL Server Machine Name"), Server);
        machine.WriteString(QStringLiteral("Database Name"), Database);
        machine.WriteString(QStringLiteral("User Name"), QString::fromLatin1(lw::schema::DemoLogin));
        lw::SetProgramDir(QStringLiteral(LW_DATA_DIR));

        // The handler and the node classes have to be registered before the first OpenPage, which
        // looks for a list handler behind the page.
        RegisterContentHandler<TObjectListContentHandler>(QStringLiteral("TObjectListContentHandler"), QStringLiteral("acc"),
                                                          QStringLiteral("lst"));
        RegisterContentNodeClasses();
        FManage = std::make_unique<TManage>();
        // The driver factory and the log-in arguments must be set before LogIn is called.
        FManage->SetDriverFactory([] { return lw::schema::MakeDriver(); });
        FManage->SetArguments({QString::fromLatin1(lw::schema::DemoLogin), Password});
        if (!FManage->LogIn())
            throw std::runtime_error("the bench log-in failed");
        FMain = std::make_unique<TfrmMain>(nullptr);
        lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
        FMain->resize(1000, 700);
        FMain->show();
        // Taken last, so that everything the set-up allocated, the main window included, is in the
        // baseline and not charged to the list.
        FHeapBeforeLists = HeapInUse();
    }

    const QString& File() const { return FFile; }
    // The heap in use before any list was opened: the rest is what an open list keeps.
    double HeapBeforeLists() const { return FHeapBeforeLists; }

    // Opens the page afresh and paints its first screen; answers the list.
    TfrmObjectListsContent* OpenAndPaint()
    {
        FToggle = !FToggle;   // the same URL twice is no navigation
        // The first call opens the plain Url, the second the one with the query, the third the
        // plain one again, so every call differs from the one before.
        FManage->OpenPage(FToggle ? Url : Url + QStringLiteral("?needinactive=true"), false);
        // Any step may come up empty: no navigator window, or a current handler of another class,
        // leaves the list null. The caller has to test for that.
        auto* window = qobject_cast<TfrmNavigator*>(FMain->FindMDIChild(QStringLiteral("frmNavigator")));
        auto* handler = window ? dynamic_cast<TObjectListContentHandler*>(
                                     window->Navigator()->ContentPane()->CurrentHandler())
                               : nullptr;
        TfrmObjectListsContent* list = handler ? handler->Window() : nullptr;
        // repaint() paints before it returns. update() would only queue the painting for an event
        // loop that is not running here, and the time would miss it.
        if (list)
            list->lvList->viewport()->repaint();
        return list;
    }

private:
    void FillRows(const QString& folder, int rows)
    {
        lw::db::Connection connection(lw::schema::MakeDriver());
        connection.Open(bench::DemoLoginParams(folder, Database, Password));
        connection.BeginTrans();
        lw::db::Command c(connection);
        // For 100,000 rows the ids run from 100001 to 200000, which leaves the low numbers to the
        // customers the demo database brings along. STATUS is 1 because the raw reader keeps only
        // such rows.
        c.SetCommandText(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1)"
                                        " INSERT INTO V_CUSTOMERS (ID, COMPANY_ID, CODE, NAME, STATUS)"
                                        " SELECT 100000 + x, 1, 'B' || x, 'Bench customer ' || x, 1 FROM n")
                             .arg(rows));
        c.Execute();
        connection.CommitTrans();
    }

    QTemporaryDir FConfig;
    QString FFile;
    std::unique_ptr<TManage> FManage;
    std::unique_ptr<TfrmMain> FMain;
    bool FToggle = false;
    double FHeapBeforeLists = 0;
};

ListFixture& FixtureOf(int rows)
{
    // The initializer runs on the first call only, so `rows` counts just then: a later call with
    // another number would get the first fixture back. A new size therefore needs a fixture of its
    // own.
    static ListFixture* fixture = new ListFixture(rows);   // every registered size is 100,000; kept to the end
    return *fixture;
}

// Written by the raw benchmark and read by the page benchmark. It stays 0 when the raw one has not
// run, for example when a filter leaves it out.
double RawSecondsPerIteration = 0;

void BM_OpenObjectListRaw(benchmark::State& state)
{
    ListFixture& fixture = FixtureOf(int(state.range(0)));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fixture.File().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the bench database");
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT NAME, CODE, STATUS FROM V_CUSTOMERS ORDER BY ID", -1, &rows, nullptr);
    // A clock beside the library's own, because the ratio needs the seconds here in the code. The
    // fixture and the prepared statement are ready before it starts.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Made anew in each iteration, so that allocating and freeing the strings is part of the
        // cost.
        QStringList cells;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            // Rows of another status are dropped here and not in the SQL, so SQLite still steps
            // over them within the measured time.
            if (sqlite3_column_int(rows, 2) != 1)
                continue;
            // Columns 0 and 1 are NAME and CODE. Passing the byte count spares a search for the
            // terminating zero.
            for (int i = 0; i < 2; ++i)
                cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, i)),
                                           sqlite3_column_bytes(rows, i));
        }
        sqlite3_reset(rows);
        benchmark::DoNotOptimize(cells);
    }
    // The library may call this function several times with growing iteration counts. Each call
    // overwrites the value, so the last run's average remains.
    RawSecondsPerIteration =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    sqlite3_finalize(rows);
    sqlite3_close(db);
}
BENCHMARK(BM_OpenObjectListRaw)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenObjectList(benchmark::State& state)
{
    ListFixture& fixture = FixtureOf(int(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        TfrmObjectListsContent* list = fixture.OpenAndPaint();
        // The demo database may hold customers of its own, so the list can be longer than the rows
        // added; only a shorter one is an error. The null test has to come first.
        if (!list || list->Provider()->ItemCount() < state.range(0)) {
            state.SkipWithError("the list did not open with every customer");
            break;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Without a raw time there is nothing to divide by, and the counter is left out. An average of
    // 0.6 s against a raw 0.2 s gives 3.
    if (RawSecondsPerIteration > 0)
        state.counters["ratio_to_raw"] = seconds / double(state.iterations()) / RawSecondsPerIteration;
    // The page, its window and the customers' records it keeps, per customer listed.
    state.counters["bytes_per_row"] = (HeapInUse() - fixture.HeapBeforeLists()) / double(state.range(0));
}
// Registered after the raw benchmark because they run in order of registration, and the ratio
// needs the raw time first.
BENCHMARK(BM_OpenObjectList)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
