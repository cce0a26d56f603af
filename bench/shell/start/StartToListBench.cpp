// From an opened application to the painted customer list: the log-in, the balance test,
// the main window and the list page opened and painted, over the demo with N more
// customers of E posted entries each (two journal lines an entry), against the same
// customers read with SQLite and painted in a plain table view of the same size.
// BM_StartToList reports its time as a ratio to the BM_StartToListRaw run just before it;
// the same N with 10 and 100 entries shows what the size of the journal costs.
#include "../../BenchApplication.h"
#include "../../BenchDatabase.h"
#include "../../CheapLogin.h"
#include "../../RawTable.h"

#include "shell/lists/ObjectListContentHandler.h"
#include "shell/lists/frmObjectListsContent.h"
#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/Navigator.h"
#include "shell/navigator/frmNavigator.h"
#include "shell/start/StartUp.h"

#include "objmodel/lists/ObjectListProvider.h"
#include "platform/core/DateTime.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/registry/Registry.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "schema/tables/Schema.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

const QString Server = QStringLiteral("startbench");
const QString Password = QStringLiteral("start-bench-secret");
const QString Url = QStringLiteral("acc://ledgerwick/company/contacts/customers/CDECustomer.lst");

// The demo with `customers` more customers, each with `entries` posted charges of two
// lines, installed as the program's database; its admin logs in with a cheap hash.
class StartDatabase {
public:
    StartDatabase(int customers, int entries)
    {
        if (!FConfig.isValid())
            throw std::runtime_error("no temporary folder");
        qputenv("LEDGERWICK_CONFIG_DIR", FConfig.path().toUtf8());
        bench::App();
        const QString folder = lw::db::embedded::EmbeddedServer::FolderOf(Server);
        const QString name = QStringLiteral("Start");
        lw::schema::CreateDatabase(folder, name, {true, Password});
        FFile = QDir(folder).filePath(name + QStringLiteral(".lwdb"));
        Fill(customers, entries);
        bench::WriteCheapLogin(folder, QString::fromLatin1(lw::schema::DemoLogin), Password);

        lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
        machine.OpenKey(TManage::InstallKey, true);
        machine.WriteString(QStringLiteral("SQL Server Machine Name"), Server);
        machine.WriteString(QStringLiteral("Database Name"), name);
        machine.WriteString(QStringLiteral("User Name"), QString::fromLatin1(lw::schema::DemoLogin));
        lw::SetProgramDir(QStringLiteral(LW_DATA_DIR));
        static const bool registered = (RegisterSubsystems(), true);
        (void)registered;
    }

    const QString& File() const { return FFile; }
    int64_t JournalLines() const { return FLines; }

private:
    void Fill(int customers, int entries)
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(FFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the bench database");
        const QString sql = QStringLiteral(
            "BEGIN;"
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1)"
            " INSERT INTO V_CUSTOMERS (ID, COMPANY_ID, CODE, NAME, STATUS)"
            " SELECT 100000 + x, 1, 'B' || x, 'Bench customer ' || x, 1 FROM n;"
            "CREATE TEMP TABLE FIRST_ENTRY AS SELECT COALESCE(MAX(ID), 0) AS ID FROM AE_GJ_HEADERS;"
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1),"
            " k(y) AS (SELECT 0 UNION ALL SELECT y + 1 FROM k WHERE y + 1 < %2)"
            " INSERT INTO AE_GJ_HEADERS (ID, BRANCH_ID, ENTRY_DATE, POSTED_DATE, DESCRIPTION, OPERATION_TYPE, SUBACCOUNT_ID,"
            " SUBACCOUNT_TYPE, STATUS) SELECT (SELECT ID FROM FIRST_ENTRY) + (x - 1) * %2 + y + 1, 1, %3 - y, %3 - y, 'Bench charge', 'JR',"
            " 100000 + x, 'C', 1 FROM n, k;"
            "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, SUBACCOUNT_ID, SUBACCOUNT_TYPE)"
            " SELECT ID, (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1200'), 100000 + ID % 997 * 100, SUBACCOUNT_ID, 'C'"
            " FROM AE_GJ_HEADERS WHERE ID > (SELECT ID FROM FIRST_ENTRY);"
            "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT)"
            " SELECT ID, (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '4000'), 100000 + ID % 997 * 100"
            " FROM AE_GJ_HEADERS WHERE ID > (SELECT ID FROM FIRST_ENTRY);"
            "DROP TABLE FIRST_ENTRY;"
            "COMMIT;")
                                .arg(customers)
                                .arg(entries)
                                .arg(int(lw::Today()));
        bench::Exec(db, sql.toUtf8().constData());
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM AE_GJ_LINES", -1, &count, nullptr);
        if (sqlite3_step(count) == SQLITE_ROW)
            FLines = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
        sqlite3_close(db);
    }

    QTemporaryDir FConfig;
    QString FFile;
    int64_t FLines = 0;
};

