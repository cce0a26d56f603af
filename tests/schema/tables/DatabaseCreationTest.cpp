// Creating a database is all or nothing, even when the process dies on the way: what
// is left is either nothing (and the next creation succeeds) or a database the demo
// login opens.
#include "schema/embedded/EmbeddedSchema.h"

#include "platform/db/Command.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/embedded/EmbeddedServer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace lw::schema {
namespace {

using db::embedded::EmbeddedServer;

// Breaks off the creation of a database at different moments and checks what remains in the
// folder. One test ends a child process from the creation's step callback, another kills the lwdb
// program while it writes; both then rely on ExpectNothingOrUsable, which opens what is there or
// creates the database again. The other two look at folder permissions and at statements that
// would attach or detach a database. Creation and login must use the same password, so both take
// the constant below.
constexpr const char* Password = "creation-test-secret";

class DatabaseCreationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // Only the temporary folder exists at this point; config/servers/local is left for the
        // creation to make.
        FFolder = FDir.path() + QStringLiteral("/config/servers/local");
    }

    std::unique_ptr<db::Connection> Connect()
    {
        auto connection = std::make_unique<db::Connection>(MakeDriver());
        db::ConnectionParams params;
        params.Server = FFolder;
        params.Database = QStringLiteral("Demo");
        params.UserName = QString::fromLatin1(DemoLogin);
        params.Password = QString::fromLatin1(Password);
        connection->Open(params);
        return connection;
    }

    // The demo login opens the database and reads its company.
    bool Opens()
    {
        // A failed connection or query counts as not usable and gives false, as does a COMPANY
        // table without rows.
        try {
            const std::unique_ptr<db::Connection> connection = Connect();
            db::Command command(*connection);
            command.SetCommandText(QStringLiteral("SELECT COUNT(*) FROM COMPANY"));
            db::RecordSetPtr set = command.Open();
            set->First();
            return set->Fields(0).Value().ToInt() > 0;
        } catch (const Exception&) {
            return false;
        }
    }

    // Either nothing under the database's name, and a new creation then succeeds, or a
    // database that opens.
    void ExpectNothingOrUsable()
    {
        if (EmbeddedServer::DatabaseExists(FFolder, QStringLiteral("Demo"))) {
            EXPECT_TRUE(Opens());
            return;
        }
        // The second creation has to succeed in the same folder, despite whatever the broken one
        // left there.
        EXPECT_NO_THROW(CreateDatabase(FFolder, QStringLiteral("Demo"), {true, QString::fromLatin1(Password), {}}));
        EXPECT_TRUE(Opens());
    }

    QTemporaryDir FDir;
    QString FFolder;
};

TEST_F(DatabaseCreationTest, StoppedAfterAnyStepLeavesNothingOrAUsableDatabase)
{
    // The fast style forks without starting the test program anew; the threadsafe style would run
    // SetUp again in the child and get a different temporary folder.
    GTEST_FLAG_SET(death_test_style, "fast");   // the child writes into this test's folder
    for (const char* step : {"file", "tables", "demo", "committed", "login", "published"}) {
        SCOPED_TRACE(step);
        // Each round starts without a database; otherwise the one made in the round before would
        // still stand under the name.
        QDir(FDir.path() + QStringLiteral("/config")).removeRecursively();
        CreateOptions options{true, QString::fromLatin1(Password), [step](const char* done) {
                                  // _Exit skips destructors and exit handlers, so nothing can tidy
                                  // up, much as in a crash. Code 42 tells this stop from a
                                  // creation that ran to its end.
                                  if (std::strcmp(done, step) == 0)
                                      std::_Exit(42);
                              }};
        EXPECT_EXIT(CreateDatabase(FFolder, QStringLiteral("Demo"), options), ::testing::ExitedWithCode(42), "");
        // The name may appear only with the last step: stopped after "login" it must not exist,
        // stopped after "published" it must.
        EXPECT_EQ(EmbeddedServer::DatabaseExists(FFolder, QStringLiteral("Demo")), std::strcmp(step, "published") == 0);
        ExpectNothingOrUsable();
    }
}

TEST_F(DatabaseCreationTest, KilledLwdbLeavesNothingOrAUsableDatabase)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LEDGERWICK_CONFIG_DIR"), FDir.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("LEDGERWICK_DEMO_PASSWORD"), QString::fromLatin1(Password));
    QProcess lwdb;
    lwdb.setProcessEnvironment(env);
    lwdb.start(QStringLiteral(LWDB_PATH), {QStringLiteral("create"), QStringLiteral("--demo")});
    ASSERT_TRUE(lwdb.waitForStarted());
    // Killed while it writes: the tables exist by then, the name and login not yet.
    for (int i = 0; i < 400 && !QFileInfo::exists(FFolder + QStringLiteral("/Demo.creating.lwdb")); ++i)
        QThread::msleep(5);
    QThread::msleep(20);
    lwdb.kill();   // SIGKILL
    // The process has to be gone before the folder is judged, or it could still be writing.
    lwdb.waitForFinished();
    ExpectNothingOrUsable();
}

TEST_F(DatabaseCreationTest, FoldersAreOwnerOnlyWhateverTheUmask)
{
    // A umask of 0 takes no permission bits away, so 0700 can only come from the creation itself.
    const mode_t previous = ::umask(0);
    CreateDatabase(FFolder, QStringLiteral("Demo"), {});
    ::umask(previous);
    for (const QString& folder : {FDir.path() + QStringLiteral("/config"), FDir.path() + QStringLiteral("/config/servers"), FFolder}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder.toStdString();
    }
}

TEST_F(DatabaseCreationTest, NoStatementReachesAnotherFile)
{
    CreateDatabase(FFolder, QStringLiteral("Demo"), {true, QString::fromLatin1(Password), {}});
    const std::unique_ptr<db::Connection> connection = Connect();
    for (const QString& sql : {QStringLiteral("ATTACH DATABASE '%1/logins.lwsys' AS l").arg(FFolder), QStringLiteral("DETACH DATABASE main")}) {
        db::Command command(*connection);
        command.SetCommandText(sql);
        try {
            // Execute has to throw; getting past it is recorded as a failure, and the loop still
            // tries the other statement.
            command.Execute();
            ADD_FAILURE() << "ran: " << sql.toStdString();
        } catch (const db::DatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("not allowed"))) << e.Message().toStdString();
        }
    }
}

}  // namespace
}  // namespace lw::schema
