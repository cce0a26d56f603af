// The real program closed by an outside program's "close".
#include "ShellFixture.h"

#include "shell/manage/Manage.h"
#include "shell/start/IPCMessage.h"

#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/net/IpcTestSender.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The same name is given to lwdb as its server and later turned into a folder for the checking
// connection, so both reach the same database.
const QString Server = QStringLiteral("ipc-close");
const QString Password = QStringLiteral("ipc-close-pw");

// lwdb with the test's configuration folder; false with its output on failure.
bool Lwdb(const QStringList& args, const QProcessEnvironment& env)
{
    QProcess lwdb;
    lwdb.setProcessEnvironment(env);
    // The options for server, database and user come first, and the caller's subcommand with its
    // own options is appended.
    lwdb.start(QStringLiteral(LWDB_PATH), QStringList{QStringLiteral("-S"), Server, QStringLiteral("-d"),
                                                      QStringLiteral("Ledgerwick"), QStringLiteral("-U"),
                                                      QString::fromLatin1(lw::schema::DemoLogin)}
                                              + args);
    // The wait also returns false when the tool could not be started, so that case is reported as
    // well. The limit is two minutes.
    if (!lwdb.waitForFinished(120000) || lwdb.exitCode() != 0) {
        // Records the failure without leaving the function; the caller's ASSERT_TRUE on the result
        // ends the test.
        ADD_FAILURE() << lwdb.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

}  // namespace

TEST(InstanceProcess, CloseEndsTheProgramWithZeroAndStoresTheUserKeyButNotThePlacement)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LEDGERWICK_DEMO_PASSWORD"), Password);
    ASSERT_TRUE(Lwdb({QStringLiteral("create"), QStringLiteral("--demo")}, env));
    ASSERT_TRUE(Lwdb({QStringLiteral("register"), QStringLiteral("--program-dir"), QStringLiteral(LW_DATA_DIR)}, env));
    // lwdb needs the variable to create the demo login. The program must not see it, and gets the
    // password only as an argument.
    env.remove(QStringLiteral("LEDGERWICK_DEMO_PASSWORD"));

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ACCOUNTING_PATH), {QString::fromLatin1(lw::schema::DemoLogin), Password});
    ASSERT_TRUE(program.waitForStarted());
    // The program inherits this process's environment, so both resolve the runtime folder to the
    // same place.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The pid in the pattern keeps sockets of other running instances out of the match.
    const QString pattern = QStringLiteral("Ledgerwick.%1.*").arg(program.processId());
    QStringList sockets;
    // Up to 600 rounds of 100 ms, so the start has about a minute to bring up its socket.
    for (int i = 0; i < 600 && sockets.isEmpty() && program.state() == QProcess::Running; ++i) {
        QThread::msleep(100);
        sockets = QDir(runtime).entryList({pattern}, QDir::System);
    }
    ASSERT_EQ(sockets.size(), 1) << program.readAllStandardError().toStdString();

    TIPCMessage close;
    close.Sender = QStringLiteral("Test");
    close.Name = QStringLiteral("close");
    // The answer "1" has to arrive before the program goes down, so closing must not cut off the
    // reply.
    EXPECT_EQ(lw::test::IpcTestSender::Send(runtime + QLatin1Char('/') + sockets.first(), close.ToXml()), QByteArray("1"));
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    // Opened only after the program has ended, so it reads what the closing program left in the
    // database.
    lw::db::Connection check(lw::schema::MakeDriver());
    lw::db::ConnectionParams params;
    params.Server = lw::db::embedded::EmbeddedServer::FolderOf(Server);
    params.Database = QStringLiteral("Ledgerwick");
    params.UserName = QString::fromLatin1(lw::schema::DemoLogin);
    params.Password = Password;
    check.Open(params);
    const auto stored = [&check](const QString& key, const QString& name) {
        return ShellTest::RegistryValue(check, QStringLiteral("HKEY_CURRENT_USER"), key, name);
    };
    EXPECT_FALSE(stored(TManage::InstallKey, QStringLiteral("BranchID")).IsEmptyOrNull());
    EXPECT_FALSE(stored(TManage::InstallKey, QStringLiteral("ShowBranchesGroup")).IsEmptyOrNull());
    EXPECT_EQ(stored(TManage::InstallKey, QStringLiteral("User Name")).ToString(), QString::fromLatin1(lw::schema::DemoLogin));
    // A close that comes over the channel must leave no trace of the window's position, so each of
    // these values has to be missing, not merely unchanged.
    for (const char* value : {"State", "Left", "Top", "Width", "Height"})
        EXPECT_TRUE(stored(TManage::WindowsKey + QStringLiteral("frmMain"), QString::fromLatin1(value)).IsEmptyOrNull()) << value;
}
