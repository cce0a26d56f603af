#pragma once

#include <QString>

namespace lw::db {

// The original's connection-string form: "Provider=…;Data Source=…;Initial Catalog=…;
// User ID=…;Password=…". Values may be quoted with " or ' (the quote doubled inside).
struct ConnectionParams {
    QString Provider;
    QString Server;      // "Data Source" / "Server"
    QString Database;    // "Initial Catalog" / "Database"
    QString UserName;    // "User ID" / "UID"
    QString Password;    // "Password" / "PWD"

    static ConnectionParams Parse(const QString& connectionString);   // DatabaseError on a malformed text
    QString ToString() const;                                         // quotes values that need it
};

}  // namespace lw::db
