#pragma once

// The small steps the schema's writers share: plain SQL on a connection, lists of
// table texts, WHERE clauses built from fixed fragments, and calling a procedure the
// way the program does (the demo writers).

#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace lw::db {
class Connection;
}

namespace lw::schema {

// Plain SQL on a connection for the schema's own writers; the values bind in order. A
// trigger text (CREATE/DROP TRIGGER, in SQLite's language) runs on the embedded server
// only: another back end makes the same triggers its own way once the tables exist. A
// CREATE TABLE text leaves its later references (below) out on other back ends.
void Run(db::Connection& connection, const QString& sql, const QVector<Variant>& values = {});
// The first column of the first row; Null when there is none.
Variant Scalar(db::Connection& connection, const QString& sql, const QVector<Variant>& values = {});
// Runs each text in order (tables, indexes, views, triggers, fixed rows).
void RunAll(db::Connection& connection, std::span<const char* const> statements);
void RunAll(db::Connection& connection, std::initializer_list<const char*> statements);

// A reference to a table made later. The embedded server resolves references when they
// are used, so its CREATE TABLE texts keep them; other servers need the table first and
// add these once every table exists.
struct LaterReference {
    const char* Table;
    const char* Column;
    const char* Target;    // its key is ID
    const char* OnDelete;  // the clause's action, or nullptr
};
std::span<const LaterReference> LaterReferences();
// `createTable` without the later references of its table; raises when one of them is
// not in it as written (the list and the texts must agree).
QString WithoutLaterReferences(const QString& createTable);

// Building the tables on a server that needs a reference's target and a view's tables
// first (any but the embedded one): while one lives, CREATE VIEW texts given to Run and
// RunAll wait; Complete() adds the later references, then makes the views in order.
class LaterObjects {
public:
    explicit LaterObjects(db::Connection& connection);
    ~LaterObjects();
    LaterObjects(const LaterObjects&) = delete;
    LaterObjects& operator=(const LaterObjects&) = delete;
    void Complete();

private:
    db::Connection& FConnection;
    bool FWaiting = false;
};

// A text column's value: Null for no text.
inline Variant TextOrNull(const char* text)
{
    return text ? Variant(QString::fromUtf8(text)) : Variant::Null();
}

// A WHERE built from fixed fragments; every outside value is a bound parameter.
class Conditions {
public:
    void Add(const QString& fragment, const QVector<Variant>& values = {})
    {
        FParts << fragment;
        FValues += values;
    }
    QString Where() const { return FParts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + FParts.join(QStringLiteral(" AND ")); }
    const QVector<Variant>& Values() const { return FValues; }

private:
    QStringList FParts;
    QVector<Variant> FValues;
};

using NamedValues = std::vector<std::pair<const char*, Variant>>;

// Calls a stored procedure with values by parameter name (without "@") and answers its
// return value, or the output parameter named. A procedure that answers -1 raises
// DatabaseError with `refusal` (its "%1" is the procedure's name), so a writer the
// ledger refuses is never half written.
Variant CallProcedure(db::Connection& connection, const QString& procedure, const NamedValues& values, const char* output,
                      const QString& refusal);

}  // namespace lw::schema
