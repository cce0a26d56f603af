#pragma once

#include <QString>

namespace lw::db::embedded {

// The embedded server on disk: a server is a folder, a database a "<name>.lwdb"
// SQLite file in it, and the server's logins live in "logins.lwsys" beside them
// (salted password hashes, never the password).
class EmbeddedServer {
public:
    // The folder of a named server: an absolute path is the folder itself; any other
    // name is "<configuration folder>/servers/<name in lower case>" ("(local)", "." and
    // "localhost" are "local"). Raises for a name that would leave that folder.
    static QString FolderOf(const QString& serverName);
    static QString ConfigFolder();   // $LEDGERWICK_CONFIG_DIR, else ~/.config/ledgerwick (as the registry's)

    static void CreateServer(const QString& folder);                        // a new owner-only folder; an existing one is left as it is
    static QString DatabaseFile(const QString& folder, const QString& database);   // raises for a bad name
    static bool DatabaseExists(const QString& folder, const QString& database);
    static void CreateDatabase(const QString& folder, const QString& database);    // an empty WAL file; raises when it exists
    static void RefuseExisting(const QString& folder, const QString& database);    // raises when the database exists
    // Gives the complete database `building` its name `database` in one step (its log
    // folded into the file first); raises, leaving `building` as it is, when `database` exists.
    static void PublishDatabase(const QString& folder, const QString& building, const QString& database);

    static void SetLogin(const QString& folder, const QString& login, const QString& password);
    static bool VerifyLogin(const QString& folder, const QString& login, const QString& password);
    // A login without a password: it cannot log in until one is set. Raises when the
    // server has a login of that name.
    static void AddLogin(const QString& folder, const QString& login);
    enum class TLoginState { Missing, NoPassword, WithPassword };
    static TLoginState LoginState(const QString& folder, const QString& login);
    // Removes the login (nothing when there is none).
    static void DropLogin(const QString& folder, const QString& login);
};

}  // namespace lw::db::embedded
