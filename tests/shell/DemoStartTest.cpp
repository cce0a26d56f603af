// The program's whole start on the demo database, in this process: the database and the
// installation key made as scripts/run makes them, the log-in as the demo user with two
// arguments, the main window with the loader's objects, and the shut-down's writes.
#include "ShellFixture.h"

#include "shell/LedgerwickCollectionProvider.h"
#include "shell/StartUp.h"
#include "shell/frmMain.h"

#include "engine/AEDataProvider.h"
#include "engine/AEApplicationSecurity.h"
#include "objmodel/EZDataProvider.h"
#include "objmodel/EzAggregableObject.h"
#include "objmodel/EzAggregableObjectCollection.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MainWindowRegistry.h"
#include "schema/Schema.h"

#include <QMdiArea>
#include <QTimer>

using lw::test::Boxes;
using lw::test::Terminations;

namespace {

// The server name is turned into a folder by FolderOf; the registry gets the name, while the
// checks at the end open the folder directly.
const QString DemoServer = QStringLiteral("demo");
const QString DemoDatabase = QStringLiteral("Ledgerwick");
const QString DemoPassword = QStringLiteral("demo-start-pw");

// What the start had in place when its main window was up.
struct StartSeen {
    bool MainWindow = false;   // shown
    bool LoaderObjects = false;
    QString BranchID;
    QString Employee;
    // The -1 means never counted, as opposed to a collection that was read and found empty.
    int Customers = -1;
};

}  // namespace

TEST(DemoStart, TheDemoUserReachesTheMainWindowAndShutDownStoresTheUserKey)
{
    // scripts/run: "lwdb create --demo", then "lwdb register --program-dir".
    const QString folder = lw::db::embedded::EmbeddedServer::FolderOf(DemoServer);
    lw::schema::CreateDatabase(folder, DemoDatabase, {true, DemoPassword});
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    // The true creates the key if it is missing. The start finds its server, database and user
    // name through these values.
    machine.OpenKey(TManage::InstallKey, true);
    machine.WriteString(QStringLiteral("LW Directory"), QStringLiteral(LW_DATA_DIR));
    machine.WriteString(QStringLiteral("SQL Server Machine Name"), DemoServer);
    machine.WriteString(QStringLiteral("Database Name"), DemoDatabase);
    machine.WriteString(QStringLiteral("User Name"), QString::fromLatin1(lw::schema::DemoLogin));
    // The program directory is one setting for the whole process, so the previous one is kept and
    // put back after the run.
    const QString previousProgramDir = lw::SetProgramDir(lw::registry::ProgramDirFromRegistry());

    // Events run during the log-in too: look until the main window is up, then close it.
    StartSeen seen;
    // RunAccounting returns only when the program has ended, so the test can look inside only from
    // a timer that fires in the program's own event handling.
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&seen, &look] {
        // The cast gives null both when no main window is registered yet and when it is of another
        // type; the tick then returns and the next one looks again.
        auto* main = dynamic_cast<TfrmMain*>(lw::ui::MainWindowRegistry::MainWindow());
        TManage* manage = TManage::Instance();
        if (!main || !manage || !main->isVisible())
            return;
        // Stopped before anything else, so that events run by the checks or the closing cannot
        // start this part a second time.
        look.stop();
        seen.MainWindow = true;
        // The last condition compares pointers: the data provider must use the very same
        // collection provider as the manager, not just have one.
        seen.LoaderObjects = manage->Connection() && manage->Connection()->Connected() && manage->DataProvider()
                             && manage->Gateway() && manage->Security() && manage->BusinessRule()
                             && manage->CollectionProvider() && manage->SharedSettings() && manage->CurrentEmployee()
                             && manage->DataProvider()->CollectionProvider() == manage->CollectionProvider();
        // Without this guard a start that failed halfway would crash here on a null pointer
        // instead of failing the assertion below.
        if (seen.LoaderObjects) {
            seen.BranchID = manage->Gateway()->BranchID();
            seen.Employee = manage->CurrentEmployee()->GetPropertyByName(QStringLiteral("LoginName"))->GetAsString();
            const auto customers = manage->GetCollection(QStringLiteral("collections.Customers"));
            seen.Customers = customers->GetCount();
            // Changes a setting while the program runs, so that the stored value read at the end
            // can be traced to the shut-down.
            manage->Gateway()->SetShowGroup(true);
        }
        // Closing the window is what lets RunAccounting come back to the test.
        main->close();
    });
    look.start();
    // argv needs writable characters, so the arguments live in byte arrays that outlast the call.
    // The count of 3 takes in the program name but not the closing null.
    QByteArray program("Accounting"), login(lw::schema::DemoLogin), password = DemoPassword.toUtf8();
    char* argv[] = {program.data(), login.data(), password.data(), nullptr};
    const int code = RunAccounting(3, argv, [] { return lw::schema::MakeDriver(); });
    look.stop();
    lw::SetProgramDir(previousProgramDir);

    EXPECT_EQ(code, 0);
    // A start that showed a message box or asked for termination fails here even if its exit code
    // was 0.
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_TRUE(Terminations().Calls().empty());
    // The remaining checks mean something only if the window came up and the objects were there,
    // so the test ends here otherwise.
    ASSERT_TRUE(seen.MainWindow);
    ASSERT_TRUE(seen.LoaderObjects);
    EXPECT_EQ(seen.Employee, QString::fromLatin1(lw::schema::DemoLogin));
    EXPECT_GT(seen.Customers, 0);
    // The run must also have removed its manager, or a later start in this process would find it.
    EXPECT_EQ(TManage::Instance(), nullptr);

    // A connection of its own, opened after the program has ended, so it sees what was really
    // stored. It logs in as the same user because HKEY_CURRENT_USER belongs to the login.
    lw::db::Connection check(lw::schema::MakeDriver());
    lw::db::ConnectionParams params;
    params.Server = folder;
    params.Database = DemoDatabase;
    params.UserName = QString::fromLatin1(lw::schema::DemoLogin);
    params.Password = DemoPassword;
    check.Open(params);
    auto stored = [&check](const QString& name) {
        return ShellTest::RegistryValue(check, QStringLiteral("HKEY_CURRENT_USER"), TManage::InstallKey, name);
    };
    EXPECT_EQ(stored(QStringLiteral("BranchID")).ToString(), seen.BranchID);
    EXPECT_TRUE(stored(QStringLiteral("ShowBranchesGroup")).ToBool());
    EXPECT_EQ(stored(QStringLiteral("User Name")).ToString(), QString::fromLatin1(lw::schema::DemoLogin));
}
