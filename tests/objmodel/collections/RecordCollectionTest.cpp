// A top-level collection keeps its rows as records: filter, sort and value reads
// answer as the objects would, and an object is made once, only for a row used.
#include "ObjectModelFixture.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EZRecordStore.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyValue.h"
#include "platform/core/Exception.h"
#include "platform/db/RecordSet.h"

#include <algorithm>

namespace {

const QString LineClass = QStringLiteral("CTestInvoiceLine");

// The texts of a property in the collection's order, read from records where they can be.
QStringList PeekedTexts(const TEzAggregableObjectCollection& collection, const QString& name)
{
    // PeekValue gives null where the records cannot answer the name. That gets a text of its own,
    // so it cannot pass for an empty value.
    QStringList texts;
    for (int i = 0; i < collection.GetCount(); ++i) {
        const Variant* value = collection.PeekValue(i, name);
        texts << (value ? TEzPropertyValue::ValueText(*value) : QStringLiteral("(no value)"));
    }
    return texts;
}

// The same texts through the objects (what every caller read before records).
QStringList ObjectTexts(const TEzAggregableObjectCollection& collection, const QString& name)
{
    // GetItem makes an object for each row it is asked for, so a check of MadeCount has to come
    // before a call to this.
    QStringList texts;
    for (int i = 0; i < collection.GetCount(); ++i)
        texts << collection.GetItem(i)->GetPropertyByName(name)->GetAsString();
    return texts;
}

}  // namespace

// Gives each test one company, two invoices and five invoice lines, with the lines of the two
// invoices mixed in order.
class RecordCollectionTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, since Exec needs its database. Companies, invoices and
        // lines follow in that order, so a row refers to one already there.
        ObjectModelTest::SetUp();
        Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Brindle')"));
        Exec(QStringLiteral("INSERT INTO TEST_INVOICES (ID, NUMBER, COMPANY_ID) VALUES (10, 'INV-10', 1)"));
        Exec(QStringLiteral("INSERT INTO TEST_INVOICES (ID, NUMBER, COMPANY_ID) VALUES (11, 'INV-02', 1)"));
        struct Line { int invoice; const char* description; Variant quantity; Variant price; };
        // The rows hold the awkward values for comparing and sorting: "Bolts" and "bolts" differ
        // only in case, two rows share the quantity 4, and there are a null price, a null quantity
        // and an empty description.
        const Line lines[] = {
            {10, "Bolts", 4, Variant::Null()},       {10, "anchors", 12, Currency::FromDouble(1.5)},
            {11, "Brackets", 2, Currency::FromDouble(9)}, {11, "", Variant::Null(), Currency::FromDouble(0.25)},
            {10, "bolts", 4, Currency::FromDouble(2)},
        };
        // Numbers the lines from 1 in the order of the table, so before any filter or sort the row
        // at index i is LINE_NO i + 1. Later tests count on this when they check the database.
        int n = 0;
        for (const Line& l : lines)
            Exec(QStringLiteral("INSERT INTO TEST_INVOICE_LINES (INVOICE_ID, LINE_NO, DESCRIPTION, QUANTITY, PRICE)"
                                " VALUES (:I, :N, :D, :Q, :P)"),
                 {l.invoice, ++n, QString::fromLatin1(l.description), l.quantity, l.price});
    }

    std::unique_ptr<TEzAggregableObjectCollection> LoadLines()
    {
        auto lines = TEzAggregableObjectCollection::Create(Provider(), LineClass);
        lines->Load();
        return lines;
    }
};