// One database at a time: each size is timed raw, then through the program, before the next.
StartDatabase& DatabaseOf(const benchmark::State& state)
{
    static std::pair<int64_t, int64_t> size;
    static std::unique_ptr<StartDatabase> database;
    const std::pair<int64_t, int64_t> wanted{state.range(0), state.range(1)};
    if (!database || size != wanted) {
        database.reset();
        database = std::make_unique<StartDatabase>(int(wanted.first), int(wanted.second));
        size = wanted;
    }
    return *database;
}

double RawSecondsPerIteration = 0;

struct TRawCustomer {
    QString Name, Code;
};

QVariant CustomerCell(const TRawCustomer& row, int column)
{
    return column == 0 ? row.Name : row.Code;
}

void BM_StartToListRaw(benchmark::State& state)
{
    StartDatabase& database = DatabaseOf(state);
    double seconds = 0;
    size_t shown = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        sqlite3* db = nullptr;
        sqlite3_open_v2(database.File().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        // The list stands in the order it is read, by key: no sort by name.
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT NAME, CODE FROM V_CUSTOMERS WHERE ACTIVE = 1 AND COALESCE(STATUS, 1) <> 0 ORDER BY ID",
                           -1, &select, nullptr);
        std::vector<TRawCustomer> rows;
        rows.reserve(size_t(state.range(0)));
        while (sqlite3_step(select) == SQLITE_ROW)
            rows.push_back({bench::ColumnText(select, 0), bench::ColumnText(select, 1)});
        sqlite3_finalize(select);
        shown = rows.size();
        auto table = std::make_unique<bench::RawTableView<TRawCustomer>>(2, CustomerCell);
        table->Show(std::move(rows));
        const double elapsed = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        table.reset();
        sqlite3_close(db);
    }
    if (shown < size_t(state.range(0)))
        state.SkipWithError("not every customer was read");
    RawSecondsPerIteration = seconds / double(state.iterations());
    state.counters["journal_lines"] = double(database.JournalLines());
}

// The customer list page the navigator of the main window shows.
TfrmObjectListsContent* ShownList(TfrmMain& main)
{
    auto* navigator = qobject_cast<TfrmNavigator*>(main.FindMDIChild(QStringLiteral("frmNavigator")));
    auto* handler =
        navigator ? dynamic_cast<TObjectListContentHandler*>(navigator->Navigator()->ContentPane()->CurrentHandler()) : nullptr;
    return handler ? handler->Window() : nullptr;
}

// Starts the program on the installed database until the customer list is painted;
// answers the seconds it took, or a negative number when the start fell short.
double StartToList(int64_t customers)
{
    QElapsedTimer timer;
    timer.start();
    auto manage = std::make_unique<TManage>();
    manage->SetDriverFactory([] { return lw::schema::MakeDriver(); });
    manage->SetArguments({QString::fromLatin1(lw::schema::DemoLogin), Password});
    if (!manage->LogIn())
        return -1;
    manage->RunSelfTest();
    auto main = std::make_unique<TfrmMain>(manage.get());
    lw::ui::MainWindowRegistry::SetMainWindow(main.get());
    manage->CreateReportManagers();
    bench::ShowAtBenchSize(*main);
    manage->OpenPage(Url, false);
    TfrmObjectListsContent* list = ShownList(*main);
    benchmark::DoNotOptimize(main->grab());
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const bool complete = list && list->Provider()->ItemCount() >= customers;
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    manage.reset();
    return complete ? seconds : -1;
}

void BM_StartToList(benchmark::State& state)
{
    StartDatabase& database = DatabaseOf(state);
    // A first start untimed: the raw side's first read warmed the same caches.
    if (StartToList(state.range(0)) < 0) {
        state.SkipWithError("the list did not open with every customer");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const double elapsed = StartToList(state.range(0));
        if (elapsed < 0) {
            state.SkipWithError("the list did not open with every customer");
            return;
        }
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    if (RawSecondsPerIteration > 0)
        state.counters["ratio_to_raw"] = seconds / double(state.iterations()) / RawSecondsPerIteration;
    state.counters["journal_lines"] = double(database.JournalLines());
}

// Each size raw, then through the program, so the ratio compares runs on the same database.
void Register(int64_t customers, int64_t entries)
{
    for (const auto& [name, bench] : {std::pair{"BM_StartToListRaw", &BM_StartToListRaw}, std::pair{"BM_StartToList", &BM_StartToList}})
        benchmark::RegisterBenchmark(name, bench)
            ->Args({customers, entries})
            ->ArgNames({"", "entries"})
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

const bool Registered = (Register(10000, 10), Register(10000, 100), Register(100000, 10), true);

}  // namespace
