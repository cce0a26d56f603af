/*
 * Creates the tables that describe the object model, fills them from class specifications and
 * completes them from the database's own foreign keys. CreateClassMetadata runs the table
 * statements and hands the catalogue to InsertClasses, which writes classes and fields, then
 * parents and links, and finally rebuilds the ancestor table. AddReferenceLinks works later on the
 * stored result: it reads classes, inherited fields and links back into memory, compares them with
 * the foreign keys and inserts the detail links still lacking. The steps share no state but the
 * database, so the ancestor rows must be there before inherited fields can be read.
 */
#include "schema/tables/ClassMetadata.h"
#include "schema/tables/SchemaHelpers.h"

#include "platform/db/Command.h"
#include "platform/db/Connection.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace lw::schema {

namespace {

// The class-metadata tables. Links of both kinds share one table; the object
// model reads them split by kind through the link-definition procedures.
const char* const MetadataTables[] = {
    "CREATE TABLE AE_BS_CLASSES ("
    " ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(64) NOT NULL UNIQUE, DB_NAME VARCHAR(128),"
    " DESCRIPTION VARCHAR(255), TYPE VARCHAR(16), PARENT_CLASS_ID INT REFERENCES AE_BS_CLASSES(ID),"
    " PACKAGE_ID INT REFERENCES AE_BS_PACKAGES(ID))",
    // Named packages of classes (the advanced search offers the classes of one).
    "CREATE TABLE AE_BS_PACKAGES (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(100) NOT NULL UNIQUE)",
    "CREATE TABLE AE_BS_FIELDS ("
    " ID INTEGER PRIMARY KEY AUTOINCREMENT, CLASS_ID INT NOT NULL REFERENCES AE_BS_CLASSES(ID),"
    " NAME VARCHAR(64) NOT NULL, DB_NAME VARCHAR(128), DESCRIPTION VARCHAR(255), TYPE VARCHAR(16),"
    " SYSTEM BIT NOT NULL DEFAULT 0)",
    "CREATE INDEX AE_BS_FIELDS_CLASS ON AE_BS_FIELDS (CLASS_ID)",
    "CREATE TABLE AE_BS_LINKS ("
    " ID INTEGER PRIMARY KEY AUTOINCREMENT, KIND CHAR(1) NOT NULL CHECK (KIND IN ('M', 'D')),"
    " MASTER_CLASS_ID INT NOT NULL REFERENCES AE_BS_CLASSES(ID), LINK_NAME VARCHAR(64) NOT NULL,"
    " DETAIL_CLASS_ID INT NOT NULL REFERENCES AE_BS_CLASSES(ID), MASTER_FIELD_NAME VARCHAR(64),"
    " DETAIL_FIELD_NAME VARCHAR(64), REVERSE_LINK_NAME VARCHAR(64), CLASS_FIELD_NAME VARCHAR(64),"
    " CONTAINMENT CHAR(1) NOT NULL DEFAULT 'R' CHECK (CONTAINMENT IN ('V', 'R')), DESCRIPTION VARCHAR(255))",
    // Each class with itself and every parent class (kept by InsertClasses), so a
    // class read as an object lists its parents' fields and links as its own.
    "CREATE TABLE AE_BS_CLASS_ANCESTORS ("
    " CLASS_ID INT NOT NULL REFERENCES AE_BS_CLASSES(ID), ANCESTOR_ID INT NOT NULL REFERENCES AE_BS_CLASSES(ID),"
    " DEPTH INT NOT NULL, PRIMARY KEY (CLASS_ID, ANCESTOR_ID))",
    "CREATE VIEW V_AE_BS_CLASS_FIELDS AS SELECT f.ID AS ID, a.CLASS_ID AS CLASS_ID, f.NAME AS NAME,"
    " f.DB_NAME AS DB_NAME, f.DESCRIPTION AS DESCRIPTION, f.TYPE AS TYPE, f.SYSTEM AS SYSTEM"
    " FROM AE_BS_CLASS_ANCESTORS a JOIN AE_BS_FIELDS f ON f.CLASS_ID = a.ANCESTOR_ID",
    "CREATE VIEW V_AE_BS_MASTER_LINKS AS SELECT l.ID AS ID, a.CLASS_ID AS MASTER_CLASS_ID, l.LINK_NAME AS LINK_NAME,"
    " l.CONTAINMENT AS CONTAINMENT, e.NAME AS END_CLASS_NAME, l.DESCRIPTION AS DESCRIPTION FROM AE_BS_CLASS_ANCESTORS a"
    " JOIN AE_BS_LINKS l ON l.MASTER_CLASS_ID = a.ANCESTOR_ID JOIN AE_BS_CLASSES e ON e.ID = l.DETAIL_CLASS_ID"
    " WHERE l.KIND = 'M'",
    "CREATE VIEW V_AE_BS_DETAIL_LINKS AS SELECT l.ID AS ID, a.CLASS_ID AS MASTER_CLASS_ID, l.LINK_NAME AS LINK_NAME,"
    " l.CONTAINMENT AS CONTAINMENT, e.NAME AS END_CLASS_NAME, l.DESCRIPTION AS DESCRIPTION FROM AE_BS_CLASS_ANCESTORS a"
    " JOIN AE_BS_LINKS l ON l.MASTER_CLASS_ID = a.ANCESTOR_ID JOIN AE_BS_CLASSES e ON e.ID = l.DETAIL_CLASS_ID"
    " WHERE l.KIND = 'D'",
    "CREATE TABLE AE_BS_METHODS ("
    " ID INTEGER PRIMARY KEY AUTOINCREMENT, CLASS_ID INT NOT NULL REFERENCES AE_BS_CLASSES(ID),"
    " NAME VARCHAR(64) NOT NULL, DB_NAME VARCHAR(128) NOT NULL, DESCRIPTION VARCHAR(255))",
    "CREATE TABLE AE_BS_PARAMS ("
    " ID INTEGER PRIMARY KEY AUTOINCREMENT, METHOD_ID INT NOT NULL REFERENCES AE_BS_METHODS(ID),"
    " POSITION INT NOT NULL DEFAULT 0, NAME VARCHAR(64) NOT NULL, DB_NAME VARCHAR(128) NOT NULL,"
    " OBJECT_FIELD VARCHAR(64))",
};

// Optional texts are stored as NULL instead of an empty string; Text() turns them back when the
// rows are read.
Variant OrNull(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

// The text a link is shown with (AE_BS_LINKS.DESCRIPTION): its name, with words split
// where a capital follows a small letter ("SubPersons": "Sub Persons").
QString DescriptionOf(const LinkSpec& link)
{
    QString text;
    for (qsizetype i = 0; i < link.Name.size(); ++i) {
        const QChar c = link.Name.at(i);
        // The test for a small letter before the capital keeps runs of capitals together:
        // "BankAccountID" becomes "Bank Account ID", not "Bank Account I D".
        if (i > 0 && c.isUpper() && link.Name.at(i - 1).isLower())
            text += QLatin1Char(' ');
        text += c;
    }
    return text;
}

}  // namespace

// May be called again for further classes. Parents and link targets must be in the same batch or
// already stored, and a class name can be inserted only once because NAME is unique.
void InsertClasses(lw::db::Connection& connection, const QVector<ClassSpec>& classes)
{
    auto classId = [&](const QString& name) {
        return Scalar(connection, QStringLiteral("SELECT ID FROM AE_BS_CLASSES WHERE NAME = :Name"), {name});
    };
    for (const ClassSpec& c : classes) {
        Run(connection,
            QStringLiteral("INSERT INTO AE_BS_CLASSES (NAME, DB_NAME, DESCRIPTION, TYPE) "
                           "VALUES (:Name, :DbName, :Description, :Type)"),
            {c.Name, OrNull(c.DbName), OrNull(c.Description), OrNull(c.Type)});
        // The database assigns the id, so it is read back through the unique name.
        const Variant id = classId(c.Name);
        for (const FieldSpec& f : c.Fields)
            Run(connection,
                QStringLiteral("INSERT INTO AE_BS_FIELDS (CLASS_ID, NAME, DB_NAME, TYPE, SYSTEM) "
                               "VALUES (:ClassID, :Name, :DbName, :Type, :System)"),
                {id, f.Name, OrNull(f.DbName), OrNull(f.Type), f.System});
    }
    // Parents and links name other classes: once every class has its row.
    for (const ClassSpec& c : classes) {
        const Variant id = classId(c.Name);
        if (!c.Parent.isEmpty())
            Run(connection, QStringLiteral("UPDATE AE_BS_CLASSES SET PARENT_CLASS_ID = :Parent WHERE ID = :ID"), {classId(c.Parent), id});
        // MASTER_CLASS_ID is the declaring class for both kinds; only KIND tells whether the
        // target is a linked object or a class of detail rows. An empty containment is replaced by
        // "R" here because the column's default does not apply when a value is passed, and the
        // CHECK accepts only "V" and "R".
        auto addLinks = [&](const QVector<LinkSpec>& links, const char* kind) {
            for (const LinkSpec& l : links)
                Run(connection,
                    QStringLiteral("INSERT INTO AE_BS_LINKS (KIND, MASTER_CLASS_ID, LINK_NAME, DETAIL_CLASS_ID, "
                                   "MASTER_FIELD_NAME, DETAIL_FIELD_NAME, REVERSE_LINK_NAME, CLASS_FIELD_NAME, "
                                   "CONTAINMENT, DESCRIPTION) VALUES (:Kind, :Master, :Name, :Detail, :MasterField, "
                                   ":DetailField, :Reverse, :ClassField, :Containment, :Description)"),
                    {QString::fromLatin1(kind), id, l.Name, classId(l.TargetClass), OrNull(l.MasterField), OrNull(l.DetailField),
                     OrNull(l.ReverseLink), OrNull(l.ClassField), l.Containment.isEmpty() ? QStringLiteral("R") : l.Containment,
                     DescriptionOf(l)});
        };
        addLinks(c.MasterLinks, "M");
        addLinks(c.DetailLinks, "D");
    }
    // The ancestors of all classes are built anew, so a later batch neither collides with the
    // pairs already stored nor misses a changed parent.
    Run(connection, QStringLiteral("DELETE FROM AE_BS_CLASS_ANCESTORS"));
    // For A with parent B and grandparent C the chain yields (A, A, 0), (A, B, 1) and (A, C, 2).
    // UNION alone would not end a circle of parents, since the depth differs on each round; the
    // limit of 32 does. MIN with GROUP BY then leaves one row for each pair, as the primary key
    // demands.
    Run(connection,
        QStringLiteral("INSERT INTO AE_BS_CLASS_ANCESTORS (CLASS_ID, ANCESTOR_ID, DEPTH) "
                       "WITH RECURSIVE chain(CLASS_ID, ANCESTOR_ID, DEPTH) AS ("
                       " SELECT ID, ID, 0 FROM AE_BS_CLASSES"
                       " UNION SELECT chain.CLASS_ID, c.PARENT_CLASS_ID, chain.DEPTH + 1 FROM chain"
                       " JOIN AE_BS_CLASSES c ON c.ID = chain.ANCESTOR_ID WHERE c.PARENT_CLASS_ID IS NOT NULL AND chain.DEPTH < 32)"
                       " SELECT CLASS_ID, ANCESTOR_ID, MIN(DEPTH) FROM chain GROUP BY CLASS_ID, ANCESTOR_ID"));
}

// Meant for a database without these tables: the statements have no IF NOT EXISTS. The tables come
// first because the catalogue's rows go into them.
void CreateClassMetadata(lw::db::Connection& connection)
{
    RunAll(connection, MetadataTables);
    InsertClasses(connection, ClassCatalogue());
}

namespace {

// A class as AddReferenceLinks compares it with the schema. Table and column names are held in
// capitals; field names keep their case. Exactly one entry in Tables means that the class's rows
// come from that table alone, which the search for a link's two ends relies on.
struct MetaClass {
    int Id = 0;
    QString Name;
    QString Description;
    QSet<QString> Tables;                 // its table, or those its view reads
    QHash<QString, QString> FieldColumns; // field name -> column, its parents' fields included
    QHash<QString, QString> ColumnFields; // column -> field name
};

// Master and Detail hold class ids, not positions in the class list; classIndex translates them.
struct MetaLink {
    QString Kind;
    int Master = 0;
    int Detail = 0;
    QString Name;
    QString MasterField;
    QString DetailField;
    QString Containment;
};

// Copies the whole result into memory, so the record set is gone before the caller runs further
// statements. The query must return at least the given number of columns.
QVector<QVector<Variant>> Rows(lw::db::Connection& connection, const QString& sql, int columns)
{
    lw::db::Command command(connection);
    command.SetCommandText(sql);
    QVector<QVector<Variant>> rows;
    for (lw::db::RecordSetPtr set = command.Open(); !set->Eof(); set->Next()) {
        QVector<Variant> row;
        for (int i = 0; i < columns; ++i)
            row << set->Fields(i).Value();
        rows << row;
    }
    return rows;
}

QString Text(const Variant& value)
{
    return value.IsEmptyOrNull() ? QString() : value.ToString();
}

// "SHIP_VIA_ID" read as words of a text: "Ship Via".
QString Words(const QString& field)
{
    // The input is a field name in mixed case: "ShipViaID" is first split into "Ship Via ID" and
    // then loses its ending, leaving "Ship Via". The size test keeps a field called just "ID" from
    // becoming empty.
    QString text;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (i > 0 && c.isUpper() && field.at(i - 1).isLower())
            text += QLatin1Char(' ');
        text += c;
    }
    if (text.endsWith(QLatin1String(" ID")))
        text.chop(3);
    else if (text.endsWith(QLatin1String("ID")) && text.size() > 2)
        text.chop(2);
    return text.trimmed();
}

}  // namespace

