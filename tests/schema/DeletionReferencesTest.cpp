// Deleting an object never leaves a row that refers to it: every column holding the key
// of a class's row is declared with REFERENCES, and a link of that class lists the rows
// that hold it, so the dependency scan finds them before the delete.

#include "support/db/SchemaCatalog.h"
#include "support/db/TestDatabase.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// One declared foreign key: Table.Column holds the key of a row in Target. The names are in upper
// case, as are the catalog names they are compared with.
struct Reference {
    QString Table;
    QString Column;
    QString Target;
};

// One row of AE_BS_LINKS with its class ids replaced by class names. SetUp fills the members by
// position, so their order must stay that of the SELECT there.
struct Link {
    QString Kind;
    QString Name;
    QString Master;
    QString Detail;
    QString MasterField;
    QString DetailField;
    QString Containment;
    QString ClassField;
    QString Description;
};

class DeletionReferencesTest : public lw::test::DatabaseTest {
protected:
    // Loads both descriptions of the schema into memory: the keys the database declares, and the
    // classes, fields and links in the metadata tables. The tests then only compare the two.
    void SetUp() override
    {
        OpenDatabase({.Demo = true});
        QHash<QString, QString> viewSql;
        // Names are folded to upper case wherever they are read, so that the catalog, the view
        // text and the metadata can be matched by plain equality.
        for (const QString& table : lw::test::TableNames(Connection()))
            FTables.insert(table.toUpper());
        const QHash<QString, QString> views = lw::test::ViewDefinitions(Connection());
        for (auto it = views.cbegin(); it != views.cend(); ++it)
            viewSql.insert(it.key().toUpper(), it.value().toUpper());
        // FTables has to be complete before this point, since it drives this loop and later tells
        // table names from other words in a view.
        for (const QString& table : std::as_const(FTables)) {
            for (const lw::test::ForeignKey& key : lw::test::ForeignKeys(Connection(), table))
                FReferences.append({table, key.Column.toUpper(), key.Table.toUpper()});
            for (const lw::test::ColumnInfo& column : lw::test::Columns(Connection(), table)) {
                FColumns[table].insert(column.Name.toUpper());
                if (column.Key)
                    FKeys[table].insert(column.Name.toUpper());
            }
        }
        // A class's tables: its own, or those its view reads.
        static const QRegularExpression word(QStringLiteral("[A-Z_][A-Z0-9_]*"));
        for (auto set = Open("SELECT NAME, DB_NAME FROM AE_BS_CLASSES"); !set->Eof(); set->Next()) {
            const QString name = set->Fields(0).Value().ToString();
            const QString dbName = set->Fields(1).Value().ToString().toUpper();
            // A class stored directly in a table has just that table, and its view lookup is
            // skipped.
            if (FTables.contains(dbName)) {
                FClassTables[name].insert(dbName);
                continue;
            }
            // Takes each word of the view's SQL that is also a table name, so joined tables count
            // as the class's tables too. Column names, keywords and names of other views are
            // dropped by the FTables test. A name with no view gives empty text and so no tables.
            for (auto m = word.globalMatch(viewSql.value(dbName)); m.hasNext();)
                if (const QString w = m.next().captured(); FTables.contains(w))
                    FClassTables[name].insert(w);
        }
        // Maps class and field name to the database column, because links name fields while
        // foreign keys name columns.
        for (auto set = Open("SELECT c.NAME AS CLASS_NAME, f.NAME AS FIELD_NAME, f.DB_NAME FROM V_AE_BS_CLASS_FIELDS f JOIN AE_BS_CLASSES c ON c.ID = f.CLASS_ID");
             !set->Eof(); set->Next())
            FFieldColumns[set->Fields(0).Value().ToString()][set->Fields(1).Value().ToString()] =
                set->Fields(2).Value().ToString().toUpper();
        for (auto set = Open("SELECT l.KIND, l.LINK_NAME, m.NAME AS MASTER_NAME, d.NAME AS DETAIL_NAME, l.MASTER_FIELD_NAME, l.DETAIL_FIELD_NAME,"
                             " l.CONTAINMENT, l.CLASS_FIELD_NAME, l.DESCRIPTION FROM AE_BS_LINKS l"
                             " JOIN AE_BS_CLASSES m ON m.ID = l.MASTER_CLASS_ID JOIN AE_BS_CLASSES d ON d.ID = l.DETAIL_CLASS_ID");
             !set->Eof(); set->Next()) {
            QStringList v;
            // Nine is the number of columns selected and of members in Link. A null becomes an
            // empty string, which the tests rely on when they ask whether ClassField is empty.
            for (int i = 0; i < 9; ++i)
                v << (set->Fields(i).Value().IsEmptyOrNull() ? QString() : set->Fields(i).Value().ToString());
            FLinks.append({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
        }
    }

    lw::db::RecordSetPtr Open(const QString& sql) { return Db().Open(sql); }
    lw::db::RecordSetPtr Open(const char* sql) { return Db().Open(QString::fromLatin1(sql)); }

    // Gives an empty string for an unknown class or field, which equals no real column name, so
    // such a link covers nothing.
    QString Column(const QString& className, const QString& field) const { return FFieldColumns.value(className).value(field); }
    bool Stores(const QString& className, const QString& table) const { return FClassTables.value(className).contains(table); }
    bool IsClassTable(const QString& table) const
    {
        for (const QSet<QString>& tables : FClassTables)
            if (tables.contains(table))
                return true;
        return false;
    }

    // A detail link of the referenced class lists the rows; or the referring row owns
    // ("V") the row it refers to, which goes with it.
    bool Covered(const Reference& r) const
    {
        for (const Link& l : FLinks) {
            // The referring table belongs to the detail class here, so the column is looked up
            // through the link's detail field.
            if (l.Kind == QLatin1String("D") && Stores(l.Master, r.Target) && Stores(l.Detail, r.Table)
                && Column(l.Detail, l.DetailField) == r.Column)
                return true;
            // The roles are swapped for an owned row: the master class holds the referring column,
            // and the target table belongs to the detail class.
            if (l.Kind == QLatin1String("M") && l.Containment == QLatin1String("V") && Stores(l.Master, r.Table)
                && Stores(l.Detail, r.Target) && Column(l.Master, l.MasterField) == r.Column)
                return true;
        }
        return false;
    }

    QSet<QString> FTables;
    QHash<QString, QSet<QString>> FColumns;
    // Key columns by table. A reference held in one of them marks a row that shares its parent's
    // identity.
    QHash<QString, QSet<QString>> FKeys;
    QVector<Reference> FReferences;
    QHash<QString, QSet<QString>> FClassTables;
    QHash<QString, QHash<QString, QString>> FFieldColumns;
    QVector<Link> FLinks;
};

TEST_F(DeletionReferencesTest, EveryReferenceToAClassesRowIsListedByALink)
{
    // If no foreign keys were read, the loop would find nothing uncovered and the test would pass
    // without checking anything.
    ASSERT_FALSE(FReferences.isEmpty());
    QStringList uncovered;
    // The class metadata is not deleted as objects.
    const QStringList notObjects = {QStringLiteral("AE_BS_")};
    // Three sorts of reference are passed over: those held in a key column, those whose target is
    // not a table of some class, and those held by the metadata tables. The rest must be covered
    // by a link.
    for (const Reference& r : std::as_const(FReferences)) {
        // A kind's own row beside its parent's is the same object.
        if (FKeys.value(r.Table).contains(r.Column) || !IsClassTable(r.Target)
            || std::any_of(notObjects.begin(), notObjects.end(), [&](const QString& p) { return r.Table.startsWith(p); }))
            continue;
        if (!Covered(r))
            uncovered << QStringLiteral("%1.%2 -> %3").arg(r.Table, r.Column, r.Target);
    }
    // FTables is a hash set with no fixed order; sorting keeps the failure list the same from run
    // to run.
    uncovered.sort();
    EXPECT_TRUE(uncovered.isEmpty()) << uncovered.join(QLatin1Char('\n')).toStdString();
}

// The opposite direction of the test above: it starts from the links and looks for a foreign key
// behind each one.
TEST_F(DeletionReferencesTest, EveryLinkKeyColumnIsDeclaredWithItsReference)
{
    QStringList undeclared;
    for (const Link& l : std::as_const(FLinks)) {
        // Links of the metadata itself, rows typed by a class column, and a kind's own row.
        if (l.Kind != QLatin1String("D") || l.Master.startsWith(QLatin1String("CAEClass")) || !l.ClassField.isEmpty()
            || l.DetailField == QLatin1String("ObjectID") || l.MasterField != QLatin1String("ObjectID"))
            continue;
        // If the detail field has no column in the metadata this is empty, no reference matches,
        // and the link is reported as undeclared.
        const QString column = Column(l.Detail, l.DetailField);
        bool declared = false;
        // One match is enough. A class may have several tables, and the key column needs its
        // reference in just one of them.
        for (const Reference& r : std::as_const(FReferences))
            declared = declared || (r.Column == column && Stores(l.Detail, r.Table) && Stores(l.Master, r.Target));
        if (!declared)
            undeclared << QStringLiteral("%1.%2 (%3.%4)").arg(l.Master, l.Name, l.Detail, l.DetailField);
    }
    undeclared.sort();
    EXPECT_TRUE(undeclared.isEmpty()) << undeclared.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DeletionReferencesTest, EveryLinkHasADescription)
{
    QStringList blank;
    // The text is trimmed first, so a description made only of spaces counts as blank.
    for (const Link& l : std::as_const(FLinks))
        if (l.Description.trimmed().isEmpty())
            blank << l.Master + QLatin1Char('.') + l.Name;
    EXPECT_TRUE(blank.isEmpty()) << blank.join(QLatin1Char(' ')).toStdString();
    // The text of a link made from its name.
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT l.DESCRIPTION FROM AE_BS_LINKS l JOIN AE_BS_CLASSES c ON c.ID = l.MASTER_CLASS_ID"
                                         " WHERE c.NAME = 'CDEPerson' AND l.LINK_NAME = 'SubPersons'"))
                  .ToString(),
              QStringLiteral("Sub Persons"));
}

}  // namespace
