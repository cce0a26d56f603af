/*
 * Creates the tables and views that describe the object model and fills them from the class
 * catalogue. CreateClassMetadata runs the table statements first and then hands the catalogue to
 * InsertClasses. That writes classes with their fields, then parents and links, and last rebuilds
 * the ancestor table, through which the views show inherited fields and links. Rows refer to each
 * other by generated ids, which are looked up again by class name, so class names must be unique.
 */
#include "schema/ClassMetadata.h"

#include "platform/db/Command.h"
#include "platform/db/Connection.h"

#include <QHash>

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
    " CONTAINMENT CHAR(1) NOT NULL DEFAULT 'R' CHECK (CONTAINMENT IN ('V', 'R')))",
    // Each class with itself and every parent class (kept by InsertClasses), so a
    // class read as an object lists its parents' fields and links as its own.
    "CREATE TABLE AE_BS_CLASS_ANCESTORS ("
    " CLASS_ID INT NOT NULL REFERENCES AE_BS_CLASSES(ID), ANCESTOR_ID INT NOT NULL REFERENCES AE_BS_CLASSES(ID),"
    " DEPTH INT NOT NULL, PRIMARY KEY (CLASS_ID, ANCESTOR_ID))",
    "CREATE VIEW V_AE_BS_CLASS_FIELDS AS SELECT f.ID AS ID, a.CLASS_ID AS CLASS_ID, f.NAME AS NAME,"
    " f.DB_NAME AS DB_NAME, f.DESCRIPTION AS DESCRIPTION, f.TYPE AS TYPE, f.SYSTEM AS SYSTEM"
    " FROM AE_BS_CLASS_ANCESTORS a JOIN AE_BS_FIELDS f ON f.CLASS_ID = a.ANCESTOR_ID",
    "CREATE VIEW V_AE_BS_MASTER_LINKS AS SELECT l.ID AS ID, a.CLASS_ID AS MASTER_CLASS_ID, l.LINK_NAME AS LINK_NAME,"
    " l.CONTAINMENT AS CONTAINMENT, e.NAME AS END_CLASS_NAME FROM AE_BS_CLASS_ANCESTORS a"
    " JOIN AE_BS_LINKS l ON l.MASTER_CLASS_ID = a.ANCESTOR_ID JOIN AE_BS_CLASSES e ON e.ID = l.DETAIL_CLASS_ID"
    " WHERE l.KIND = 'M'",
    "CREATE VIEW V_AE_BS_DETAIL_LINKS AS SELECT l.ID AS ID, a.CLASS_ID AS MASTER_CLASS_ID, l.LINK_NAME AS LINK_NAME,"
    " l.CONTAINMENT AS CONTAINMENT, e.NAME AS END_CLASS_NAME FROM AE_BS_CLASS_ANCESTORS a"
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

// Tables of the catalogued classes (the company's table is the schema's
// COMPANY; accounts and persons are the ledger's, LedgerTables.cpp).
const char* const ClassTables[] = {
};

// Values are bound by position, not by name: the first value goes to the first placeholder in the
// text. Reordering the placeholders of a statement means reordering its list of values.
void Exec(lw::db::Connection& connection, const QString& sql, const QVector<Variant>& values = {})
{
    lw::db::Command command(connection);
    command.SetCommandText(sql);
    for (int i = 0; i < values.size(); ++i)
        command.Params(i).Value = values[i];
    command.Execute();
}

// Gives the first column of the first row. No row gives Null, which a caller cannot tell from a
// stored null.
Variant Scalar(lw::db::Connection& connection, const QString& sql, const QVector<Variant>& values)
{
    lw::db::Command command(connection);
    command.SetCommandText(sql);
    for (int i = 0; i < values.size(); ++i)
        command.Params(i).Value = values[i];
    lw::db::RecordSetPtr set = command.Open();
    set->First();
    return set->Eof() ? Variant::Null() : set->Fields(0).Value();
}

// The class specs write "" for a part that does not apply; the tables hold NULL for it.
Variant OrNull(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

}  // namespace

