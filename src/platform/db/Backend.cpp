/*
 * Gives Session's catalogue calls their default answer: a back end that does not override one
 * raises a DatabaseError naming what it lacks.
 */
#include "platform/db/Backend.h"

namespace lw::db {

namespace {
// Being noreturn, it lets the defaults below promise a value without having a return statement.
[[noreturn]] void Lacks(const char* what)
{
    throw DatabaseError(QStringLiteral("The database server does not offer %1.").arg(QLatin1String(what)),
                        NativeErrors::RaisedByProcedure, QStringLiteral("0A000"));
}
}  // namespace

QStringList Session::Tables() { Lacks("the list of tables"); }
QVector<std::pair<QString, QString>> Session::Views() { Lacks("the list of views"); }
QStringList Session::Triggers() { Lacks("the list of triggers"); }
QVector<ColumnInfo> Session::Columns(const QString&) { Lacks("the columns of a table"); }
QVector<ForeignKeyInfo> Session::ForeignKeys(const QString&) { Lacks("the references of a table"); }
int64_t Session::ReserveKey(const QString&) { Lacks("a reserved key"); }

}  // namespace lw::db