TEST_F(RecordCollectionTest, FilterAndSortOverRecordsAnswerAsTheObjectsDo)
{
    // "plain" marks the cases that name only the line's own fields, which the records can answer
    // without an object being made.
    struct Case { const char* filter; const char* sort; bool descending; bool plain; };
    const Case cases[] = {
        {"", "Description", false, true},
        {"", "Description", true, true},
        {"", "Quantity", false, true},
        {"", "Price", true, true},
        {"Description LIKE 'b%'", "LineNo", true, true},
        {"Quantity > 3 OR Description = ''", "Description", false, true},
        {"NOT (Price < 1.5) AND Quantity <> 12", "Price", false, true},
        // A path through a link needs the objects: still the same answers.
        {"Invoice.Number = 'INV-10'", "Invoice.Number", false, false},
        {"Invoice IS Nothing", "Description", false, false},
    };
    for (const Case& c : cases) {
        const QString label = QStringLiteral("%1 / %2").arg(QString::fromLatin1(c.filter), QString::fromLatin1(c.sort));
        // The oracle: every object made first, so filter and sort read objects.
        auto oracle = LoadLines();
        // Has to run before SetFilter and Sort below; otherwise this collection would work from
        // records too, and the comparison would prove nothing.
        for (int i = 0; i < oracle->ItemCount(); ++i)
            oracle->Item(i);
        auto records = LoadLines();
        for (TEzAggregableObjectCollection* collection : {oracle.get(), records.get()}) {
            // An empty text means that no filter is set at all, so that case tests sorting alone.
            if (*c.filter)
                collection->SetFilter(QString::fromLatin1(c.filter));
            collection->Sort(QString::fromLatin1(c.sort), c.descending);
        }
        // Checked before the comparisons below, because ObjectTexts makes the objects of
        // "records".
        if (c.plain) {
            EXPECT_EQ(records->MadeCount(), 0) << qPrintable(label);
        }
        for (const QString& name : {QStringLiteral("Description"), QStringLiteral("LineNo"), QStringLiteral("Price")}) {
            // Compares twice on purpose: first the values as the records give them, then the same
            // rows through objects newly made from those records. The second line has to come
            // last, since after it the rows have objects.
            EXPECT_EQ(PeekedTexts(*records, name), ObjectTexts(*oracle, name)) << qPrintable(label);
            EXPECT_EQ(ObjectTexts(*records, name), ObjectTexts(*oracle, name)) << qPrintable(label);
        }
    }
}

