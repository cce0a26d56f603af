/*
 * Holds what a running procedure exchanges with its caller: argument values in declared order, a
 * return value and result sets. Names are turned into positions by IndexOf, and TakeCallResults
 * collects the outcome after the run. Catalogue and server calls raise an error by default;
 * SessionProcContext answers those about tables, triggers, columns, references and keys from its
 * session.
 */
#include "platform/db/ProcContext.h"

#include "platform/db/TypeConvert.h"

namespace lw::db {

// The definition is kept by reference and must outlive the context. args needs one value per
// declared parameter, in the same order, as BindCall builds it. The return value is 0 unless the
// procedure sets another.
ProcContext::ProcContext(const ProcDef& def, QVector<Variant> args) : FDef(def), FArgs(std::move(args)), FReturnValue(0) {}

int ProcContext::IndexOf(const QString& name) const
{
    const bool at = name.startsWith(QLatin1Char('@'));
    for (int i = 0; i < FDef.Params.size(); ++i) {
        const QString& declared = FDef.Params[i].Name;
        // "@Id" is compared with the whole declared name, "Id" with the part after its "@".
        if (QStringView(declared).mid(at ? 0 : 1).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw DatabaseError(QStringLiteral("Procedure %1 has no parameter %2").arg(FDef.Name, name));
}

Variant ProcContext::Param(const QString& name) const
{
    return FArgs[IndexOf(name)];
}

void ProcContext::SetParam(const QString& name, const Variant& value)
{
    const int i = IndexOf(name);
    // Converting to the declared type here means the caller gets back that type, whatever the
    // procedure passed in.
    FArgs[i] = ConvertToFieldType(value, FDef.Params[i].Type);
}

void ProcContext::SetReturnValue(const Variant& value)
{
    FReturnValue = value;
}

Variant ProcContext::Scalar(const QString& sql, const QVector<Variant>& values)
{
    ResultTable table = Query(sql, values);
    // No rows and a first row without columns both give Null, which the caller cannot tell from a
    // Null stored in the cell.
    if (table.Rows.isEmpty() || table.Rows.first().isEmpty())
        return Variant::Null();
    return table.Rows.first().first();
}

void ProcContext::AddResultSet(ResultTable table)
{
    // Sets reach the caller in the order they were added.
    FSets.push_back(std::move(table));
}

void ProcContext::Raise(const QString& message, int nativeError)
{
    // The procedure's name goes where other errors put the server's, so the error shows who raised
    // it.
    throw DatabaseError(message, nativeError, QStringLiteral("42000"), FDef.Name);
}

void ProcContext::Lacks(const QString& capability) const
{
    throw DatabaseError(QStringLiteral("Procedure %1 needs %2, which this database server does not offer.").arg(FDef.Name, capability),
                        NativeErrors::RaisedByProcedure, QStringLiteral("0A000"), FDef.Name);
}

// Lacks does not return, so these bodies need no result value.
int64_t ProcContext::DataVersion() { Lacks(QStringLiteral("a data version")); }
QStringList ProcContext::Tables() { Lacks(QStringLiteral("the list of tables")); }
QStringList ProcContext::Triggers() { Lacks(QStringLiteral("the list of triggers")); }
QVector<ColumnInfo> ProcContext::Columns(const QString&) { Lacks(QStringLiteral("the columns of a table")); }
QVector<ForeignKeyInfo> ProcContext::ForeignKeys(const QString&) { Lacks(QStringLiteral("the references of a table")); }
int64_t ProcContext::ReserveKey(const QString&) { Lacks(QStringLiteral("a reserved key")); }
LoginStore* ProcContext::Logins() { Lacks(QStringLiteral("the server's logins")); }
ServerConnections& ProcContext::Connections() { Lacks(QStringLiteral("the server's connections")); }

QStringList SessionProcContext::Tables() { return FCatalogueSession.Tables(); }
QStringList SessionProcContext::Triggers() { return FCatalogueSession.Triggers(); }
QVector<ColumnInfo> SessionProcContext::Columns(const QString& table) { return FCatalogueSession.Columns(table); }
QVector<ForeignKeyInfo> SessionProcContext::ForeignKeys(const QString& table) { return FCatalogueSession.ForeignKeys(table); }
int64_t SessionProcContext::ReserveKey(const QString& table) { return FCatalogueSession.ReserveKey(table); }

}  // namespace lw::db
