/*
 * Brings the real manager up on a private copy of the demo database and takes it down again, for
 * two fixtures. Both make the copy first, then the owner's connection, then log in and set up a
 * main window; the way down runs in reverse, because the later pieces lean on the earlier ones.
 * DemoCopyTest borrows its manager from the test, while DemoSessionTest owns one.
 */
#include "support/shell/DemoSession.h"

#include "shell/navigator/ContentHandler.h"

#include "shell/start/StartUp.h"

#include "platform/core/ScreenServices.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/db/TestDatabase.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMainWindow>

namespace lw::test {

void LogIn(TManage& manage, DriverFactory driver, const QString& login, const QString& password)
{
    manage.SetDriverFactory(std::move(driver));
    manage.SetArguments({login.isEmpty() ? QString::fromLatin1(schema::DemoLogin) : login, password});
    // A failed assertion only leaves this function, so the fixtures wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(manage.LogIn());
}

std::unique_ptr<TfrmMain> ShowMainWindow(TManage& manage, QSize size)
{
    auto main = std::make_unique<TfrmMain>(&manage);
    ui::MainWindowRegistry::SetMainWindow(main.get());
    manage.CreateReportManagers();
    main->resize(size);
    main->show();
    return main;
}

std::unique_ptr<QWidget> StandInMainWindow(QStringList& errors)
{
    auto main = std::make_unique<QMainWindow>();
    ui::MainWindowRegistry::SetMainWindow(main.get());
    // The handler keeps a reference, so the list must outlive it.
    ui::Application::SetExceptionHandler([&errors](const std::exception& e) { errors << ExceptionMessage(e); });
    return main;
}

std::shared_ptr<db::ProcCatalog> WatchedCatalog(const QVector<const char*>& watched, const ProcWatch& watch)
{
    std::shared_ptr<db::ProcCatalog> catalog = SchemaProcedures();
    for (const char* name : watched) {
        // Copied, since the name is registered anew on the next line while the lambda still needs
        // the real procedure. Each name must be one the schema's catalog holds.
        const db::ProcDef real = *catalog->Find(QString::fromLatin1(name));
        catalog->Register(real.Name, real.Params, [real, watch](db::ProcContext& ctx) { watch(real, ctx); });
    }
    return catalog;
}

void Settle()
{
    // Handling one event may post another; each round picks up what the last one left.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, 0);
    }
}

void DemoCopyTest::OpenDemoCopy(DemoCopies& copies, std::shared_ptr<const db::ProcCatalog> catalog)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    FCopy = std::make_unique<DemoCopy>(copies, copies.NextName(), TManage::InstallKey);
    FOwner = FCopy->ConnectOwner(std::move(catalog));
    SetProgramDir(QStringLiteral(LW_DATA_DIR));
    RegisterSubsystems();
}

int64_t DemoCopyTest::Exec(const QString& sql, const QVector<Variant>& values)
{
    // Qualified, as plain Exec would find this method instead.
    return test::Exec(*FOwner, sql, values);
}

Variant DemoCopyTest::Scalar(const QString& sql, const QVector<Variant>& values)
{
    return test::Scalar(*FOwner, sql, values);
}

int DemoCopyTest::Person(const char* code)
{
    return Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :C"), {QString::fromLatin1(code)}).ToInt();
}

void DemoCopyTest::StartUnderStandIn(TManage& manage, DriverFactory driver, const QString& login, const QString& password)
{
    // Borrowed, not owned: the manager must live until EndSession.
    FSession = &manage;
    ASSERT_NO_FATAL_FAILURE(LogIn(manage, std::move(driver), login, password));
    FMain = StandInMainWindow(FErrors);
}

void DemoCopyTest::EndSession(const std::function<void()>& releaseManage)
{
    // Unregistered first, so the registry is not left pointing at a destroyed window.
    ui::MainWindowRegistry::SetMainWindow(nullptr);
    FMain.reset();
    releaseManage();
    FSession = nullptr;
    FOwner.reset();
    FCopy.reset();
}

TAEDataProvider& DemoCopyTest::Gateway()
{
    // Valid only between StartUnderStandIn and EndSession; outside them FSession is null.
    return *FSession->Gateway();
}

void DemoSessionTest::SetUp()
{
    // Numbered across the process's fixtures: they may share a server.
    static int counter = 0;
    // The first fixture's copy is the prefix followed by 1, the next one's by 2.
    FCopy = std::make_unique<DemoCopy>(FCopies, FCopies.Prefix + QString::number(++counter), TManage::InstallKey);
    FOwner = FCopy->ConnectOwner();
    PrepareDatabase();
    FPreviousProgramDir = SetProgramDir(QStringLiteral(LW_DATA_DIR));
    RegisterSubsystems();
    FManage = std::make_unique<TManage>();
    // On a failed log-in SetUp ends here with FMain null; TearDown still runs, and resetting an
    // empty pointer does nothing.
    ASSERT_NO_FATAL_FAILURE(LogIn(*FManage, [] { return ProgramDriver(); }, QString(), FCopies.LoginPassword()));
    FMain = ShowMainWindow(*FManage, QSize(1100, 800));
}

void DemoSessionTest::TearDown()
{
    ui::MainWindowRegistry::SetMainWindow(nullptr);
    FMain.reset();
    // Widgets handed to deleteLater go while the manager still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainWindowClosed();
    FManage.reset();
    ClearContentHandlers();
    FOwner.reset();
    FCopy.reset();
    SetProgramDir(FPreviousProgramDir);
}

}  // namespace lw::test
