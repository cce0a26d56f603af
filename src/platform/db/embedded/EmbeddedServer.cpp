/*
 * Keeps a server as a folder on disk, with one SQLite file for each database and one more for the
 * logins. Names become paths in two places, FolderOf and DatabaseFile, and both check them against
 * a pattern before anything touches the disk. Each login call opens the store, runs its statement
 * and closes it again, so nothing but the disk carries state between calls, apart from the
 * one-time start of the password library. Failures leave as DatabaseError, raised only after open
 * handles are closed.
 */
#include "platform/db/embedded/EmbeddedServer.h"

#include "platform/core/OwnerOnlyPath.h"
#include "platform/db/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <sodium.h>
#include <unistd.h>
#include <sqlite3.h>

namespace lw::db::embedded {

namespace {

const QString ServerSource = QStringLiteral("Ledgerwick embedded server");
const QString LoginFile = QStringLiteral("logins.lwsys");

[[noreturn]] void Fail(const QString& message)
{
    throw DatabaseError(message, 0, QStringLiteral("HY000"), ServerSource);
}

void EnsureSodium()
{
    // Runs once for the process, even with several threads arriving together. sodium_init answers
    // 0 the first time, 1 when the library was already started and a negative number on failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        Fail(QStringLiteral("The password library could not start."));
}

// Opens the login store; creates it (owner-only) when create is set.
sqlite3* OpenLogins(const QString& folder, bool create)
{
    const QString path = QDir(folder).filePath(LoginFile);
    // The only way to a null answer: the store does not exist yet and must not be made. Callers
    // read it as "this server has no logins".
    if (!create && !QFileInfo::exists(path))
        return nullptr;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
        // The text belongs to the handle, so it is copied before the handle is closed.
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        Fail(QStringLiteral("The login store of the server cannot be opened: %1").arg(message));
    }
    sqlite3_busy_timeout(db, 10000);
    if (create) {
        // Set at each creating open, so a store that already existed is narrowed to its owner as
        // well.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // NOCASE on the key makes "Admin" and "admin" one login, in the lookups as well as in the
        // uniqueness check; it folds ASCII letters only.
        sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS LOGINS (LOGIN_NAME VARCHAR(128) NOT NULL PRIMARY KEY COLLATE NOCASE,"
                     " PASSWORD_HASH VARCHAR(128) NOT NULL)",
                     nullptr, nullptr, nullptr);
    }
    return db;
}

}  // namespace

QString EmbeddedServer::ConfigFolder()
{
    const QString configured = qEnvironmentVariable("LEDGERWICK_CONFIG_DIR");
    if (!configured.isEmpty())
        return configured;
    return QDir::homePath() + QStringLiteral("/.config/ledgerwick");
}

QString EmbeddedServer::FolderOf(const QString& serverName)
{
    const QString name = serverName.trimmed();
    // An absolute path is taken as it is, with its letter case, and skips the name pattern below.
    if (name.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(name);
    QString key = name.toLower();
    if (key.isEmpty() || key == QLatin1String("(local)") || key == QLatin1String(".") || key == QLatin1String("localhost"))
        key = QStringLiteral("local");
    // A server name with an instance becomes one folder name: "Office\Main" turns into
    // "office_main" and ends up in "servers/office_main" below the configuration folder.
    key.replace(QLatin1Char('\\'), QLatin1Char('_'));
    static const QRegularExpression allowed(QStringLiteral("^[a-z0-9_][a-z0-9_.-]*$"));
    // The pattern shuts out slashes and a leading dot, and the second test shuts out "..", so the
    // key stays a single folder below "servers".
    if (!allowed.match(key).hasMatch() || key.contains(QLatin1String("..")))
        Fail(QStringLiteral("SQL Server does not exist or access denied."));
    return ConfigFolder() + QStringLiteral("/servers/") + key;
}

void EmbeddedServer::CreateServer(const QString& folder)
{
    // Every folder made on the way (the configuration folder, "servers") is owner-only
    // too; an existing folder keeps the permissions its owner gave it.
    if (!MakeOwnerOnlyPath(QDir(folder).absolutePath()))
        Fail(QStringLiteral("The server folder %1 cannot be created.").arg(folder));
}

QString EmbeddedServer::DatabaseFile(const QString& folder, const QString& database)
{
    // One leading letter, digit or underscore and up to 127 more characters, 128 in all. Slashes
    // do not match, so the file stays in the folder: "Sales" gives "Sales.lwdb".
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_ .-]{0,127}$"));
    if (!allowed.match(database).hasMatch() || database.contains(QLatin1String("..")))
        Fail(QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(database));
    return QDir(folder).filePath(database + QStringLiteral(".lwdb"));
}

