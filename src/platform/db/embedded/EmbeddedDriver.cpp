/*
 * Turns connection parameters into a ready session on a SQLite file or a private in-memory
 * database. For a file, Connect resolves the server folder, checks the login, finds the database
 * and enters the connection in the registry, and only then opens SQLite and applies the settings
 * of the connection. A refusal before the entry needs no clean-up, while a failed open or setup
 * goes through one helper that closes the handle and removes the entry. On success the session
 * takes over both.
 */
#include "platform/db/embedded/EmbeddedDriver.h"

#include "platform/db/embedded/ConnectionRegistry.h"

#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/db/embedded/EmbeddedSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace lw::db::embedded {

namespace {
const QString ServerSource = QStringLiteral("Ledgerwick embedded server");
}

EmbeddedDriver::EmbeddedDriver(std::shared_ptr<const ProcCatalog> catalog) : FCatalog(std::move(catalog)) {}

std::unique_ptr<Session> EmbeddedDriver::Connect(const ConnectionParams& params)
{
    QString path;
    if (params.Database == QLatin1String(":memory:")) {
        path = params.Database;
    } else {
        const QString folder = EmbeddedServer::FolderOf(params.Server);
        if (!QFileInfo(folder).isDir())
            throw DatabaseError(QStringLiteral("SQL Server does not exist or access denied."), 17, QStringLiteral("08001"),
                                ServerSource);
        // The login is checked before the database name, so a caller who fails it learns nothing
        // about which databases exist.
        if (!FTrustedOwner && !EmbeddedServer::VerifyLogin(folder, params.UserName, params.Password))
            throw DatabaseError(QStringLiteral("Login failed for user '%1'.").arg(params.UserName), NativeErrors::LoginFailed,
                                QStringLiteral("28000"), ServerSource);
        path = EmbeddedServer::DatabaseFile(folder, params.Database);
        if (!QFileInfo::exists(path))
            throw DatabaseError(
                QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(params.Database),
                NativeErrors::CannotOpenDatabase, QStringLiteral("42000"), ServerSource);
    }
    // Listed before the file is opened, so that a restore knows who else has the
    // database open and a held one is refused before anything reads it.
    const QString folder = path == QLatin1String(":memory:") ? QString() : EmbeddedServer::FolderOf(params.Server);
    // Zero stands for "not listed": an in-memory database gets no entry, and the tests for entry >
    // 0 below rely on that.
    const qint64 entry = folder.isEmpty() ? 0 : ConnectionRegistry::Enter(folder, path, params.UserName);
    // Leaves by throwing in every case, so the code after a call to it never works on a failed
    // handle. A failed open usually still yields a handle, which has to be closed too.
    const auto fail = [&](sqlite3* db, const QString& message, int code) {
        sqlite3_close_v2(db);
        if (entry > 0)
            ConnectionRegistry::Leave(folder, entry);
        throw DatabaseError(message, code, QStringLiteral("08001"), ServerSource);
    };
    sqlite3* db = nullptr;
    // NOMUTEX drops SQLite's own locking of the handle, so two threads must not use one session at
    // the same time.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        fail(db, QString::fromUtf8(sqlite3_errmsg(db)), rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 30000);
    // WAL lets readers and one writer of two processes work at once; FULL keeps every commit.
    const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;"
                        " PRAGMA case_sensitive_like=OFF;";
    char* error = nullptr;
    // WAL mode is stored in the file, but the other settings belong to the connection, so every
    // open has to make them again.
    if (sqlite3_exec(db, setup, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        fail(db, message, 0);
    }
    auto session = std::make_unique<EmbeddedSession>(db, FCatalog, params.UserName);
    // From here the destructor of the session removes the entry; without this call it would stay
    // listed after the session closed.
    if (entry > 0)
        session->SetListEntry(folder, entry);
    return session;
}

}  // namespace lw::db::embedded
