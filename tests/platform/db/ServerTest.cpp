/*
 * Checks the embedded database server through real connections: log-in, the stored password, names
 * of databases and folders, and the use of one database by several connections and processes.
 * ConnectionRegistry keeps the list of open connections in a file of the server folder, and a hold
 * on a database shuts out new ones. Tests that fork close the fixture's connection first and open
 * new ones afterwards. A failed expectation in a child would not reach the parent's test result,
 * so children report by exit code, which the parent collects with waitpid.
 */
#include "EmbeddedFixture.h"

#include "platform/db/embedded/ConnectionRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lw::db::testing {
namespace {

class ServerTest : public EmbeddedFixture {};

TEST_F(ServerTest, WrongPasswordOrUnknownLoginIsRefused)
{
    struct Case { const char* login; const char* password; bool accepted; };
    const Case cases[] = {
        {Login, Password, true},
        {"TESTER", Password, true},   // logins are names without case, as on a server
        {Login, "wrong", false},
        {Login, "", false},
        {"nobody", Password, false},
    };
    for (const Case& c : cases) {
        // The returned connection is a temporary and closes at the end of the statement, so the
        // cases do not pile up open connections.
        try {
            OpenConnection(QString::fromLatin1(c.login), QString::fromLatin1(c.password));
            EXPECT_TRUE(c.accepted) << c.login << "/" << c.password;
        } catch (const DatabaseError& e) {
            EXPECT_FALSE(c.accepted) << c.login << "/" << c.password;
            // A wrong password and an unknown login must give the same text and code, so the
            // answer does not tell which of the two was wrong. The login appears as it was typed.
            EXPECT_EQ(e.Message(), QStringLiteral("Login failed for user '%1'.").arg(QString::fromLatin1(c.login)));
            EXPECT_EQ(e.NativeError(), NativeErrors::LoginFailed);
        }
    }
}

TEST_F(ServerTest, PasswordIsStoredOnlyAsASaltedHash)
{
    QFile store(FFolder + QStringLiteral("/logins.lwsys"));
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    const QByteArray bytes = store.readAll();
    EXPECT_FALSE(bytes.contains(Password));
    // Argon2 hashes in their usual text form begin with this mark and carry their salt along.
    EXPECT_TRUE(bytes.contains("$argon2"));
    // The mask picks the read bits of group and others; both must be off.
    EXPECT_EQ(store.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
}

TEST_F(ServerTest, MissingDatabaseOrBadNamesAreRefused)
{
    // Login and password are right here, so only the database name differs from a log-in that
    // works.
    auto connection = std::make_unique<Connection>(FDriver);
    ConnectionParams params;
    params.Server = FFolder;
    params.UserName = QString::fromLatin1(Login);
    params.Password = QString::fromLatin1(Password);
    for (const char* database : {"NoSuchDb", "../server/TestDb", ""}) {
        params.Database = QString::fromLatin1(database);
        EXPECT_THROW(connection->Open(params), DatabaseError) << database;
    }
    EXPECT_THROW(embedded::EmbeddedServer::FolderOf(QStringLiteral("../etc")), DatabaseError);
    // The parentheses of the server name do not become part of the folder name.
    EXPECT_TRUE(embedded::EmbeddedServer::FolderOf(QStringLiteral("(local)")).endsWith(QStringLiteral("/servers/local")));
}

TEST_F(ServerTest, TwoProcessesWriteTheSameDatabase)
{
    lw::test::Exec(*FConnection, QStringLiteral("CREATE TABLE ITEMS (ID INTEGER PRIMARY KEY AUTOINCREMENT, WRITER INT, N INT, AMOUNT MONEY)"));
    constexpr int RowsPerWriter = 150;
    // Runs in both processes. It throws instead of using EXPECT, so that the child's catch can
    // turn a failure into exit code 1.
    auto write = [&](int writer, Connection& connection) {
        for (int i = 0; i < RowsPerWriter; ++i) {
            connection.BeginTrans();
            lw::test::Exec(connection, QStringLiteral("INSERT ITEMS (WRITER, N, AMOUNT) VALUES (:W, :N, :A)"), {writer, i, Currency::FromString("0.01")});
            // Counts only this writer's rows inside its open transaction: after the insert with N
            // = i there must be i + 1, whatever the other process has added.
            const Variant count = lw::test::Scalar(connection, QStringLiteral("SELECT COUNT(*) FROM ITEMS WHERE WRITER = :W"), {writer});
            if (count.ToInt() != i + 1)
                throw DatabaseError(QStringLiteral("lost a row"));
            connection.CommitTrans();
        }
    };
    // SQLite does not allow a connection opened before a fork to be used in the child.
    FConnection.reset();   // no handle crosses the fork
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 0;
        try {
            auto own = OpenConnection();
            write(2, *own);
        } catch (...) {
            status = 1;
        }
        // Ends the child at once, without running the remaining tests or flushing output buffers
        // copied from the parent. Its connection is already closed, as it went out of scope with
        // the try block.
        _exit(status);
    }
    auto mine = OpenConnection();
    write(1, *mine);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended by itself and not by a signal, so this
    // is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(lw::test::Scalar(*mine, QStringLiteral("SELECT COUNT(*) FROM ITEMS"), {}).ToInt(), 2 * RowsPerWriter);
    // 300 rows of 0.01 must add up to exactly 3, with no rounding error.
    EXPECT_EQ(lw::test::Scalar(*mine, QStringLiteral("SELECT SUM(AMOUNT) FROM ITEMS"), {}).ToCurrency(), Currency::FromInt(3));
    EXPECT_EQ(lw::test::Scalar(*mine, QStringLiteral("PRAGMA integrity_check"), {}).ToString(), QStringLiteral("ok"));
}

TEST_F(ServerTest, AHeldDatabaseOpensForNoOtherConnectionUntilReleasedOrItsHolderEnds)
{
    using embedded::ConnectionRegistry;
    const QString file = embedded::EmbeddedServer::DatabaseFile(FFolder, QString::fromLatin1(DatabaseName));
    // Tries to connect and returns the error text, or "(opened)" on success; a connection that
    // does open is closed again at once.
    const auto refused = [&] {
        try {
            OpenConnection();
        } catch (const DatabaseError& e) {
            return e.Message();
        }
        return QStringLiteral("(opened)");
    };
    // Held only while no other connection is listed, in the same step as that check.
    auto other = OpenConnection();
    // Hold returns the connections that stand in its way. The fixture's and this one make two, so
    // no hold is taken and the next open succeeds.
    EXPECT_EQ(ConnectionRegistry::Hold(FFolder, file, 0).size(), 2);
    EXPECT_EQ(refused(), QStringLiteral("(opened)"));
    other.reset();
    FConnection.reset();
    // With both connections closed the list is empty, which means that the hold was taken.
    ASSERT_TRUE(ConnectionRegistry::Hold(FFolder, file, 0).isEmpty());
    EXPECT_EQ(refused(), QLatin1String(ConnectionRegistry::HeldText));
    EXPECT_TRUE(ConnectionRegistry::Others(FFolder, file, 0).isEmpty());   // the refused one left no entry
    ConnectionRegistry::Release(FFolder, file);
    EXPECT_EQ(refused(), QStringLiteral("(opened)"));

    // The hold of a process that ended without releasing it is dropped.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Exit code 0 means the child got the hold; it then ends without calling Release.
    if (child == 0)
        _exit(ConnectionRegistry::Hold(FFolder, file, 0).isEmpty() ? 0 : 1);
    int status = -1;
    // Waiting also reaps the child; before that its process id would still exist as a zombie
    // although it had ended.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(refused(), QStringLiteral("(opened)"));
}

TEST_F(ServerTest, AnOpenConnectionIsListedForAnotherProcessAndTheListStaysWhole)
{
    using embedded::ConnectionRegistry;
    const QString file = embedded::EmbeddedServer::DatabaseFile(FFolder, QString::fromLatin1(DatabaseName));
    FConnection.reset();   // no handle crosses the fork
    // Two pipes keep the processes in step: the child reports on the first that its connection is
    // open, then waits on the second until the parent has looked at the list. Otherwise the parent
    // might look too early or too late.
    int opened[2];
    int done[2];
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 1;
        try {
            auto own = OpenConnection();
            char byte = 0;
            // The condition covers both calls: the status is 0 only if one byte was written and
            // one read. The read blocks, which keeps the connection open meanwhile.
            status = write(opened[1], "o", 1) == 1 && read(done[0], &byte, 1) == 1 ? 0 : 1;
        } catch (...) {
        }
        _exit(status);
    }
    char byte = 0;
    ASSERT_EQ(read(opened[0], &byte, 1), 1);
    const QVector<ConnectionRegistry::Entry> others = ConnectionRegistry::Others(FFolder, file, 0);
    // The fixture's connection was closed above, so the child's is the only one left to find.
    ASSERT_EQ(others.size(), 1);
    EXPECT_EQ(others.front().ProcessId, qint64(child));
    // Lets the child go on, close its connection and end; its entry must then be gone.
    ASSERT_EQ(write(done[1], "d", 1), 1);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(ConnectionRegistry::Others(FFolder, file, 0).isEmpty());
    for (int fd : {opened[0], opened[1], done[0], done[1]})
        close(fd);

