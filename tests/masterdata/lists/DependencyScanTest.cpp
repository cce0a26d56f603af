// The dependency scan and the delete of TObjectDestroyer on the sample invoice classes,
// with marks that refer to an invoice, to one of its lines and to its note.

#include "masterdata/lists/ObjectDestroyer.h"

#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/Exception.h"
#include "platform/db/ProcContext.h"
#include "schema/tables/ClassMetadata.h"
#include "schema/demo/SampleClasses.h"
#include "support/core/Assertions.h"
#include "support/db/RefusedWrites.h"
#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

using lw::db::FieldType;
using lw::db::InParam;
using lw::db::ProcContext;

namespace {

// Builds a small invoice with a note and two lines, then checks which referring rows stop its
// deletion and that a failed delete changes nothing. SetUp registers classes, links and a release
// method as metadata rows and loads the provider last, so the provider sees them. Tests place
// blocking rows with Mark, get a newly scanned destroyer from Destroyer and read its findings
// through Links. Because a destroyer keeps the result of its scan, a mark added later shows up
// only in a new destroyer or as a refusal by Delete. The last two tests need no database and read
// the delete definitions directly.
class DependencyScanTest : public lw::test::DatabaseTest {
protected:
    void SetUp() override
    {
        OpenDatabase({.ExtraProcedures = [](lw::db::ProcCatalog& catalog) {
            // What an invoice lets go of before it is deleted: here, a visible write.
            catalog.Register(QStringLiteral("test_invoice_release"), {InParam("@invoice_id", FieldType::Integer)},
                             [](ProcContext& ctx) {
                                 ctx.Execute(QStringLiteral("UPDATE TEST_INVOICES SET MEMO = 'released' WHERE ID = ?"),
                                             {ctx.Param("invoice_id")});
                                 ctx.SetReturnValue(0);
                             });
        }});
        lw::schema::AddSampleInvoiceClasses(Connection());
        // The three references can be null, so one table can serve as dependent of the invoice, of
        // a line or of the note, depending on the column that is filled.
        Exec(QStringLiteral("CREATE TABLE TEST_MARKS (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                            " INVOICE_ID INT REFERENCES TEST_INVOICES(ID), LINE_ID INT REFERENCES TEST_INVOICE_LINES(ID),"
                            " NOTE_ID INT REFERENCES TEST_INVOICE_NOTES(ID), TEXT VARCHAR(40))"));
        lw::schema::InsertClasses(Connection(), {{"CTestMark", "TEST_MARKS", "Mark", "D", "",
                                                  {{"ObjectID", "ID", "", true},
                                                   {"InvoiceID", "INVOICE_ID"},
                                                   {"LineID", "LINE_ID"},
                                                   {"NoteID", "NOTE_ID"},
                                                   {"Text", "TEXT"}},
                                                  {},
                                                  {}}});
        // The marks of each class, and the note reached a second time from the invoice.
        const auto link = [this](const char* kind, const char* master, const char* name, const char* detail,
                                 const char* masterField, const char* detailField, const char* containment,
                                 const char* description) {
            // The values are listed in the order in which the placeholders appear in the SQL,
            // which differs from the order of the lambda's arguments: the two class names come
            // last. A misspelt class name matches no row, so the statement would insert nothing
            // and report no error.
            Exec(QStringLiteral("INSERT INTO AE_BS_LINKS (KIND, MASTER_CLASS_ID, LINK_NAME, DETAIL_CLASS_ID, MASTER_FIELD_NAME,"
                                " DETAIL_FIELD_NAME, CONTAINMENT, DESCRIPTION) SELECT :Kind, m.ID, :Name, d.ID, :MasterField,"
                                " :DetailField, :Containment, :Description FROM AE_BS_CLASSES m, AE_BS_CLASSES d"
                                " WHERE m.NAME = :Master AND d.NAME = :Detail"),
                 {QString::fromLatin1(kind), QString::fromLatin1(name), QString::fromLatin1(masterField),
                  QString::fromLatin1(detailField), QString::fromLatin1(containment), QString::fromLatin1(description),
                  QString::fromLatin1(master), QString::fromLatin1(detail)});
        };
        link("D", "CTestInvoice", "Marks", "CTestMark", "ObjectID", "InvoiceID", "R", "Invoice marks");
        link("D", "CTestInvoiceLine", "LineMarks", "CTestMark", "ObjectID", "LineID", "R", "Line marks");
        link("D", "CTestInvoiceNote", "NoteMarks", "CTestMark", "ObjectID", "NoteID", "R", "Note marks");
        link("M", "CTestInvoice", "SameNote", "CTestInvoiceNote", "NoteID", "ObjectID", "V", "Same note");
        // Binds the method "Release" of the invoice class to the procedure registered above. The
        // parameter row that follows fills its invoice_id from the object's ObjectID, and it finds
        // the method by name, so the method has to be inserted first.
        Exec(QStringLiteral("INSERT INTO AE_BS_METHODS (CLASS_ID, NAME, DB_NAME) SELECT ID, 'Release', 'test_invoice_release'"
                            " FROM AE_BS_CLASSES WHERE NAME = 'CTestInvoice'"));
        Exec(QStringLiteral("INSERT INTO AE_BS_PARAMS (METHOD_ID, POSITION, NAME, DB_NAME, OBJECT_FIELD) SELECT ID, 1,"
                            " 'invoice_id', 'invoice_id', 'ObjectID' FROM AE_BS_METHODS WHERE NAME = 'Release'"));

        Exec(QStringLiteral("INSERT INTO TEST_INVOICE_NOTES (NOTE_TEXT) VALUES ('Deliver after noon')"));
        // The note was inserted just before, so the highest ID is its own. The invoice below needs
        // that ID for NOTE_ID, which is why the note comes first.
        FNote = Scalar(QStringLiteral("SELECT MAX(ID) FROM TEST_INVOICE_NOTES")).ToInt();
        Exec(QStringLiteral("INSERT INTO TEST_INVOICES (NUMBER, NOTE_ID, AMOUNT) VALUES ('T-1', :Note, 10)"), {FNote});
        FInvoice = Scalar(QStringLiteral("SELECT MAX(ID) FROM TEST_INVOICES")).ToInt();
        for (const char* line : {"Paper", "Ink"})
            Exec(QStringLiteral("INSERT INTO TEST_INVOICE_LINES (INVOICE_ID, DESCRIPTION) VALUES (:Invoice, :Text)"),
                 {FInvoice, QString::fromLatin1(line)});
        // One line is enough to carry a mark. It has to be a line of FInvoice, or a mark on it
        // would not be found by a scan that starts at the invoice.
        FLine = Scalar(QStringLiteral("SELECT MIN(ID) FROM TEST_INVOICE_LINES")).ToInt();

        // Created after the last metadata row is written; links or methods inserted after
        // LoadMetadata would not be part of what it read.
        FProvider = std::make_unique<TEZDataProvider>(Connection());
        FProvider->LoadMetadata();
    }
    // The provider was built on the fixture's connection, so it is let go here, while the base
    // fixture still exists.
    void TearDown() override { FProvider.reset(); }