// Gathers tables, views, classes, fields and links first, then goes through the foreign keys of
// each table. For each key it looks for a class on either end and skips the key when one end has
// none or a link already covers it.
void AddReferenceLinks(lw::db::Connection& connection)
{
    // SQL names ignore case while Qt's sets and hashes do not, so names are put in capitals before
    // they are stored or looked up.
    QSet<QString> tables;
    QHash<QString, QString> views;
    for (const QString& name : connection.Tables())
        tables.insert(name.toUpper());
    for (const auto& [name, definition] : connection.Views())
        views.insert(name.toUpper(), definition.toUpper());
    // Picks the names out of a view's definition, which is in capitals by now. Keywords, aliases
    // and columns drop out because only words found among the tables are kept.
    static const QRegularExpression word(QStringLiteral("[A-Z_][A-Z0-9_]*"));
    QVector<MetaClass> classes;
    QHash<int, int> classIndex;
    // The order by id matters: the searches below take the first class that fits, so the class
    // inserted earlier wins.
    for (const auto& row : Rows(connection, QStringLiteral("SELECT ID, NAME, DB_NAME, DESCRIPTION FROM AE_BS_CLASSES ORDER BY ID"), 4)) {
        MetaClass c;
        c.Id = row[0].ToInt();
        c.Name = Text(row[1]);
        c.Description = Text(row[3]).isEmpty() ? c.Name : Text(row[3]);
        const QString dbName = Text(row[2]).toUpper();
        if (tables.contains(dbName))
            c.Tables.insert(dbName);
        else
            for (auto m = word.globalMatch(views.value(dbName)); m.hasNext();)
                if (const QString w = m.next().captured(); tables.contains(w))
                    c.Tables.insert(w);
        // Ids can have gaps, so each is mapped to its position in the list.
        classIndex.insert(c.Id, int(classes.size()));
        classes << c;
    }
    // The view includes inherited fields, so a column that only a parent class names is found for
    // the child class too.
    for (const auto& row : Rows(connection, QStringLiteral("SELECT CLASS_ID, NAME, DB_NAME FROM V_AE_BS_CLASS_FIELDS"), 3)) {
        MetaClass& c = classes[classIndex.value(row[0].ToInt())];
        const QString column = Text(row[2]).toUpper();
        // A field without a column is entered with an empty one but gets no reverse entry. Where
        // several fields share a column, the first one read stands for it.
        c.FieldColumns.insert(Text(row[1]), column);
        if (!column.isEmpty() && !c.ColumnFields.contains(column))
            c.ColumnFields.insert(column, Text(row[1]));
    }
    QVector<MetaLink> links;
    for (const auto& row : Rows(connection, QStringLiteral("SELECT KIND, MASTER_CLASS_ID, DETAIL_CLASS_ID, LINK_NAME, MASTER_FIELD_NAME,"
                                                           " DETAIL_FIELD_NAME, CONTAINMENT FROM AE_BS_LINKS"), 7))
        links << MetaLink{Text(row[0]), row[1].ToInt(), row[2].ToInt(), Text(row[3]), Text(row[4]), Text(row[5]), Text(row[6])};

    // True for a class over a view as well, if the view reads the table; a link declared on such a
    // class therefore counts as covering.
    const auto stores = [&](int classId, const QString& table) { return classes[classIndex.value(classId)].Tables.contains(table); };
    const auto column = [&](int classId, const QString& field) { return classes[classIndex.value(classId)].FieldColumns.value(field); };
    for (const QString& table : std::as_const(tables)) {
        // Columns of a composite primary key count too. Both references of AE_BS_CLASS_ANCESTORS,
        // for instance, are part of its key and get no link.
        QSet<QString> keys;
        for (const db::ColumnInfo& c : connection.Columns(table))
            if (c.KeyPosition > 0)
                keys.insert(c.Name.toUpper());
        for (const db::ForeignKeyInfo& reference : connection.ForeignKeys(table)) {
            const QString from = reference.Column.toUpper();
            const QString target = reference.Table.toUpper();
            // A kind's own row beside its parent's is the same object.
            if (keys.contains(from))
                continue;
            // The pointers into classes stay valid because the list no longer grows at this point.
            const MetaClass* master = nullptr;
            for (const MetaClass& c : classes)
                if (c.Tables.contains(target) && c.Tables.size() == 1) {
                    master = &c;
                    break;
                }
            // Only rows of a class are deleted through the object model.
            if (!master)
                continue;
            // The referring class: the table's own class first, then a view's.
            const MetaClass* detail = nullptr;
            // The first pass accepts only classes that read this one table, the second also those
            // whose view joins several. Either way the class needs a field on the referring
            // column, since the link has to name one.
            for (int pass = 0; pass < 2 && !detail; ++pass)
                for (const MetaClass& c : classes)
                    if (c.Tables.contains(table) && (pass == 1 || c.Tables.size() == 1) && c.ColumnFields.contains(from)) {
                        detail = &c;
                        break;
                    }
            if (!detail)
                continue;
            // A key is covered in two cases: a detail link already lists the referring rows by
            // this column, or a master link with "V" says that the referring object owns the row
            // it points to. In the second case deletion runs from the owner to the owned row, so a
            // link back is not wanted.
            bool covered = false;
            for (const MetaLink& l : std::as_const(links)) {
                if (l.Kind == QLatin1String("D") && stores(l.Master, target) && stores(l.Detail, table) && column(l.Detail, l.DetailField) == from)
                    covered = true;
                if (l.Kind == QLatin1String("M") && l.Containment == QLatin1String("V") && stores(l.Master, table) && stores(l.Detail, target)
                    && column(l.Master, l.MasterField) == from)
                    covered = true;
            }
            if (covered)
                continue;
            const QString detailField = detail->ColumnFields.value(from);
            // An empty To means the REFERENCES clause names no column and so points to the primary
            // key, taken here as ObjectID. A named column that has no field falls back to the
            // same.
            const QString to = reference.To.toUpper();
            const QString masterField = to.isEmpty() ? QStringLiteral("ObjectID") : master->ColumnFields.value(to, QStringLiteral("ObjectID"));
            // A link for the BankAccountID field of CAECheck would be called
            // "CAECheckByBankAccountID".
            QString name = detail->Name + QStringLiteral("By") + detailField;
            // Link names must differ within a master class, so underscores are added until the
            // name is free.
            while (std::any_of(links.begin(), links.end(), [&](const MetaLink& l) { return l.Master == master->Id && l.Name == name; }))
                name += QLatin1Char('_');
            // With the class description "Check" and the field BankAccountID this gives "Check
            // (Bank Account)".
            const QString description = QStringLiteral("%1 (%2)").arg(detail->Description, Words(detailField));
            // Stored as "R": the referring rows are listed under the object but do not belong to
            // it.
            Run(connection,
                QStringLiteral("INSERT INTO AE_BS_LINKS (KIND, MASTER_CLASS_ID, LINK_NAME, DETAIL_CLASS_ID, MASTER_FIELD_NAME,"
                               " DETAIL_FIELD_NAME, CONTAINMENT, DESCRIPTION) VALUES ('D', :Master, :Name, :Detail, :MasterField,"
                               " :DetailField, 'R', :Description)"),
                {master->Id, name, detail->Id, masterField, detailField, description});
            // The new link joins the list at once, so later foreign keys in this run are checked
            // against it for both coverage and name.
            links << MetaLink{QStringLiteral("D"), master->Id, detail->Id, name, masterField, detailField, QStringLiteral("R")};
        }
    }
}

}  // namespace lw::schema
