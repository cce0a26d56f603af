#pragma once

#include "platform/db/pg/PgAddress.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

struct pg_conn;
struct pg_result;

namespace lw::db::pg {

struct PgConnectionCloser {
    void operator()(pg_conn* connection) const;
};
// A libpq connection this side owns.
using PgConnectionPtr = std::unique_ptr<pg_conn, PgConnectionCloser>;

// Opens a connection and raises DatabaseError with the server's reason when it fails
// (a wrong login reads as the embedded server's refusal).
PgConnectionPtr Connect(const PgAddress& address, const QString& database, const QString& login, const QString& password);

struct PgResultCloser {
    void operator()(pg_result* result) const;
};
using PgResultPtr = std::unique_ptr<pg_result, PgResultCloser>;

// Runs one statement with its values as text parameters ($1, $2, …); raises DatabaseError
// with the server's SQLSTATE when it fails. For the server's administration, not for the
// procedures (those go through the session).
PgResultPtr Run(pg_conn* connection, const QString& text, const QStringList& values = {});
// A name quoted for a statement that cannot take parameters (CREATE DATABASE, ALTER ROLE).
QString QuoteIdentifier(pg_conn* connection, const QString& name);
QString QuoteLiteral(pg_conn* connection, const QString& value);
// The first column of every row.
QStringList Column(pg_result* result);

// The databases of a server, over a connection the caller keeps open (any database of the
// server: the list is the server's).
class PgServer {
public:
    explicit PgServer(pg_conn* connection) : FConnection(connection) {}

    // The databases the connected role may open (it has CONNECT), templates left out; sorted.
    QStringList Databases();
    bool Exists(const QString& database);
    // Raises "Database '…' already exists. …" when the name is taken.
    void RefuseExisting(const QString& database);
    // A new empty database owned by the connected role, UTF-8 with the byte order of the
    // embedded server's texts.
    void Create(const QString& database);
    // Nothing when there is none.
    void Drop(const QString& database);
    // Gives a database another name; refused, leaving both as they are, when the name is taken.
    void Rename(const QString& from, const QString& to);

private:
    pg_conn* FConnection;
};

}  // namespace lw::db::pg