    // Fills only the named reference column and leaves the other two null, so one mark counts for
    // one link only. The column name is put into the SQL as text, since a name cannot be a bound
    // parameter; the ID is bound.
    void Mark(const char* column, int id)
    {
        Exec(QStringLiteral("INSERT INTO TEST_MARKS (%1, TEXT) VALUES (:Id, 'mark')").arg(QLatin1String(column)), {id});
    }
    // The invoice object is freed when this returns, while the tests go on to call CanDelete and
    // Delete on the result. The destroyer therefore must not need that object after its
    // construction. With release set, Delete also runs the invoice's "Release" method.
    std::unique_ptr<TObjectDestroyer> Destroyer(bool release = false)
    {
        std::unique_ptr<TEzAggregableObject> invoice = TEzAggregableObject::Create(FProvider.get(), QStringLiteral("CTestInvoice"));
        invoice->SetObjectID(FInvoice);
        invoice->Reload();
        return std::make_unique<TObjectDestroyer>(invoice.get(), release, QStringLiteral("Invoice"));
    }
    // Gives one string per blocking link, caption and count, such as "Note marks 2", so that a
    // single comparison covers which links were found, their order and their numbers.
    static QStringList Links(const TObjectDestroyer& destroyer)
    {
        QStringList links;
        for (int i = 0; i < destroyer.DependencyCount(); ++i)
            links << QStringLiteral("%1 %2").arg(destroyer.Dependency(i)->Caption()).arg(destroyer.Dependency(i)->Count());
        return links;
    }