TEST_F(RecordCollectionTest, AnObjectIsMadeOnceOnUseAndItsSavedChangeIsWhatTheListReads)
{
    auto lines = LoadLines();
    ASSERT_EQ(lines->GetCount(), 5);
    EXPECT_EQ(lines->MadeCount(), 0);
    // Index 2 is the line numbered 3. The key comes from the record: the count of one object
    // further down shows that asking for it made none.
    EXPECT_EQ(lines->ItemKey(2).ToInt(), Scalar(QStringLiteral("SELECT ID FROM TEST_INVOICE_LINES WHERE LINE_NO = 3")).ToInt());

    TEzAggregableObject* line = lines->GetItem(2);
    // Both GetItem and Item must hand back the object already made. A second one for the same row
    // would let changes to the first go unseen.
    EXPECT_EQ(lines->GetItem(2), line);
    EXPECT_EQ(lines->Item(2), line);
    EXPECT_EQ(lines->MadeCount(), 1);
    EXPECT_EQ(line->State(), TEzAggregableObject::StateCreated);
    EXPECT_EQ(line->GetPropertyByName(QStringLiteral("Description"))->GetAsString(), QStringLiteral("Brackets"));
    EXPECT_EQ(line->GetPropertyByName(QStringLiteral("Invoice"))->GetAsObject()->GetPropertyByName(QStringLiteral("Number"))->GetAsString(),
              QStringLiteral("INV-02"));

    // Changed before the trace starts, so that the trace holds only what the save itself runs.
    line->GetPropertyByName(QStringLiteral("Description"))->SetValue(QStringLiteral("Angle brackets"));
    StartTrace();
    lines->DoSave();
    // Only the changed row is written; rows still records have nothing to save.
    EXPECT_EQ(CountTexts(QStringLiteral("UPDATE")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DESCRIPTION FROM TEST_INVOICE_LINES WHERE LINE_NO = 3")).ToString(),
              QStringLiteral("Angle brackets"));
    // Once a row has an object the list must read the object's value. The record was filled with
    // "Brackets", and answering from that would show the text from before the save.
    EXPECT_EQ(lines->PeekValue(2, QStringLiteral("Description"))->ToString(), QStringLiteral("Angle brackets"));
    EXPECT_EQ(lines->MadeCount(), 1);

    // A record removed is deleted through its object on the next save.
    lines->Delete(0);
    lines->DoSave();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TEST_INVOICE_LINES WHERE LINE_NO = 1")).ToInt(), 0);
    // The removed row was in front, so the line object moves from index 2 to index 1 and is still
    // the same object.
    EXPECT_EQ(lines->GetCount(), 4);
    EXPECT_EQ(lines->GetItem(1), line);
}

TEST_F(RecordCollectionTest, ComputedValuesWaitWithTheRecordForTheObject)
{
    auto lines = LoadLines();
    for (int i = 0; i < lines->GetCount(); ++i)   // no such field: the objects' alone
        lines->SetComputed(i, QStringLiteral("Balance"), Currency::FromInt(3 * i));
    lines->SetFilter(QStringLiteral("Quantity = 4"));
    // The rows at index 0 and 4 have the quantity 4. Their balances were set to 3 * 0 and 3 * 4,
    // so index 1 of the filtered list shows $12.00: a computed value stays with its row and not
    // with its position.
    ASSERT_EQ(lines->GetCount(), 2);
    lines->SetComputed(0, QStringLiteral("Amount"), Currency::FromInt(3));   // a field
    EXPECT_EQ(lines->MadeCount(), 0);
    EXPECT_EQ(TEzPropertyValue::ValueText(*lines->PeekValue(1, QStringLiteral("Balance"))), QStringLiteral("$12.00"));
    EXPECT_EQ(TEzPropertyValue::ValueText(*lines->PeekValue(0, QStringLiteral("Amount"))), QStringLiteral("$3.00"));
    // The new filter replaces the old one and starts again from the full set of rows. Of the
    // balances 0, 3, 6, 9 and 12 three are above 5, and the filter reads them without making an
    // object.
    lines->SetFilter(QStringLiteral("Balance > 5"));
    EXPECT_EQ(lines->GetCount(), 3);
    EXPECT_EQ(lines->MadeCount(), 0);

    // The first row left is the one with balance 6. Making its object hands over the waiting
    // value, and since Balance is no field, the state stays StateCreated.
    TEzAggregableObject* computed = lines->GetItem(0);
    EXPECT_EQ(computed->GetPropertyByName(QStringLiteral("Balance"))->GetAsString(), QStringLiteral("$6.00"));
    EXPECT_EQ(computed->State(), TEzAggregableObject::StateCreated);
    lines->SetFilter(QStringLiteral("Quantity = 4"));
    // This is the row whose Amount was set above while it was still a record.
    TEzAggregableObject* field = lines->GetItem(0);
    EXPECT_EQ(field->GetPropertyByName(QStringLiteral("Amount"))->GetAsString(), QStringLiteral("$3.00"));
    // Set through the object's write path, as on an object: the row is changed.
    EXPECT_EQ(field->State(), TEzAggregableObject::StateModified);
}

TEST_F(RecordCollectionTest, AnUnknownNameRaisesAsOnObjects)
{
    auto lines = LoadLines();
    // Peeking at an unknown name answers null and does not raise; the error comes when a filter
    // uses the name.
    EXPECT_EQ(lines->PeekValue(0, QStringLiteral("NoSuchName")), nullptr);
    EXPECT_NE(lw::test::RaisedText([&] { lines->SetFilter(QStringLiteral("NoSuchName = 1")); }),
              QStringLiteral("(nothing raised)"));
    // After the failed filter the collection shows no rows, so it does not go on presenting the
    // unfiltered list as if it were the result.
    EXPECT_EQ(lines->GetCount(), 0);
}

TEST_F(RecordCollectionTest, EveryRecordAnswersTheValuesItWasReadWith)
{
    // Rows given as a read gives them, the first as its whole row and the others taken
    // field by field into the store. Two fields read one text column, as a class and
    // its parent may (a number would be left as it was when taken). One column holds
    // the key until a record holds another value; one holds the first key every time.
    const std::unique_ptr<TEZObject> row = TEZObject::Create(Provider(), LineClass);
    const std::unique_ptr<TEZRecordStore> store = TEZRecordStore::CreateForClass(*row);
    ASSERT_TRUE(store);
    // One entry for each field of the class, holding the index of the value that fills it. Fields
    // left at -1 are not in the read.
    QVector<int> columns(row->Fields().Count(), -1);
    columns[store->FieldColumn(QStringLiteral("ObjectID"))] = 0;
    columns[store->FieldColumn(QStringLiteral("Description"))] = 1;
    columns[store->FieldColumn(QStringLiteral("Amount"))] = 1;
    columns[store->FieldColumn(QStringLiteral("InvoiceID"))] = 2;
    columns[store->FieldColumn(QStringLiteral("LineNo"))] = 3;
    // Built from the finished mapping, so it has to follow the assignments above.
    const std::vector<TEZRecordStore::TRead> reads = TEZRecordStore::ReadsOf(columns);
    // Gives 100, 101, 7 and 7. The first two equal the record's key and the third does not, so the
    // store must notice the difference at record 2 and still answer 100 and 101 for the records
    // before it.
    const auto invoiceOf = [](int record) { return record < 2 ? 100 + record : 7; };
    for (int record = 0; record < 4; ++record) {
        // Filled anew for each record, because adding a record may take the texts out of the
        // array. The last value is 100 throughout: it equals the key in record 0 only, and must
        // not follow the key to 101 in record 1.
        Variant values[] = {100 + record, QStringLiteral("Line %1").arg(record), invoiceOf(record), 100};
        if (record == 0)
            store->AddValues(values, columns, 0);
        else
            store->AddRead(values, reads, 0);
    }
    // Read back after the last record is in, so a later record that disturbed the values of an
    // earlier one would show.
    for (int record = 0; record < 4; ++record) {
        EXPECT_EQ(store->Peek(record, QStringLiteral("ObjectID"))->ToInt(), 100 + record) << record;
        for (const char* name : {"Description", "Amount"})
            EXPECT_EQ(store->Peek(record, QLatin1String(name))->ToString(), QStringLiteral("Line %1").arg(record))
                << name << " " << record;
        EXPECT_EQ(store->Peek(record, QStringLiteral("InvoiceID"))->ToInt(), invoiceOf(record)) << record;
        EXPECT_EQ(store->Peek(record, QStringLiteral("LineNo"))->ToInt(), 100) << record;
    }
}

TEST_F(RecordCollectionTest, TheReadAnswersTheKeyAndTheFieldsAsked)
{
    // The key comes back although no case asks for it, and an unknown field name is passed over
    // without an error. An empty list is sent as null and reads the full set of columns.
    struct Case { const char* fields; QStringList columns; };
    const Case cases[] = {
        {"Description", {"ID", "DESCRIPTION"}},
        {"Invoice;Quantity;Price;NoSuchField", {"ID", "QUANTITY", "PRICE"}},   // a link has no column of its own
        {"", {"ID", "INVOICE_ID", "LINE_NO", "DESCRIPTION", "QUANTITY", "PRICE", "AMOUNT"}},
    };
    for (const Case& c : cases) {
        lw::db::RecordSetPtr set;
        Variant result;
        Provider()->OpenProc(set, QStringLiteral("ae_bs_GetObjectDataSet"), QStringLiteral("Class_Name;Fields"),
                             {LineClass, *c.fields ? Variant(QString::fromLatin1(c.fields)) : Variant::Null()}, result);
        QStringList columns;
        for (int i = 0; i < set->FieldCount(); ++i)
            columns << set->FieldDefs()[i].Name.toUpper();
        // Both lists are sorted and the names put in capitals, so the test fixes which columns
        // come back but not their order.
        std::sort(columns.begin(), columns.end());
        QStringList expected = c.columns;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(columns, expected) << c.fields;
        // The choice of fields must narrow the columns and leave the number of rows alone.
        EXPECT_EQ(set->RecordCount(), 5) << c.fields;
    }
}

TEST_F(RecordCollectionTest, FieldsNotReadAreReadOnceForEveryRecordWhenFirstAsked)
{
    // The whole read that serves as reference. It is loaded before the trace starts, so its own
    // call is not counted.
    auto all = LoadLines();
    auto lines = TEzAggregableObjectCollection::Create(Provider(), LineClass);
    // Has to come between Create and Load, since Load reads the fields named here.
    lines->SetReadFields({QStringLiteral("Description")});
    StartTrace();
    lines->Load();
    ASSERT_EQ(lines->GetCount(), 5);
    EXPECT_EQ(PeekedTexts(*lines, QStringLiteral("Description")), PeekedTexts(*all, QStringLiteral("Description")));
    // One call so far, the one made by Load: peeking at a field that was read costs nothing more.
    EXPECT_EQ(TracedProcs().size(), 1);

    // Objects made before the rest is read: the first field beyond the read reads it for all.
    TEzAggregableObject* second = lines->GetItem(1);
    TEzAggregableObject* fourth = lines->GetItem(3);
    // Quantity was not in the read, so this is the line that sets off the second call.
    EXPECT_EQ(second->GetPropertyByName(QStringLiteral("Quantity"))->GetAsString(),
              all->GetItem(1)->GetPropertyByName(QStringLiteral("Quantity"))->GetAsString());
    EXPECT_EQ(TracedProcs(), (QStringList{QStringLiteral("ae_bs_GetObjectDataSet"), QStringLiteral("ae_bs_GetObjectDataSet")}));
    // This object was made before the second read as well, and must get its price from that read
    // instead of starting one for itself.
    EXPECT_EQ(fourth->Text(QStringLiteral("Price")), all->GetItem(3)->Text(QStringLiteral("Price")));
    for (const char* name : {"Quantity", "Price", "LineNo", "InvoiceID"}) {
        const QString property = QString::fromLatin1(name);
        EXPECT_EQ(PeekedTexts(*lines, property), PeekedTexts(*all, property)) << name;
        EXPECT_EQ(ObjectTexts(*lines, property), ObjectTexts(*all, property)) << name;
    }
    EXPECT_EQ(ObjectTexts(*lines, QStringLiteral("Invoice")), ObjectTexts(*all, QStringLiteral("Invoice")));
    // Counts this procedure by name, so whatever else following the Invoice link may call does not
    // matter here.
    EXPECT_EQ(TracedProcs().count(QStringLiteral("ae_bs_GetObjectDataSet")), 2);   // never one per row

    // A copy of an object made without some fields has them all.
    auto partial = TEzAggregableObjectCollection::Create(Provider(), LineClass);
    partial->SetReadFields({QStringLiteral("Description")});
    partial->Load();
    auto copy = TEzAggregableObject::Create(Provider(), LineClass);
    copy->Assign(*partial->GetItem(2));
    EXPECT_EQ(copy->Text(QStringLiteral("Price")), all->GetItem(2)->Text(QStringLiteral("Price")));
}

TEST_F(RecordCollectionTest, FilterSortAndSaveOfFieldsNotReadAnswerAsAWholeRead)
{
    // Loads a new collection on each call with only Description read, so the parts of this test do
    // not see the fields fetched by one another.
    const auto partial = [this] {
        auto lines = TEzAggregableObjectCollection::Create(Provider(), LineClass);
        lines->SetReadFields({QStringLiteral("Description")});
        lines->Load();
        return lines;
    };
    auto all = LoadLines();
    auto lines = partial();
    for (auto* c : {all.get(), lines.get()}) {
        c->SetFilter(QStringLiteral("Quantity > 3 OR Price = 0.25"));
        c->Sort(QStringLiteral("Price"), true);
    }
    // The descriptions tell the rows apart, "Bolts" and "bolts" included, so equal lists mean the
    // same rows in the same order.
    EXPECT_EQ(PeekedTexts(*lines, QStringLiteral("Description")), PeekedTexts(*all, QStringLiteral("Description")));

    // A field not read, changed and saved: that field alone is written, and a new read agrees.
    lines = partial();
    TEzAggregableObject* line = lines->GetItem(0);
    // Sets the value without reading it first. Fetching the other fields later must not bring back
    // the old quantity of 4.
    line->GetPropertyByName(QStringLiteral("Quantity"))->SetValue(7);
    StartTrace();
    lines->DoSave();
    EXPECT_EQ(CountTexts(QStringLiteral("UPDATE")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT QUANTITY FROM TEST_INVOICE_LINES WHERE LINE_NO = 1")).ToInt(), 7);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DESCRIPTION FROM TEST_INVOICE_LINES WHERE LINE_NO = 1")).ToString(),
              QStringLiteral("Bolts"));
    // A further collection reads from the database, so the 7 found here was really stored and is
    // not left over from the changed object.
    auto again = partial();
    EXPECT_EQ(again->PeekValue(0, QStringLiteral("Quantity"))->ToInt(), 7);
    // The collection from LoadLines is a temporary and lives to the end of this statement, long
    // enough for PeekedTexts to copy its texts.
    EXPECT_EQ(PeekedTexts(*again, QStringLiteral("Price")), PeekedTexts(*LoadLines(), QStringLiteral("Price")));
}