bool EmbeddedServer::DatabaseExists(const QString& folder, const QString& database)
{
    return QFileInfo::exists(DatabaseFile(folder, database));
}

void EmbeddedServer::CreateDatabase(const QString& folder, const QString& database)
{
    // Comes first so that a bad name raises before the server folder is created.
    const QString path = DatabaseFile(folder, database);
    RefuseExisting(folder, database);
    CreateServer(folder);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, nullptr);
    // The mode is written into the file, so later connections find the database in WAL mode
    // already.
    if (rc == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // Copied before the close for the error below; after a successful open it is not used.
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        Fail(QStringLiteral("Database '%1' cannot be created: %2").arg(database, message));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void EmbeddedServer::RefuseExisting(const QString& folder, const QString& database)
{
    if (DatabaseExists(folder, database))
        Fail(QStringLiteral("Database '%1' already exists. Choose a different database name.").arg(database));
}

void EmbeddedServer::PublishDatabase(const QString& folder, const QString& building, const QString& database)
{
    const QString from = DatabaseFile(folder, building);
    const QString to = DatabaseFile(folder, database);
    // An early, readable refusal. The link further down makes the binding check, because the name
    // can still be taken in between.
    RefuseExisting(folder, database);
    // The last connection to close folds the log into the file and removes it.
    sqlite3* db = nullptr;
    // SQLite looks for a log by the name of its database. Commits still in the log of `from` would
    // be missing under the new name, so the log is emptied into the file before the link is made.
    if (sqlite3_open_v2(QFile::encodeName(from).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        Fail(QStringLiteral("Database '%1' cannot be completed: %2").arg(database, message));
    }
    sqlite3_close_v2(db);
    // A hard link names the file without replacing anything that appeared meanwhile.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        // Another process took the name after the first check. RefuseExisting then raises the
        // usual message; if that file is gone again, the general error below is raised.
        if (errno == EEXIST)
            RefuseExisting(folder, database);
        Fail(QStringLiteral("Database '%1' cannot be named: %2").arg(database, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // Must follow the link: the content now lives on under `to`, and only the old name and its
    // side files go. For a database "Build" these are Build.lwdb, Build.lwdb-wal and
    // Build.lwdb-shm.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(from + QLatin1String(suffix));
}

void EmbeddedServer::SetLogin(const QString& folder, const QString& login, const QString& password)
{
    if (login.trimmed().isEmpty())
        Fail(QStringLiteral("A login needs a name."));
    // The library has to be started before its first use, here for hashing and in VerifyLogin for
    // checking.
    EnsureSodium();
    CreateServer(folder);
    const QByteArray secret = password.toUtf8();
    // Receives a terminated string that carries the salt and the cost settings along with the
    // hash, so the check needs nothing else stored beside it. Hashing is slow on purpose and is
    // finished before the store is opened.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, secret.constData(), size_t(secret.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        Fail(QStringLiteral("The password could not be hashed."));
    sqlite3* db = OpenLogins(folder, true);
    sqlite3_stmt* s = nullptr;
    // One statement both adds a login and changes a password. For an existing name only the hash
    // is replaced, so the spelling first stored stays.
    int rc = sqlite3_prepare_v2(db, "INSERT INTO LOGINS (LOGIN_NAME, PASSWORD_HASH) VALUES (?, ?)"
                                    " ON CONFLICT(LOGIN_NAME) DO UPDATE SET PASSWORD_HASH = excluded.PASSWORD_HASH",
                                -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray name = login.trimmed().toUtf8();
        sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, hash, -1, SQLITE_TRANSIENT);
        // Folds the outcome of the step into rc, so that one test at the end covers both preparing
        // and running.
        rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
    // The wipe and the closes stand before the test of rc, because Fail throws and would skip
    // them.
    sodium_memzero(hash, sizeof hash);
    if (rc != SQLITE_OK)
        Fail(QStringLiteral("The login could not be stored: %1").arg(message));
}

bool EmbeddedServer::VerifyLogin(const QString& folder, const QString& login, const QString& password)
{
    EnsureSodium();
    sqlite3* db = OpenLogins(folder, false);
    if (!db)
        return false;
    QByteArray hash;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT PASSWORD_HASH FROM LOGINS WHERE LOGIN_NAME = ?", -1, &s, nullptr) == SQLITE_OK) {
        const QByteArray name = login.trimmed().toUtf8();
        sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        // The column text belongs to the statement, so it is copied before the finalize below.
        if (sqlite3_step(s) == SQLITE_ROW)
            hash = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    }
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
    // An unknown login, a login without a password and a failed lookup all end here with the same
    // answer.
    if (hash.isEmpty())
        return false;
    const QByteArray secret = password.toUtf8();
    // Hashes the given password again with the salt and cost found in the stored string; 0 means
    // that they match.
    return crypto_pwhash_str_verify(hash.constData(), secret.constData(), size_t(secret.size())) == 0;
}

namespace {

// Runs one statement on the login store with the login's name bound first and the
// text second (when given); answers the first column of the first row ("" for none).
QByteArray RunOnLogin(sqlite3* db, const char* sql, const QString& login, const char* text = nullptr)
{
    sqlite3_stmt* s = nullptr;
    QByteArray answer;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray name = login.trimmed().toUtf8();
        sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (text)
            sqlite3_bind_text(s, 2, text, -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW)
            answer = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        rc = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? SQLITE_OK : rc;
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(s);
    // On failure this closes the caller's handle before raising, as the callers have no handler of
    // their own. On success the handle stays open and the caller closes it.
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        Fail(QStringLiteral("The login store of the server cannot be used: %1").arg(message));
    }
    return answer;
}

}  // namespace

void EmbeddedServer::AddLogin(const QString& folder, const QString& login)
{
    if (login.trimmed().isEmpty())
        Fail(QStringLiteral("A login needs a name."));
    // Covers the usual case with a clear message. A login added between this check and the insert
    // breaks the primary key, and RunOnLogin raises for that.
    if (LoginState(folder, login) != TLoginState::Missing)
        Fail(QStringLiteral("The server already has the login '%1'.").arg(login.trimmed()));
    CreateServer(folder);
    sqlite3* db = OpenLogins(folder, true);
    // An empty hash matches no password.
    RunOnLogin(db, "INSERT INTO LOGINS (LOGIN_NAME, PASSWORD_HASH) VALUES (?, ?)", login, "");
    sqlite3_close_v2(db);
}

EmbeddedServer::TLoginState EmbeddedServer::LoginState(const QString& folder, const QString& login)
{
    sqlite3* db = OpenLogins(folder, false);
    if (!db)
        return TLoginState::Missing;
    // Asks for a digit instead of the hash itself, because RunOnLogin answers with an empty text
    // when there is no row, and an empty hash would look the same. No row gives Missing, "1"
    // NoPassword and "2" WithPassword.
    const QByteArray state =
        RunOnLogin(db, "SELECT CASE WHEN PASSWORD_HASH = '' THEN '1' ELSE '2' END FROM LOGINS WHERE LOGIN_NAME = ?", login);
    sqlite3_close_v2(db);
    return state.isEmpty() ? TLoginState::Missing : state == "1" ? TLoginState::NoPassword : TLoginState::WithPassword;
}

void EmbeddedServer::DropLogin(const QString& folder, const QString& login)
{
    sqlite3* db = OpenLogins(folder, false);
    if (!db)
        return;
    // Deleting a name that is not there changes no row and still counts as success.
    RunOnLogin(db, "DELETE FROM LOGINS WHERE LOGIN_NAME = ?", login);
    sqlite3_close_v2(db);
}

}  // namespace lw::db::embedded
