#include "schema/tables/ObjectProcedures.h"

#include "platform/db/ProcCatalog.h"
#include "platform/db/ProcContext.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>

// Object rows are read from the class's DB_NAME (a table, or for a class whose
// parent class has a table, a view over both). Table and column names come from
// the class metadata and are quoted; every value is a parameter.

namespace lw::schema {

using lw::db::FieldType;
using lw::db::ResultTable;
using lw::db::InParam;
using lw::db::ProcContext;

namespace {

struct FieldRow {
    QString Name;
    QString DbName;
};

struct ClassRow {
    Variant Id;
    QString Name;
    QString DbName;   // empty: no table
    Variant ParentId;
    QVector<FieldRow> Fields;   // in definition order
};

QString Quote(const QString& identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString Text(const Variant& v)
{
    return v.IsEmptyOrNull() ? QString() : v.ToString();
}

bool FindClass(ProcContext& ctx, const QString& column, const Variant& key, ClassRow& row)
{
    const ResultTable t = ctx.Query(QStringLiteral("SELECT ID, NAME, DB_NAME, PARENT_CLASS_ID FROM AE_BS_CLASSES WHERE ")
                                        + column + QStringLiteral(" = ?"),
                                    {key});
    if (t.Rows.isEmpty())
        return false;
    const QVector<Variant>& r = t.Rows.first();
    row = {r[0], Text(r[1]), Text(r[2]), r[3], {}};
    return true;
}

// Chains read on this connection, kept while nothing was written: every object read asks
// for its class's chain, and the metadata changes only with a write of this connection
// or a commit of another (the data version moves with either).
struct ClassChainCache {
    int64_t DataVersion = -1;
    QHash<QString, QVector<ClassRow>> Chains;
};

QVector<ClassRow> ReadClassChain(ProcContext& ctx, const QString& className);

// The class and its ancestors with their fields, the class first.
QVector<ClassRow> ClassChain(ProcContext& ctx, const QString& className)
{
    ClassChainCache& cache = ctx.State<ClassChainCache>(QStringLiteral("lw.schema.class-chains"));
    const int64_t dataVersion = ctx.DataVersion();
    if (dataVersion != cache.DataVersion) {
        cache.Chains.clear();
        cache.DataVersion = dataVersion;
    }
    auto found = cache.Chains.constFind(className);
    if (found == cache.Chains.constEnd())
        found = cache.Chains.insert(className, ReadClassChain(ctx, className));
    return *found;
}

// One statement for the chain and its fields. A cycle of parents ends the chain.
QVector<ClassRow> ReadClassChain(ProcContext& ctx, const QString& className)
{
    const ResultTable t = ctx.Query(QStringLiteral(
        "WITH RECURSIVE chain(DEPTH, ID, NAME, DB_NAME, PARENT_CLASS_ID) AS ("
        " SELECT 0, ID, NAME, DB_NAME, PARENT_CLASS_ID FROM AE_BS_CLASSES WHERE NAME = ?"
        " UNION ALL SELECT chain.DEPTH + 1, c.ID, c.NAME, c.DB_NAME, c.PARENT_CLASS_ID FROM AE_BS_CLASSES c"
        " JOIN chain ON c.ID = chain.PARENT_CLASS_ID WHERE chain.DEPTH < 31)"
        " SELECT chain.DEPTH, chain.ID, chain.NAME, chain.DB_NAME, chain.PARENT_CLASS_ID, f.NAME, f.DB_NAME"
        " FROM chain LEFT JOIN AE_BS_FIELDS f ON f.CLASS_ID = chain.ID ORDER BY chain.DEPTH, f.ID"),
        {className});
    if (t.Rows.isEmpty())
        ctx.Raise(QStringLiteral("'%1' is not valid class name").arg(className));
    QVector<ClassRow> chain;
    int depth = -1;
    for (const QVector<Variant>& r : t.Rows) {
        if (r[0].ToInt() != depth) {
            depth = r[0].ToInt();
            const QString name = Text(r[2]);
            if (std::any_of(chain.begin(), chain.end(), [&name](const ClassRow& c) { return c.Name == name; }))
                break;
            chain.append({r[1], name, Text(r[3]), r[4], {}});
        }
        if (!r[5].IsNull())
            chain.last().Fields.append({Text(r[5]), Text(r[6])});
    }
    return chain;
}

// The column of the field of that name, the class's own definition first.
QString FieldDbName(const QVector<ClassRow>& chain, const QString& fieldName)
{
    for (const ClassRow& c : chain)
        for (qsizetype i = c.Fields.size() - 1; i >= 0; --i)
            if (c.Fields[i].Name == fieldName)
                return c.Fields[i].DbName;
    return QString();
}

// The fields a read asks for, by name ("Name;Code"); empty: every field.
QSet<QString> WantedFields(ProcContext& ctx, const QString& param)
{
    QSet<QString> wanted;
    if (ctx.IsNull(param))
        return wanted;
    for (const QString& name : ctx.Param(param).ToString().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        wanted.insert(name.trimmed());
    if (!wanted.isEmpty())
        wanted.insert(QStringLiteral("ObjectID"));   // the key is always read
    return wanted;
}

// SELECT list and source of a class's rows: all columns of its table or view,
// or, in namespace mode, every field of each class of the chain named
// "<Class>$<Field>" (the key also as "<Class>$ObjectID"). With fields wanted,
// only theirs (and the key).
QString RowSelect(ProcContext& ctx, const QVector<ClassRow>& chain, bool useNameSpace,
                  const QSet<QString>& wanted = {})
{
    const QString table = chain.first().DbName;
    if (!useNameSpace && wanted.isEmpty())
        return QStringLiteral("SELECT * FROM ") + Quote(table);
    QStringList items;
    if (!useNameSpace) {
        // A field defined without a column of the table is no column to ask for.
        QSet<QString> columns;
        for (const lw::db::FieldDef& f : ctx.Query(QStringLiteral("SELECT * FROM ") + Quote(table) + QStringLiteral(" WHERE 0")).Fields)
            columns.insert(f.Name.toUpper());
        for (const ClassRow& c : chain)
            for (const FieldRow& f : c.Fields) {
                const QString column = wanted.contains(f.Name) ? FieldDbName(chain, f.Name) : QString();
                if (!column.isEmpty() && columns.remove(column.toUpper()))
                    items.append(Quote(column));
            }
    } else {
        for (const ClassRow& c : chain)
            for (const FieldRow& f : c.Fields)
                if (!f.DbName.isEmpty() && (wanted.isEmpty() || wanted.contains(f.Name)))
                    items.append(Quote(f.DbName) + QStringLiteral(" AS ") + Quote(c.Name + QLatin1Char('$') + f.Name));
    }
    if (items.isEmpty())
        items.append(QStringLiteral("*"));
    return QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + Quote(table);
}

bool HasColumn(ProcContext& ctx, const QString& table, const QString& column)
{
    for (const lw::db::FieldDef& f : ctx.Query(QStringLiteral("SELECT * FROM ") + Quote(table) + QStringLiteral(" WHERE 0")).Fields)
        if (f.Name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A class without a table has no rows: an empty set that still names DESC_CLASS@.
ResultTable NoRows()
{
    ResultTable t;
    t.Fields.append({QStringLiteral("DESC_CLASS@"), FieldType::String});
    return t;
}

void GetObjectData(ProcContext& ctx)
{
    const QVector<ClassRow> chain = ClassChain(ctx, ctx.Param("ClassName").ToString());
    if (chain.first().DbName.isEmpty())
        return ctx.AddResultSet(NoRows());
    const QString key = FieldDbName(chain, QStringLiteral("ObjectID"));
    if (key.isEmpty())
        ctx.Raise(QStringLiteral("Class '%1' has no ObjectID field").arg(chain.first().Name));
    const bool ns = !ctx.IsNull("UseNameSpace") && ctx.Param("UseNameSpace").ToInt() != 0;
    ctx.Select(RowSelect(ctx, chain, ns) + QStringLiteral(" WHERE ") + Quote(key) + QStringLiteral(" = ?"),
               {ctx.Param("Object_id")});
}

void GetObjectDataSet(ProcContext& ctx)
{
    const QVector<ClassRow> chain = ClassChain(ctx, ctx.Param("Class_Name").ToString());
    if (chain.first().DbName.isEmpty())
        return ctx.AddResultSet(NoRows());
    const QString key = FieldDbName(chain, QStringLiteral("ObjectID"));
    const bool ns = !ctx.IsNull("UseNameSpace") && ctx.Param("UseNameSpace").ToInt() != 0;
    QString sql = RowSelect(ctx, chain, ns, WantedFields(ctx, QStringLiteral("Fields")));
    // A key the table lacks orders nothing (the rows are read and refused one by one), on
    // every server alike: PostgreSQL would refuse the whole read.
    if (!key.isEmpty() && HasColumn(ctx, chain.first().DbName, key))
        sql += QStringLiteral(" ORDER BY ") + Quote(key);
    ctx.SelectRows(sql);
}

void GetDetailObjectDataSet(ProcContext& ctx)
{
    const QVector<ClassRow> chain = ClassChain(ctx, ctx.Param("ClassName").ToString());
    if (chain.first().DbName.isEmpty())
        return ctx.AddResultSet(NoRows());
    const QString detailName = ctx.Param("Detail_name").ToString();
    const QString detailColumn = FieldDbName(chain, detailName);
    if (detailColumn.isEmpty())
        ctx.Raise(QStringLiteral("Object property '%1' not found in Class '%2' ").arg(detailName, chain.first().Name));
    const bool ns = !ctx.IsNull("UseNameSpace") && ctx.Param("UseNameSpace").ToInt() != 0;
    QString sql = RowSelect(ctx, chain, ns) + QStringLiteral(" WHERE ") + Quote(detailColumn) + QStringLiteral(" = ?");
    QVector<Variant> values{ctx.Param("Master_object_id")};
    const QString codeField = ctx.IsNull("Class_Code_Name") ? QString() : ctx.Param("Class_Code_Name").ToString();
    if (!codeField.isEmpty()) {
        // Details shared by several master classes name their master's class in a field.
        const QString codeColumn = FieldDbName(chain, codeField);
        if (codeColumn.isEmpty())
            ctx.Raise(QStringLiteral("Object property '%1' not found in Class '%2' ").arg(codeField, chain.first().Name));
        sql += QStringLiteral(" AND ") + Quote(codeColumn) + QStringLiteral(" = ?");
        values.append(ctx.Param("Master_class_name"));
    }
    const QString key = FieldDbName(chain, QStringLiteral("ObjectID"));
    if (!key.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + Quote(key);
    ctx.SelectRows(sql, values);
}

// The column of each field a class sees, by class and field name, as FieldDbName finds it
// along the class's chain: every class and the fields links name read in two statements,
// not one per class, and kept while the class definitions stay as they are (the master and
// the detail links are read one after the other).
class TFieldColumns {
public:
    const TFieldColumns& Of(ProcContext& ctx)
    {
        const int64_t dataVersion = ctx.DataVersion();
        if (dataVersion == FDataVersion)
            return *this;
        FClasses.clear();
        FFields.clear();
        for (const QVector<Variant>& r : ctx.Query(QStringLiteral("SELECT ID, NAME, PARENT_CLASS_ID FROM AE_BS_CLASSES")).Rows)
            FClasses.insert(r[0].ToString(), {Text(r[1]), r[2].IsEmptyOrNull() ? QString() : r[2].ToString()});
        // Every field: narrowing them to the links' names costs SQLite more than the rows it saves.
        const ResultTable fields = ctx.Query(QStringLiteral("SELECT CLASS_ID, NAME, DB_NAME FROM AE_BS_FIELDS ORDER BY ID"));
        for (const QVector<Variant>& r : fields.Rows)
            FFields[r[0].ToString()].insert(Text(r[1]), Text(r[2]));   // a later definition wins, as in FieldDbName
        FDataVersion = dataVersion;
        return *this;
    }

    // Empty when no class of the chain defines the field.
    QString Column(const QString& classId, const QString& fieldName) const
    {
        QVarLengthArray<const QString*, 8> names;
        QString id = classId;
        for (int depth = 0; depth < 32; ++depth) {
            const auto found = FClasses.constFind(id);
            if (found == FClasses.constEnd())
                break;
            const TClass& c = *found;
            if (std::any_of(names.begin(), names.end(), [&c](const QString* name) { return *name == c.Name; }))
                break;   // a cycle of parents ends the chain
            names.append(&c.Name);
            const auto fields = FFields.constFind(id);
            if (fields != FFields.constEnd())
                if (const auto field = fields->constFind(fieldName); field != fields->constEnd())
                    return *field;
            id = c.ParentId;
        }
        return QString();
    }

private:
    struct TClass {
        QString Name;
        QString ParentId;
    };
    int64_t FDataVersion = -1;
    QHash<QString, TClass> FClasses;
    QHash<QString, QHash<QString, QString>> FFields;
};

// Link definitions with the names of both classes and the columns of both key fields.
void LinkDefinitions(ProcContext& ctx, bool master)
{
    const QString kind = master ? QStringLiteral("M") : QStringLiteral("D");
    const ResultTable links = ctx.Query(QStringLiteral(
        "SELECT mc.NAME, l.LINK_NAME, dc.NAME, l.MASTER_FIELD_NAME, l.DETAIL_FIELD_NAME, l.REVERSE_LINK_NAME, "
        "l.CLASS_FIELD_NAME, mc.ID, dc.ID FROM AE_BS_LINKS l JOIN AE_BS_CLASSES mc ON mc.ID = l.MASTER_CLASS_ID "
        "JOIN AE_BS_CLASSES dc ON dc.ID = l.DETAIL_CLASS_ID WHERE l.KIND = ? ORDER BY l.ID"),
        {kind});
    ResultTable t;
    for (const char* name : {"MASTER_CLASS_NAME", "LINK_NAME", "DETAIL_CLASS_NAME", "MASTER_FIELD_NAME",
                             "DETAIL_FIELD_NAME", "MASTER_FIELD_DB_NAME", "DETAIL_FIELD_DB_NAME", "REVERSE_LINK_NAME"})
        t.Fields.append({QString::fromLatin1(name), FieldType::String});
    t.Fields.append({master ? QStringLiteral("DETAIL_CLASS_FIELD_NAME") : QStringLiteral("MASTER_CLASS_FIELD_NAME"),
                     FieldType::String});
    if (links.Rows.isEmpty())
        return ctx.AddResultSet(std::move(t));
    const TFieldColumns& columns = ctx.State<TFieldColumns>(QStringLiteral("lw.schema.link-field-columns")).Of(ctx);
    for (const QVector<Variant>& r : links.Rows) {
        const QString masterClass = Text(r[0]);
        const QString detailClass = Text(r[2]);
        const QString masterField = Text(r[3]);
        const QString detailField = Text(r[4]);
        auto nullIfEmpty = [](const QString& s) { return s.isEmpty() ? Variant::Null() : Variant(s); };
        t.Rows.append({masterClass, Text(r[1]), detailClass, masterField, detailField,
                       nullIfEmpty(columns.Column(r[7].ToString(), masterField)),
                       nullIfEmpty(columns.Column(r[8].ToString(), detailField)), nullIfEmpty(Text(r[5])),
                       nullIfEmpty(Text(r[6]))});
    }
    ctx.AddResultSet(std::move(t));
}

void GetClassFields(ProcContext& ctx)
{
    ctx.Select(QStringLiteral("SELECT CLASS_ID, NAME, DB_NAME, DESCRIPTION, TYPE, SYSTEM FROM AE_BS_FIELDS "
                              "ORDER BY CLASS_ID, ID"));
}

// A method of the class or, failing that, of its nearest ancestor.
void GetClassMethod(ProcContext& ctx)
{
    const QString className = ctx.Param("class_name").ToString();
    ClassRow row;
    if (!FindClass(ctx, QStringLiteral("NAME"), className, row)) {
        ctx.Select(QStringLiteral("SELECT ID, DB_NAME FROM AE_BS_METHODS WHERE 0"));
        return;
    }
    const QVector<ClassRow> chain = ClassChain(ctx, className);
    for (const ClassRow& c : chain) {
        ResultTable t = ctx.Query(
            QStringLiteral("SELECT ID, DB_NAME FROM AE_BS_METHODS WHERE CLASS_ID = ? AND NAME = ? ORDER BY ID"),
            {c.Id, ctx.Param("method_name")});
        if (!t.Rows.isEmpty() || &c == &chain.last()) {
            ctx.AddResultSet(std::move(t));
            return;
        }
    }
}

void GetMethodParams(ProcContext& ctx)
{
    ctx.Select(QStringLiteral("SELECT ID, METHOD_ID, NAME, DB_NAME, OBJECT_FIELD FROM AE_BS_PARAMS "
                              "WHERE METHOD_ID = ? ORDER BY POSITION, ID"),
               {ctx.Param("method_id")});
}

}  // namespace

void RegisterObjectProcedures(lw::db::ProcCatalog& catalog)
{
    const Variant none = Variant::Null();
    catalog.RegisterReader(QStringLiteral("ae_bs_GetClassFields"), {InParam("@class_name", FieldType::String, none)},
                     GetClassFields);
    catalog.RegisterReader(QStringLiteral("ae_bs_GetMasterLinkDefinition"), {InParam("@class_name", FieldType::String, none)},
                     [](ProcContext& ctx) { LinkDefinitions(ctx, true); });
    catalog.RegisterReader(QStringLiteral("ae_bs_GetDetailLinkDefinition"), {InParam("@class_name", FieldType::String, none)},
                     [](ProcContext& ctx) { LinkDefinitions(ctx, false); });
    catalog.RegisterReader(QStringLiteral("ae_bs_GetObjectData"),
                     {InParam("@ClassName", FieldType::String), InParam("@Object_id", FieldType::Unknown),
                      InParam("@UseNameSpace", FieldType::Integer, 0)},
                     GetObjectData);
    catalog.RegisterReader(QStringLiteral("ae_bs_GetObjectDataSet"),
                     {InParam("@Class_Name", FieldType::String), InParam("@UseNameSpace", FieldType::Integer, 0),
                      InParam("@Fields", FieldType::String, none)},
                     GetObjectDataSet);
    catalog.RegisterReader(QStringLiteral("ae_bs_GetDetailObjectDataSet"),
                     {InParam("@ClassName", FieldType::String), InParam("@Detail_name", FieldType::String),
                      InParam("@Master_object_id", FieldType::Unknown),
                      InParam("@Class_Code_Name", FieldType::String, none),
                      InParam("@Master_class_name", FieldType::String, none),
                      InParam("@UseNameSpace", FieldType::Integer, 0)},
                     GetDetailObjectDataSet);
    catalog.RegisterReader(QStringLiteral("ae_bs_get_class_method"),
                     {InParam("@class_name", FieldType::String), InParam("@method_name", FieldType::String)},
                     GetClassMethod);
    catalog.RegisterReader(QStringLiteral("ae_bs_get_method_params"), {InParam("@method_id", FieldType::Integer)},
                     GetMethodParams);
}

}  // namespace lw::schema