    // Commits to the list do not wait for the disk: a WAL file, whole for a plain reader.
    sqlite3* list = nullptr;
    // Opens the list with plain SQLite, bypassing the registry, to see the file as any other
    // reader would.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(QDir(FFolder).filePath(QStringLiteral("connections.lwsys"))).constData(), &list), SQLITE_OK);
    for (const auto& [pragma, answer] : {std::pair{"PRAGMA journal_mode", "wal"}, std::pair{"PRAGMA integrity_check", "ok"}}) {
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(list, pragma, -1, &s, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), answer) << pragma;
        // Must follow the comparison, because the column text belongs to the statement and is gone
        // after this. It must also come before sqlite3_close, which refuses to close while
        // statements remain.
        sqlite3_finalize(s);
    }
    sqlite3_close(list);
}

// Each opener of the list reads its whole log: many log-ins keep it short, the entries right.
TEST_F(ServerTest, ManyLogInsKeepTheListOfConnectionsShort)
{
    using embedded::ConnectionRegistry;
    const QString file = embedded::EmbeddedServer::DatabaseFile(FFolder, QString::fromLatin1(DatabaseName));
    const QString log = QDir(FFolder).filePath(QStringLiteral("connections.lwsys-wal"));
    // Entered before the loop, so it must outlast the 300 others that come and go.
    const qint64 kept = ConnectionRegistry::Enter(FFolder, file, QStringLiteral("kept"));
    for (int i = 0; i < 300; ++i)
        ConnectionRegistry::Leave(FFolder, ConnectionRegistry::Enter(FFolder, file, QStringLiteral("clerk")));
    // The loop makes 600 changes. If each left just one page of 4096 bytes in the log, it would
    // reach about 2.4 MB, far over this limit of 512 KB, so the log has to be cut back on the way.
    EXPECT_LT(QFileInfo(log).size(), 512 * 1024);
    const QVector<ConnectionRegistry::Entry> listed = ConnectionRegistry::Others(FFolder, file, 0);
    // The fixture's own connection and the one kept.
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.back().Id, kept);
    EXPECT_EQ(listed.back().Login, QStringLiteral("kept"));
    // No connection object stands behind this entry, so it is removed by hand.
    ConnectionRegistry::Leave(FFolder, kept);
}

}  // namespace
}  // namespace lw::db::testing
