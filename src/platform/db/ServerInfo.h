#pragma once

#include <QString>
#include <QVector>
#include <cstdint>

namespace lw::db {

// The kinds of database server the program runs on; a procedure may name the ones it
// runs on (ProcDef::Backends).
enum class BackendKind : unsigned { Embedded = 1u, PostgreSql = 2u };
using BackendSet = unsigned;
inline constexpr BackendSet AllBackends = ~0u;
constexpr BackendSet BackendBit(BackendKind kind) { return static_cast<unsigned>(kind); }
QString BackendName(BackendKind kind);

// A column of a table as the server's catalogue declares it.
struct ColumnInfo {
    QString Name;
    QString Type;          // the declared type, as written
    int KeyPosition = 0;   // 1, 2, … in the primary key; 0 when not part of it
};

// A column of a table that refers to a column of another.
struct ForeignKeyInfo {
    QString Column;
    QString Table;   // the table referred to
    QString To;      // its column; empty for its primary key
};

// The server's logins (not the database's): a login may exist without a password and then
// cannot log in until one is set. Passwords are kept only as salted hashes.
class LoginStore {
public:
    enum class State { Missing, NoPassword, WithPassword };
    virtual ~LoginStore() = default;
    virtual State StateOf(const QString& login) = 0;
    virtual void Add(const QString& login) = 0;   // without a password; raises when it exists
    virtual bool Verify(const QString& login, const QString& password) = 0;
    virtual void SetPassword(const QString& login, const QString& password) = 0;   // makes the login when missing
    virtual void Drop(const QString& login) = 0;  // nothing when there is none
};

// Another program's open connection to a database of the server.
struct ConnectionInfo {
    QString Host;
    QString Program;
    int64_t ProcessId = 0;
    QString Text() const;   // "host (program, process n)"
};

// The connections to the server's databases.
class ServerConnections {
public:
    virtual ~ServerConnections() = default;
    // Whether a database name of the server names the database this session is connected to.
    virtual bool IsConnectedDatabase(const QString& database) = 0;
    // The other connections to a database of the server (empty for a name it does not have).
    virtual QVector<ConnectionInfo> Others(const QString& database) = 0;
};

}  // namespace lw::db