    std::unique_ptr<TEZDataProvider> FProvider;
    int FInvoice = 0;
    int FLine = 0;
    int FNote = 0;
};

TEST_F(DependencyScanTest, ContainedObjectsAreScannedForTheirOwnBlockingLinksEachOnce)
{
    // The starting point: the invoice already has a note and two lines, and these contained rows
    // alone do not block it.
    EXPECT_TRUE(Destroyer()->CanDelete());

    // A mark on a line and on the note: the contained objects' own links block. The note
    // is reached through two links and listed once.
    Mark("LINE_ID", FLine);
    // Two marks on the note tell the two kinds of repetition apart: the count must be 2, yet the
    // link must appear once although two links lead to the note.
    Mark("NOTE_ID", FNote);
    Mark("NOTE_ID", FNote);
    const std::unique_ptr<TObjectDestroyer> destroyer = Destroyer();
    EXPECT_FALSE(destroyer->CanDelete());
    EXPECT_EQ(Links(*destroyer), (QStringList{QStringLiteral("Line marks 1"), QStringLiteral("Note marks 2")}));
    // No list definition for the marks: the one default column.
    const TDependenceInfo& marks = *destroyer->Dependency(0);
    // Stops here if the size is wrong, because the next lines index the first column.
    ASSERT_EQ(marks.Columns().size(), 1u);
    EXPECT_EQ(marks.Columns()[0].Caption(),
              QStringLiteral("[-=CTestMark=-].ObjectID   -=Update your XML-resource for columns=-"));
    EXPECT_EQ(marks.ItemClassName(), QStringLiteral("CTestMark"));

    // The invoice's own link, with the contained ones, sorted by description.
    Mark("INVOICE_ID", FInvoice);
    EXPECT_EQ(Links(*Destroyer()),
              (QStringList{QStringLiteral("Invoice marks 1"), QStringLiteral("Line marks 1"), QStringLiteral("Note marks 2")}));
}

TEST_F(DependencyScanTest, DeleteIsOneTransactionThatRefusesADependentAddedAfterTheScan)
{
    // Scanned with nothing in the way; a mark arrives before the delete.
    const std::unique_ptr<TObjectDestroyer> late = Destroyer(true);
    ASSERT_TRUE(late->CanDelete());
    Mark("LINE_ID", FLine);
    // Taken after the mark is inserted, so the mark is part of the state that must be kept.
    const QString before = Db().Digest();
    EXPECT_FALSE(late->Delete());
    EXPECT_EQ(Db().Digest(), before);   // "Release" rolled back with the rest
    // The procedure sets MEMO to 'released'. An empty text here shows that this write did not
    // outlast the refusal.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MEMO FROM TEST_INVOICES WHERE ID = :Id"), {FInvoice}).ToString(), QString());

    // The mark gone: released and deleted, lines and all.
    Exec(QStringLiteral("DELETE FROM TEST_MARKS"));
    // A new destroyer scans again, instead of going on with the one that has already refused.
    const std::unique_ptr<TObjectDestroyer> destroyer = Destroyer(true);
    ASSERT_TRUE(destroyer->CanDelete());
    EXPECT_TRUE(destroyer->Delete());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TEST_INVOICES WHERE ID = :Id"), {FInvoice}).ToInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TEST_INVOICE_LINES WHERE INVOICE_ID = :Id"), {FInvoice}).ToInt(), 0);
    // Delete must close its own transaction on success; the next test asks the same after a
    // failure.
    EXPECT_FALSE(Connection().InTransaction());
}

