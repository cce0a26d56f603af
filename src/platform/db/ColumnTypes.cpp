/*
 * Maps the column type written in a table's declaration to a field type and a length. Both
 * functions work on the text alone and report what they cannot read as Unknown or 0 instead of
 * raising. They parse the declaration separately, so neither depends on the other having been
 * called.
 */
#include "platform/db/ColumnTypes.h"

#include <QHash>

namespace lw::db {

FieldType FieldTypeFromDeclared(const QString& declared)
{
    if (declared.isEmpty())
        return FieldType::Unknown;
    QString base = declared.trimmed().toUpper();
    // SQLite keeps the keywords of a generated column in its declared type.
    static const QString Generated = QStringLiteral("GENERATED ALWAYS");
    // The suffix goes first because it stands after any length: "varchar(40) generated always"
    // becomes "VARCHAR(40) ", then "VARCHAR" once the parenthesis is cut.
    if (base.endsWith(Generated))
        base.chop(Generated.size());
    const int paren = int(base.indexOf(QLatin1Char('(')));
    if (paren >= 0)
        base.truncate(paren);
    // Trims again, since cutting the suffix or the parenthesis can leave a space, as in "INT ",
    // and the lookup needs an exact match.
    base = base.trimmed();
    static const QHash<QString, FieldType> map = {
        {QStringLiteral("BIT"), FieldType::Boolean},
        {QStringLiteral("BOOLEAN"), FieldType::Boolean},
        {QStringLiteral("TINYINT"), FieldType::Byte},
        {QStringLiteral("SMALLINT"), FieldType::SmallInt},
        {QStringLiteral("INT"), FieldType::Integer},
        {QStringLiteral("INTEGER"), FieldType::Integer},
        {QStringLiteral("BIGINT"), FieldType::BigInt},
        {QStringLiteral("REAL"), FieldType::Double},
        {QStringLiteral("FLOAT"), FieldType::Double},
        {QStringLiteral("DOUBLE"), FieldType::Double},
        {QStringLiteral("MONEY"), FieldType::Currency},
        {QStringLiteral("SMALLMONEY"), FieldType::Currency},
        {QStringLiteral("DECIMAL"), FieldType::Decimal},
        {QStringLiteral("NUMERIC"), FieldType::Decimal},
        {QStringLiteral("DATETIME"), FieldType::DateTime},
        {QStringLiteral("SMALLDATETIME"), FieldType::DateTime},
        {QStringLiteral("DATE"), FieldType::DateTime},
        {QStringLiteral("CHAR"), FieldType::String},
        {QStringLiteral("NCHAR"), FieldType::String},
        {QStringLiteral("VARCHAR"), FieldType::String},
        {QStringLiteral("NVARCHAR"), FieldType::String},
        {QStringLiteral("SYSNAME"), FieldType::String},
        {QStringLiteral("TEXT"), FieldType::Memo},
        {QStringLiteral("NTEXT"), FieldType::Memo},
        {QStringLiteral("BLOB"), FieldType::Binary},
        {QStringLiteral("IMAGE"), FieldType::Binary},
        {QStringLiteral("VARBINARY"), FieldType::Binary},
        {QStringLiteral("UNIQUEIDENTIFIER"), FieldType::Guid},
    };
    return map.value(base, FieldType::Unknown);
}

int SizeFromDeclared(const QString& declared)
{
    // Only a single whole number counts as a size. "DECIMAL(10,2)" gives 0 because of its comma,
    // and "VARCHAR(MAX)" gives 0 because toInt fails.
    const int open = int(declared.indexOf(QLatin1Char('(')));
    if (open < 0)
        return 0;
    const int close = int(declared.indexOf(QLatin1Char(')'), open));
    // With no closing parenthesis, the length -1 makes mid take the rest of the text, so "CHAR(8"
    // still gives 8.
    const QString inner = declared.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
    if (inner.contains(QLatin1Char(',')))
        return 0;
    bool ok = false;
    const int size = inner.toInt(&ok);
    return ok ? size : 0;
}

}  // namespace lw::db
