/*
 * Checks collections of business objects, both a top-level one and the lines that hang on an
 * invoice: loading, filtering, sorting, deleting, saving and assigning. The line tests change the
 * collection in memory, and those about storage then call Save on it or on its invoice and compare
 * the traced SQL with the rows left in the table. A filter decides which items GetCount and
 * GetItem show, while removed stored items wait in a list of their own until a save deletes their
 * rows.
 */
#include "ObjectModelFixture.h"

#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "platform/core/Exception.h"

namespace {

// Reads the items through GetCount and GetItem, so with a filter active the result holds the
// visible items only, in their current order.
QStringList Texts(TEzAggregableObjectCollection& collection, const char* property)
{
    QStringList texts;
    for (int i = 0; i < collection.GetCount(); ++i)
        texts.append(collection.GetItem(i)->GetPropertyByName(QString::fromLatin1(property))->GetAsString());
    return texts;
}

}  // namespace

// Fixture with invoice 10 and its three stored lines. The invoice object is created anew for each
// test, so filters, sort orders and pending deletions do not carry over.
class CollectionTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Brindle')"));
        Exec(QStringLiteral("INSERT INTO TEST_INVOICES (ID, NUMBER, COMPANY_ID) VALUES (10, 'INV-10', 1)"));
        int line = 0;
        for (const char* d : {"Bolts", "anchors", "Brackets"})
            Exec(QStringLiteral("INSERT INTO TEST_INVOICE_LINES (INVOICE_ID, LINE_NO, DESCRIPTION) VALUES (10, :N, :D)"),
                 {++line, QString::fromLatin1(d)});
        FInvoice = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestInvoice"));
        FInvoice->SetObjectID(10);
    }
    void TearDown() override
    {
        // The invoice was created with the base fixture's provider, so it is freed before the base
        // class tears down.
        FInvoice.reset();
        ObjectModelTest::TearDown();
    }

    // The collection hangs on the invoice's property, so the reference is good only while FInvoice
    // lives.
    TEzAggregableObjectCollection& Lines()
    {
        return *FInvoice->GetPropertyByName(QStringLiteral("Lines"))->GetAsCollection();
    }
    int StoredLines() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM TEST_INVOICE_LINES")).ToInt(); }

    std::unique_ptr<TEzAggregableObject> FInvoice;
};

TEST_F(CollectionTest, TopLevelCollectionLoadsOnceWhenAsked)
{
    auto companies = TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CDECompany"));
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Second')"));
    EXPECT_EQ(companies->GetCount(), 0);   // nothing until loaded
    StartTrace();
    // This call is what fills the collection. "Second" was inserted after Create and still
    // appears, because the rows are read only now.
    companies->Save(1);
    EXPECT_EQ(Texts(*companies, "Name"), (QStringList{"Brindle", "Second"}));
    // One set for all rows: no call per row, not even when the items are read.
    EXPECT_EQ(TracedProcs(), QStringList{QStringLiteral("ae_bs_GetObjectDataSet")});
    EXPECT_EQ(companies->GetItem(0)->State(), TEzAggregableObject::StateCreated);
}

TEST_F(CollectionTest, FilterViewIsBuiltOnceAndCleared)
{
    TEzAggregableObjectCollection& lines = Lines();
    lines.SetFilter(QStringLiteral("Description LIKE 'b%' AND LineNo <> 2"));
    EXPECT_TRUE(lines.FilterActive());
    EXPECT_EQ(Texts(lines, "Description"), (QStringList{"Bolts", "Brackets"}));
    lines.AddNew()->GetPropertyByName(QStringLiteral("Description"))->SetValue(QStringLiteral("Braces"));
    EXPECT_EQ(lines.GetCount(), 2);   // added after the filter was applied
    // The view is not kept up to date by itself. Applied again, it takes in "Braces" as well: its
    // empty line number passes "LineNo <> 2".
    lines.ApplyFilter();
    EXPECT_EQ(lines.GetCount(), 3);
    lines.ClearFilter();
    EXPECT_EQ(lines.GetCount(), 4);
    // Clearing the filter switches the view off but keeps the text.
    EXPECT_EQ(lines.FilterText(), QStringLiteral("Description LIKE 'b%' AND LineNo <> 2"));
}