TEST_F(DependencyScanTest, AFailingDeleteAnswersFalseAndLeavesEverything)
{
    // Only deletes of invoice lines are refused. No row depends on the invoice, so the scan passes
    // and the failure comes in the middle of Delete, where earlier writes have to be rolled back.
    lw::test::RefuseWrites(Connection(), QStringLiteral("TEST_INVOICE_LINES"), QStringLiteral("DELETE"), QString(),
                           QStringLiteral("The test keeps the lines."));
    const QString before = Db().Digest();
    const std::unique_ptr<TObjectDestroyer> destroyer = Destroyer(true);
    ASSERT_TRUE(destroyer->CanDelete());
    EXPECT_FALSE(destroyer->Delete());
    EXPECT_EQ(Db().Digest(), before);
    EXPECT_FALSE(Connection().InTransaction());
}

TEST(ObjectDeleteDefinitions, TheBuiltInDocumentGivesLinksColumnsAndRules)
{
    // Constructed without a text, it works from the built-in document; the next test passes its
    // own XML instead.
    const TObjectDeleteDefinitions definitions;
    EXPECT_EQ(definitions.NonBlockingLinks(QStringLiteral("CDEItem")),
              (QStringList{QStringLiteral("PurchasePerformerInfos"), QStringLiteral("InventoryItems"),
                           QStringLiteral("SellPerformerInfos"), QStringLiteral("ItemInfo")}));
    EXPECT_TRUE(definitions.NonBlockingLinks(QStringLiteral("CDECustomer")).isEmpty());

    QStringList paths;
    std::vector<TObjectListColumn> columns;
    definitions.ListDefinition(QStringLiteral("CDEUomRelation"), paths, columns);
    // The paths name the objects that the columns reach into. The fourth column reads
    // MeasurableItem.Item.Number, which goes through the second of them.
    EXPECT_EQ(paths, (QStringList{QStringLiteral("MeasurableItem.Uom"), QStringLiteral("MeasurableItem.Item")}));
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(columns[3].Caption(), QStringLiteral("Item Number"));
    EXPECT_EQ(columns[3].ObjectProperty(), QStringLiteral("MeasurableItem.Item.Number"));
    EXPECT_EQ(columns[3].Width(), 120);
    // A column has either a fixed width, like this one with 120, or sizes itself, like the last
    // one. Index counts from 0 and matches the position in the vector.
    EXPECT_FALSE(columns[3].AutoSize());
    EXPECT_TRUE(columns[4].AutoSize());
    EXPECT_EQ(columns[4].Index(), 4);

    struct Rule { const char* className; const char* property; const char* value; };
    // The same status rule is reached by different paths: a document has DocStatus itself, an
    // invoice gets to it through Document. A class without a rule must give two empty strings
    // rather than raise an error.
    for (const Rule& r : {Rule{"CDEDocument", "DocStatus.Description", "Current"},
                          Rule{"CDEInvoice", "Document.DocStatus.Description", "Current"}, Rule{"CDEVendor", "", ""}}) {
        QString property;
        QString value;
        definitions.DeleteRule(QString::fromLatin1(r.className), property, value);
        EXPECT_EQ(property, QLatin1String(r.property)) << r.className;
        EXPECT_EQ(value, QLatin1String(r.value)) << r.className;
    }
}

TEST(ObjectDeleteDefinitions, ADocumentWithoutItsPartsIsRefusedWithTheirNames)
{
    struct Case { const char* xml; const char* raised; };
    // The first text has a root with nothing in it. The second has the list definition but not the
    // part that holds the dependency data, so reading gets one step further before it fails with a
    // different message.
    const Case cases[] = {
        {"<ENTITY Type=\"Object\"/>", "Root Object Definition Element not found."},
        {"<ENTITY Type=\"Object\"><ENTITY Type=\"Object\" Name=\"ObjectListDefinition\" ClassName=\"C\"/></ENTITY>",
         "Dependencies Object list provider data not found"},
    };
    for (const Case& c : cases) {
        // Constructed outside the lambda, so the error is expected from the first lookup and not
        // from the constructor.
        const TObjectDeleteDefinitions definitions{QString::fromLatin1(c.xml)};
        EXPECT_EQ(lw::test::RaisedText([&] { definitions.NonBlockingLinks(QStringLiteral("CDEItem")); }),
                  QLatin1String(c.raised));
    }
}

}  // namespace