// Works in two passes and then rebuilds the ancestors. The tables must exist, and a class name
// already stored is rejected by the UNIQUE constraint, so a class can be inserted once only.
// Parents and link targets are looked up in the table, so they may come from this list or from an
// earlier call.
void InsertClasses(lw::db::Connection& connection, const QVector<ClassSpec>& classes)
{
    // An unknown name gives Null. As a link target it is rejected by the NOT NULL column; as a
    // parent it leaves PARENT_CLASS_ID null.
    auto classId = [&](const QString& name) {
        return Scalar(connection, QStringLiteral("SELECT ID FROM AE_BS_CLASSES WHERE NAME = :Name"), {name});
    };
    for (const ClassSpec& c : classes) {
        Exec(connection,
             QStringLiteral("INSERT INTO AE_BS_CLASSES (NAME, DB_NAME, DESCRIPTION, TYPE) "
                            "VALUES (:Name, :DbName, :Description, :Type)"),
             {c.Name, OrNull(c.DbName), OrNull(c.Description), OrNull(c.Type)});
        const Variant id = classId(c.Name);
        // Only the class's own fields are stored; those of its parents come in through
        // V_AE_BS_CLASS_FIELDS.
        for (const FieldSpec& f : c.Fields)
            Exec(connection,
                 QStringLiteral("INSERT INTO AE_BS_FIELDS (CLASS_ID, NAME, DB_NAME, TYPE, SYSTEM) "
                                "VALUES (:ClassID, :Name, :DbName, :Type, :System)"),
                 {id, f.Name, OrNull(f.DbName), OrNull(f.Type), f.System});
    }
    // Parents and links name other classes: once every class has its row.
    for (const ClassSpec& c : classes) {
        const Variant id = classId(c.Name);
        if (!c.Parent.isEmpty())
            Exec(connection, QStringLiteral("UPDATE AE_BS_CLASSES SET PARENT_CLASS_ID = :Parent WHERE ID = :ID"),
                 {classId(c.Parent), id});
        // For both kinds MASTER_CLASS_ID holds the declaring class and DETAIL_CLASS_ID the target:
        // CDECompany is the master of its link BillAddress (M) as well as of Persons (D). An empty
        // containment is written as "R" here, because the column's default applies only when an
        // insert omits the column, and the CHECK refuses an empty text.
        auto addLinks = [&](const QVector<LinkSpec>& links, const char* kind) {
            for (const LinkSpec& l : links)
                Exec(connection,
                     QStringLiteral("INSERT INTO AE_BS_LINKS (KIND, MASTER_CLASS_ID, LINK_NAME, DETAIL_CLASS_ID, "
                                    "MASTER_FIELD_NAME, DETAIL_FIELD_NAME, REVERSE_LINK_NAME, CLASS_FIELD_NAME, "
                                    "CONTAINMENT) VALUES (:Kind, :Master, :Name, :Detail, :MasterField, "
                                    ":DetailField, :Reverse, :ClassField, :Containment)"),
                     {QString::fromLatin1(kind), id, l.Name, classId(l.TargetClass), OrNull(l.MasterField),
                      OrNull(l.DetailField), OrNull(l.ReverseLink), OrNull(l.ClassField),
                      l.Containment.isEmpty() ? QStringLiteral("R") : l.Containment});
        };
        addLinks(c.MasterLinks, "M");
        addLinks(c.DetailLinks, "D");
    }
    // The table is derived from the parent ids of all stored classes, so it is emptied and built
    // anew; adding to the old rows would break its primary key.
    Exec(connection, QStringLiteral("DELETE FROM AE_BS_CLASS_ANCESTORS"));
    // If C has parent B and B has parent A, C gets the rows (C, 0), (B, 1) and (A, 2). The depth
    // makes each step a new row, so UNION alone would not end a cycle of parents; the limit of 32
    // does, and it also caps how far up ancestors are found. MIN with GROUP BY keeps one row for
    // each pair, as the primary key demands.
    Exec(connection, QStringLiteral(
        "INSERT INTO AE_BS_CLASS_ANCESTORS (CLASS_ID, ANCESTOR_ID, DEPTH) "
        "WITH RECURSIVE chain(CLASS_ID, ANCESTOR_ID, DEPTH) AS ("
        " SELECT ID, ID, 0 FROM AE_BS_CLASSES"
        " UNION SELECT chain.CLASS_ID, c.PARENT_CLASS_ID, chain.DEPTH + 1 FROM chain"
        " JOIN AE_BS_CLASSES c ON c.ID = chain.ANCESTOR_ID WHERE c.PARENT_CLASS_ID IS NOT NULL AND chain.DEPTH < 32)"
        " SELECT CLASS_ID, ANCESTOR_ID, MIN(DEPTH) FROM chain GROUP BY CLASS_ID, ANCESTOR_ID"));
}

// Meant for a database without these tables: the statements have no IF NOT EXISTS, so a second run
// fails at the first one.
void CreateClassMetadata(lw::db::Connection& connection)
{
    // The statements run in array order, which matters for the index, whose table must exist. A
    // foreign key may name a later table, as AE_BS_CLASSES does with AE_BS_PACKAGES, since SQLite
    // does not look for it at creation.
    for (const char* sql : MetadataTables)
        Exec(connection, QString::fromLatin1(sql));
    for (const char* sql : ClassTables)
        Exec(connection, QString::fromLatin1(sql));
    // Comes last, because it writes to the class, field, link and ancestor tables created above.
    InsertClasses(connection, ClassCatalogue());
}

}  // namespace lw::schema