TEST_F(CollectionTest, BadFilterLeavesAnEmptyActiveView)
{
    TEzAggregableObjectCollection& lines = Lines();
    try {
        // The operator must be in capitals: "like" is refused, though the same condition with LIKE
        // is valid.
        lines.SetFilter(QStringLiteral("Description like 'B%'"));
        FAIL() << "no error";
    } catch (const lw::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Error parsing Filter: invalid condition operator \"like\" on line 1"));
    }
    // After the error the collection shows nothing rather than all its items, so a caller that
    // catches the error must clear or replace the filter to see them again.
    EXPECT_TRUE(lines.FilterActive());
    EXPECT_EQ(lines.GetCount(), 0);
}

TEST_F(CollectionTest, SortsByPathWithEmptyValuesFirstAscending)
{
    TEzAggregableObjectCollection& lines = Lines();
    lines.AddNew();   // no description
    lines.Sort(QStringLiteral("Description"), false);
    // Case is ignored: an exact comparison would put "Bolts" and "Brackets" before "anchors".
    // Descending order is the full reverse, so the empty value then comes last.
    EXPECT_EQ(Texts(lines, "Description"), (QStringList{"", "anchors", "Bolts", "Brackets"}));
    lines.Sort(QStringLiteral("Description"), true);
    EXPECT_EQ(Texts(lines, "Description"), (QStringList{"Brackets", "Bolts", "anchors", ""}));
    lines.Sort(QStringLiteral("LineNo"), true);
    EXPECT_EQ(Texts(lines, "LineNo"), (QStringList{"3", "2", "1", ""}));
    // A path through a master link walks to the linked object.
    lines.Sort(QStringLiteral("Invoice.Number"), false);
    EXPECT_EQ(lines.GetCount(), 4);
}

TEST_F(CollectionTest, SortSurvivesInconsistentComparisons)
{
    TEzAggregableObjectCollection& lines = Lines();
    // Numbers, numeric texts and words in one column give the comparison no single natural order
    // to follow.
    const QVector<Variant> values = {5, QStringLiteral("10"), QStringLiteral("abc"), 3, QStringLiteral("4"), 2.5,
                                     QStringLiteral("x"), 40};
    for (const Variant& value : values)
        lines.AddNew()->GetPropertyByName(QStringLiteral("Description"))->SetValue(value);
    lines.Sort(QStringLiteral("Description"), false);
    // The order itself is not checked, only that nothing is lost or doubled: 3 stored and 8 added
    // lines must give 11 items and 11 different pointers.
    EXPECT_EQ(lines.GetCount(), 3 + values.size());
    QSet<TEzAggregableObject*> distinct;
    for (int i = 0; i < lines.GetCount(); ++i)
        distinct.insert(lines.GetItem(i));
    EXPECT_EQ(distinct.size(), lines.GetCount());
}

TEST_F(CollectionTest, DeletingStoredAndNewItems)
{
    TEzAggregableObjectCollection& lines = Lines();
    lines.AddNew()->GetPropertyByName(QStringLiteral("Description"))->SetValue(QStringLiteral("new"));
    // The new line at index 3 goes first. Deleting index 0 before it would move it to index 2.
    lines.Delete(3);   // never stored: just goes
    lines.Delete(0);   // stored: deleted on save
    EXPECT_EQ(lines.GetCount(), 2);
    EXPECT_EQ(lines.RemovedCount(), 1);
    StartTrace();
    lines.Save(0);
    EXPECT_EQ(TracedTexts(), QStringList{QStringLiteral("DELETE TEST_INVOICE_LINES WHERE ID=:ObjectID")});
    EXPECT_EQ(StoredLines(), 2);
}

TEST_F(CollectionTest, DeleteAllWithFilterActiveRemovesEveryItem)
{
    TEzAggregableObjectCollection& lines = Lines();
    lines.AddNew()->GetPropertyByName(QStringLiteral("Description"))->SetValue(QStringLiteral("unsaved"));
    lines.SetFilter(QStringLiteral("Description = 'Bolts'"));
    ASSERT_EQ(lines.GetCount(), 1);
    // The filter shows one of four items, yet all four go. ItemCount looks past the view and
    // proves that no hidden item stayed behind.
    lines.DeleteAll();
    EXPECT_EQ(lines.GetCount(), 0);
    EXPECT_EQ(lines.ItemCount(), 0);
    EXPECT_EQ(lines.RemovedCount(), 3);   // the stored ones; the unsaved one is freed
    StartTrace();
    lines.Save(0);
    EXPECT_EQ(CountTexts(QStringLiteral("DELETE TEST_INVOICE_LINES")), 3);
    EXPECT_EQ(CountTexts(QStringLiteral("INSERT")), 0);
    EXPECT_EQ(StoredLines(), 0);
}

TEST_F(CollectionTest, DeleteSaveInsertSaveKeepsTheNewRow)
{
    TEzAggregableObjectCollection& lines = Lines();
    lines.Delete(0);
    StartTrace();
    // Saving the invoice reaches the removed line too; the separate save of the lines below then
    // finds nothing left to delete.
    FInvoice->Save(0);   // a "Stored" master still saves its lines
    EXPECT_EQ(CountTexts(QStringLiteral("DELETE TEST_INVOICE_LINES")), 1);
    EXPECT_EQ(StoredLines(), 2);
    lines.Save(0);
    EXPECT_EQ(CountTexts(QStringLiteral("DELETE")), 1);   // committed: the removed item is gone
    EXPECT_EQ(lines.RemovedCount(), 0);

    TEzAggregableObject* added = lines.AddNew();
    added->GetPropertyByName(QStringLiteral("Description"))->SetValue(QStringLiteral("Washers"));
    lines.Save(0);
    EXPECT_EQ(StoredLines(), 3);
    // The new line was never given an invoice key by the test: the collection passes on the 10 of
    // its master.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT INVOICE_ID FROM TEST_INVOICE_LINES WHERE DESCRIPTION = 'Washers'")).ToInt(), 10);
    // The removed item's DELETE is not sent again.
    EXPECT_EQ(CountTexts(QStringLiteral("DELETE TEST_INVOICE_LINES")), 1);
    EXPECT_EQ(lines.GetCount(), 3);
}

TEST_F(CollectionTest, NewMasterGivesItsKeyToItsDetails)
{
    auto invoice = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestInvoice"));
    auto* lines = invoice->GetPropertyByName(QStringLiteral("Lines"))->GetAsCollection();
    EXPECT_EQ(lines->GetCount(), 0);
    TEzAggregableObject* line = lines->AddNew();
    line->GetPropertyByName(QStringLiteral("Description"))->SetValue(QStringLiteral("first"));
    EXPECT_EQ(line->State(), TEzAggregableObject::StateModified);
    // The link back to the master works in memory, before either object has a key.
    EXPECT_EQ(line->GetPropertyByName(QStringLiteral("Invoice"))->GetAsObject(), invoice.get());
    invoice->GetPropertyByName(QStringLiteral("Number"))->SetValue(QStringLiteral("INV-20"));
    // The invoice has to be stored first, since its key exists only after its insert. The line
    // then takes that key into InvoiceID and is stored with it.
    invoice->Save(0);
    EXPECT_EQ(line->Row()->GetFieldValue(QStringLiteral("InvoiceID")).ToInt(), invoice->GetObjectID().ToInt());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT INVOICE_ID FROM TEST_INVOICE_LINES WHERE DESCRIPTION = 'first'")).ToInt(),
              invoice->GetObjectID().ToInt());
}

TEST_F(CollectionTest, AssignCopiesTheVisibleItems)
{
    TEzAggregableObjectCollection& lines = Lines();
    lines.SetFilter(QStringLiteral("Description LIKE 'B%'"));
    auto invoice = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestInvoice"));
    auto* copy = invoice->GetPropertyByName(QStringLiteral("Lines"))->GetAsCollection();
    // The filter hides "anchors", so two of the three lines are copied.
    copy->Assign(lines);
    EXPECT_EQ(Texts(*copy, "Description"), (QStringList{"Bolts", "Brackets"}));
}
