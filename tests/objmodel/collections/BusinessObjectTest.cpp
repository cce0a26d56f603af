/*
 * Checks the life of a business object against a real database: how it changes state, what a save
 * sends and in which order, and what a rollback gives back. Tests build objects by class name,
 * change them through property paths and then compare the traced statements or the stored rows. An
 * object given a key stands for an existing row, while one without a key is inserted on its first
 * save. Saving runs through linked objects, references and detail collections, and inside a
 * transaction the provider's journal remembers what has to be restored. Later tests cover
 * subclasses, deep copies and path texts.
 */
#include "ObjectModelFixture.h"

#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzAggregableObjectReference.h"
#include "objmodel/core/EzPropertyPath.h"
#include "platform/core/Exception.h"

#include <QUuid>

#include <functional>

namespace {

std::unique_ptr<TEzAggregableObject> NewObject(TEZDataProvider* provider, const char* className)
{
    return TEzAggregableObject::Create(provider, QString::fromLatin1(className));
}

// The path may cross links: "Note.Text" goes from the invoice to its note and sets the text there,
// which marks the note as changed and not only the invoice.
void Set(TEzAggregableObject& object, const char* path, const Variant& value)
{
    GetPropertyByPath(&object, QString::fromLatin1(path))->SetValue(value);
}

Variant Get(TEzAggregableObject& object, const char* path)
{
    return GetPropertyByPath(&object, QString::fromLatin1(path))->GetValue();
}

TEzAggregableObjectCollection* Lines(TEzAggregableObject& invoice)
{
    return invoice.GetPropertyByName(QStringLiteral("Lines"))->GetAsCollection();
}

// Returns the line so that a test can correct it later. A negative quantity is accepted here and
// is refused only by the table when the line is saved.
TEzAggregableObject* AddLine(TEzAggregableObject& invoice, const QString& description, double quantity)
{
    TEzAggregableObject* line = Lines(invoice)->AddNew();
    line->GetPropertyByName(QStringLiteral("Description"))->SetValue(description);
    line->GetPropertyByName(QStringLiteral("Quantity"))->SetValue(quantity);
    return line;
}

}  // namespace

class BusinessObjectTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        // The stored invoices and the employee below refer to company 1, so it has to be there.
        Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Brindle')"));
    }

    // A stored invoice with two lines and a note, made with plain SQL.
    int StoredInvoice()
    {
        // The note goes in first because the invoice picks up its key as the highest one in the
        // table.
        Exec(QStringLiteral("INSERT INTO TEST_INVOICE_NOTES (NOTE_TEXT) VALUES ('note')"));
        Exec(QStringLiteral("INSERT INTO TEST_INVOICES (NUMBER, COMPANY_ID, NOTE_ID) VALUES ('INV-1', 1, "
                            "(SELECT MAX(ID) FROM TEST_INVOICE_NOTES))"));
        const int id = Scalar(QStringLiteral("SELECT MAX(ID) FROM TEST_INVOICES")).ToInt();
        // The two rows use separate parameter names, so the same invoice key is passed twice.
        Exec(QStringLiteral("INSERT INTO TEST_INVOICE_LINES (INVOICE_ID, LINE_NO, QUANTITY) VALUES (:I, 1, 1), (:J, 2, 2)"),
             {id, id});
        return id;
    }
};

TEST_F(BusinessObjectTest, UntouchedNewObjectSendsNothing)
{
    auto invoice = NewObject(Provider(), "CTestInvoice");
    StartTrace();
    // A new object that nobody has written to is not worth a row, so the save sends nothing and
    // the state stays as it was.
    invoice->Save(0);
    EXPECT_TRUE(TracedTexts().isEmpty());
    EXPECT_EQ(invoice->State(), TEzAggregableObject::StateCreated);
}

TEST_F(BusinessObjectTest, WrittenFieldInsertsAndStores)
{
    auto invoice = NewObject(Provider(), "CTestInvoice");
    Set(*invoice, "Number", QStringLiteral("INV-7"));
    // One written field is enough to move the object from created to modified, and that is what
    // makes the save insert it.
    EXPECT_EQ(invoice->State(), TEzAggregableObject::StateModified);
    invoice->Save(0);
    EXPECT_EQ(invoice->State(), TEzAggregableObject::StateStored);
    // The key is read back from the object, so this also shows that the insert handed the new key
    // to it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NUMBER FROM TEST_INVOICES WHERE ID = :ID"), {invoice->GetObjectID()}).ToString(),
              QStringLiteral("INV-7"));
}

TEST_F(BusinessObjectTest, LineAddedToAStoredInvoiceIsSavedWithItsKeyAlone)
{
    auto invoice = NewObject(Provider(), "CTestInvoice");
    // Setting a key makes the object stand for the stored row, without marking it as changed.
    invoice->SetObjectID(StoredInvoice());
    TEzAggregableObject* line = Lines(*invoice)->AddNew();
    // Unlike a new invoice, a new line is modified from the start, so it is saved even if no field
    // is set. Its link to the invoice is content enough.
    EXPECT_EQ(line->State(), TEzAggregableObject::StateModified);
    EXPECT_EQ(invoice->State(), TEzAggregableObject::StateStored);   // the header is untouched
    StartTrace();
    invoice->Save(0);
    // One statement in total: the header and the two existing lines are not sent again.
    EXPECT_EQ(TracedTexts().size(), 1);
    EXPECT_EQ(CountTexts(QStringLiteral("INSERT TEST_INVOICE_LINES")), 1);
    // Two stored lines and the new one make three. The condition on INVOICE_ID also proves that
    // the new row got its master's key.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TEST_INVOICE_LINES WHERE INVOICE_ID = :ID"),
                     {invoice->GetObjectID()}).ToInt(), 3);

    // With the header changed as well, both are written.
    Set(*invoice, "Number", QStringLiteral("INV-1a"));
    // This line makes four, and the changed header must reach the database in the same save.
    Lines(*invoice)->AddNew();
    invoice->Save(0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TEST_INVOICE_LINES WHERE INVOICE_ID = :ID"),
                     {invoice->GetObjectID()}).ToInt(), 4);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NUMBER FROM TEST_INVOICES WHERE ID = :ID"), {invoice->GetObjectID()}).ToString(),
              QStringLiteral("INV-1a"));
}

TEST_F(BusinessObjectTest, StoredObjectSavesWhatChangedBelowItAndNothingElse)
{
    const int id = StoredInvoice();
    // Each case changes a fresh object for the same stored invoice and lists the statements its
    // save may send.
    struct Case {
        const char* name;
        std::function<void(TEzAggregableObject&)> change;
        QStringList sent;   // statement prefixes, in order
    };
    // The rows keep the changes of earlier cases, so the order counts. The case that points the
    // invoice at note 99 comes last; if it ran first, the text would go into note 99 and the check
    // on the other note would fail.
    const Case cases[] = {
        {"nothing changed, parts read", [](TEzAggregableObject& i) { Get(i, "Note.Text"); Get(*Lines(i)->GetItem(1), "Quantity"); }, {}},
        {"the note's text", [](TEzAggregableObject& i) { Set(i, "Note.Text", QStringLiteral("call first")); },
         {"UPDATE TEST_INVOICE_NOTES"}},
        {"a line's quantity", [](TEzAggregableObject& i) { Set(*Lines(i)->GetItem(1), "Quantity", 5.0); },
         {"UPDATE TEST_INVOICE_LINES"}},
        // A linked object pointed at another row: its key goes into the stored row.
        {"another note", [](TEzAggregableObject& i) { i.GetPropertyByName(QStringLiteral("Note"))->GetAsObject()->SetObjectID(99); },
         {"UPDATE TEST_INVOICES"}},
    };
    // The row must exist before the loop, because the last case links the invoice to it.
    Exec(QStringLiteral("INSERT INTO TEST_INVOICE_NOTES (ID, NOTE_TEXT) VALUES (99, 'other')"));
    for (const Case& c : cases) {
        auto invoice = NewObject(Provider(), "CTestInvoice");
        invoice->SetObjectID(id);
        c.change(*invoice);
        StartTrace();
        invoice->Save(0);
        // Each text is cut to its first two words, the verb and the table, so the columns written
        // do not matter to the comparison.
        QStringList sent = TracedTexts();
        for (QString& text : sent)
            text = text.section(QLatin1Char(' '), 0, 1);
        EXPECT_EQ(sent, c.sent) << c.name;
        EXPECT_EQ(invoice->State(), TEzAggregableObject::StateStored) << c.name;
    }
    // Leaves out the added note 99, so just the invoice's first note remains and one value comes
    // back.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NOTE_TEXT FROM TEST_INVOICE_NOTES WHERE ID <> 99")).ToString(), QStringLiteral("call first"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT QUANTITY FROM TEST_INVOICE_LINES WHERE LINE_NO = 2")).ToDouble(), 5.0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NOTE_ID FROM TEST_INVOICES WHERE ID = :ID"), {id}).ToInt(), 99);

    // A note added to a stored invoice that had none is inserted and its key written.
    Exec(QStringLiteral("UPDATE TEST_INVOICES SET NOTE_ID = NULL"));
    auto invoice = NewObject(Provider(), "CTestInvoice");
    invoice->SetObjectID(id);
    // The invoice has no note now, so writing through the path fills a new note object. The save
    // has to insert it before the invoice can store its key.
    Set(*invoice, "Note.Text", QStringLiteral("new note"));
    invoice->Save(0);
    // The join yields a row only if NOTE_ID really holds the key of the inserted note.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT n.NOTE_TEXT FROM TEST_INVOICES i JOIN TEST_INVOICE_NOTES n ON n.ID = i.NOTE_ID")).ToString(),
              QStringLiteral("new note"));
}

TEST_F(BusinessObjectTest, RemovedLineIsDeletedOnceItsTransactionCommits)
{
    auto invoice = NewObject(Provider(), "CTestInvoice");
    invoice->SetObjectID(StoredInvoice());
    // Takes the line out of the collection but leaves its row in place. The row is deleted by the
    // next save, and until that is committed the line counts as removed.
    Lines(*invoice)->Delete(0);
    StartTrace();
    // Rolled back: the row is back, so the next save deletes it again.
    Provider()->BeginTrans();
    invoice->Save(0);
    Provider()->RollbackTrans();
    // The rollback brought the row back, so the collection must still remember that it has to be
    // deleted.
    EXPECT_EQ(Count("TEST_INVOICE_LINES"), 2);
    EXPECT_EQ(Lines(*invoice)->RemovedCount(), 1);
    Provider()->BeginTrans();
    invoice->Save(0);
    EXPECT_EQ(Lines(*invoice)->RemovedCount(), 1);   // not yet committed
    Provider()->CommitTrans();
    EXPECT_EQ(Lines(*invoice)->RemovedCount(), 0);
    // After the commit the removed line is forgotten, so this save sends no further DELETE.
    invoice->Save(0);
    // One DELETE from the save that was rolled back and one from the save that was committed.
    EXPECT_EQ(CountTexts(QStringLiteral("DELETE TEST_INVOICE_LINES")), 2);
    EXPECT_EQ(Count("TEST_INVOICE_LINES"), 1);

    // Outside a transaction the delete is committed at once.
    Lines(*invoice)->Delete(0);
    // The second save right after the first shows that the line was already forgotten: the total
    // rises from two to three and not to four.
    invoice->Save(0);
    invoice->Save(0);
    EXPECT_EQ(CountTexts(QStringLiteral("DELETE TEST_INVOICE_LINES")), 3);
    EXPECT_EQ(Lines(*invoice)->RemovedCount(), 0);
    EXPECT_EQ(Count("TEST_INVOICE_LINES"), 0);
    EXPECT_EQ(Provider()->Journal().Count(), 0);
}

TEST_F(BusinessObjectTest, LinkedObjectIsSavedFirstAndItsKeyWritten)
{
    auto invoice = NewObject(Provider(), "CTestInvoice");
    Set(*invoice, "Number", QStringLiteral("INV-8"));
    Set(*invoice, "Note.Text", QStringLiteral("deliver by noon"));
    StartTrace();
    invoice->Save(0);
    // The note has to be inserted before the invoice, because the invoice's row contains the
    // note's key. One insert each is then enough, with no later update.
    const QStringList texts = TracedTexts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QLatin1String("INSERT TEST_INVOICE_NOTES")));
    EXPECT_TRUE(texts[1].startsWith(QLatin1String("INSERT TEST_INVOICES")));
    // The key held by the note object must be the one in the invoice's row, and it must lead to
    // the text in the notes table.
    const Variant noteId = invoice->GetPropertyByName(QStringLiteral("Note"))->GetAsObject()->GetObjectID();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NOTE_ID FROM TEST_INVOICES WHERE ID = :ID"), {invoice->GetObjectID()}).ToInt(),
              noteId.ToInt());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NOTE_TEXT FROM TEST_INVOICE_NOTES WHERE ID = :ID"), {noteId}).ToString(),
              QStringLiteral("deliver by noon"));
}

TEST_F(BusinessObjectTest, ReferenceSavesItsTargetAndUpdatesOnceMore)
{
    auto customer = NewObject(Provider(), "CDECustomer");
    Set(*customer, "Name", QStringLiteral("Ada"));
    auto invoice = NewObject(Provider(), "CTestInvoice");
    Set(*invoice, "Number", QStringLiteral("INV-9"));
    // Assigning a reference makes the property point at the customer object itself, not at a key,
    // since the new customer has no key yet.
    invoice->GetPropertyByName(QStringLiteral("Customer"))->AssignObject(*customer->GetReference());
    EXPECT_EQ(invoice->GetPropertyByName(QStringLiteral("Customer"))->Kind(), TEzPropertyValue::TKind::Reference);
    StartTrace();
    invoice->Save(0);
    // The invoice first, then the new customer, then the invoice again with the customer's key.
    const QStringList texts = TracedTexts();
    // The customer gets its key only after the invoice has been inserted, so a third statement has
    // to bring that key into the invoice's row.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].startsWith(QLatin1String("INSERT TEST_INVOICES")));
    EXPECT_TRUE(texts[1].startsWith(QLatin1String("INSERT V_CUSTOMERS")));
    EXPECT_TRUE(texts[2].startsWith(QLatin1String("UPDATE TEST_INVOICES")));
    // A save that went through a reference leaves the invoice modified, where a plain save leaves
    // it stored.
    EXPECT_EQ(invoice->State(), TEzAggregableObject::StateModified);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CUSTOMER_ID FROM TEST_INVOICES WHERE ID = :ID"), {invoice->GetObjectID()}).ToInt(),
              customer->GetObjectID().ToInt());
    // The path through the reference reaches the customer object itself.
    EXPECT_EQ(Get(*invoice, "Customer.Name").ToString(), QStringLiteral("Ada"));
}

TEST_F(BusinessObjectTest, FreedReferenceTargetIsSkipped)
{
    auto customer = NewObject(Provider(), "CDECustomer");
    Set(*customer, "Name", QStringLiteral("Gone"));
    auto invoice = NewObject(Provider(), "CTestInvoice");
    Set(*invoice, "Number", QStringLiteral("INV-10"));
    invoice->GetPropertyByName(QStringLiteral("Customer"))->AssignObject(*customer->GetReference());
    // Fetched while the customer is still alive, so the same reference can be asked again after
    // the customer is gone.
    auto* reference = invoice->GetPropertyByName(QStringLiteral("Customer"))->GetAsReference();
    // Its key is a braced upper-case random GUID.
    const QString key = reference->Value().ToString();
    EXPECT_EQ(key, key.toUpper());
    EXPECT_EQ(QUuid::fromString(key).version(), QUuid::Random) << key.toStdString();
    // Two customers must not share a key, or a reference could lead to the wrong object.
    EXPECT_NE(customer->GetReference()->Value().ToString(), NewObject(Provider(), "CDECustomer")->GetReference()->Value().ToString());
    // Frees the target while the invoice still refers to it. The reference has to answer null from
    // then on, not a dangling pointer.
    customer.reset();
    EXPECT_EQ(reference->GetReferencedObject(), nullptr);
    invoice->Save(0);
    // The customer was never saved, so its table stays empty, while the invoice itself is written
    // without trouble.
    EXPECT_EQ(Count("AE_PERSONS"), 0);
    EXPECT_EQ(Count("TEST_INVOICES"), 1);
}

TEST_F(BusinessObjectTest, DetailCollectionIsSavedWithTheMastersKey)
{
    auto invoice = NewObject(Provider(), "CTestInvoice");
    Set(*invoice, "Number", QStringLiteral("INV-11"));
    EXPECT_EQ(Lines(*invoice)->GetCount(), 0);   // a new master has no lines yet
    // The lines are added while the invoice has no key. They can be given one only during the
    // save, once the invoice's row exists.
    AddLine(*invoice, QStringLiteral("one"), 1);
    AddLine(*invoice, QStringLiteral("two"), 2);
    invoice->Save(0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TEST_INVOICE_LINES WHERE INVOICE_ID = :ID"),
                     {invoice->GetObjectID()})
                  .ToInt(),
              2);
    // Read back through a fresh object: the collection loads with the master.
    auto again = NewObject(Provider(), "CTestInvoice");
    // A second object with the same key has to read from the database, so the lines found here
    // were really stored.
    again->SetObjectID(invoice->GetObjectID());
    // The lookup accepts the name with a leading underscore as well, and the collection then
    // reports the name it was asked for.
    auto* lines = again->GetPropertyByName(QStringLiteral("_Lines"))->GetAsCollection();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Name(), QStringLiteral("_Lines"));
    EXPECT_EQ(lines->GetCount(), 2);
    EXPECT_EQ(Get(*lines->GetItem(1), "Description").ToString(), QStringLiteral("two"));
    // Each loaded line points back at its master.
    EXPECT_EQ(lines->GetItem(0)->GetPropertyByName(QStringLiteral("Invoice"))->GetAsObject(), again.get());
}

TEST_F(BusinessObjectTest, DeleteCascadesAlongValueContainment)
{
    const int id = StoredInvoice();
    auto invoice = NewObject(Provider(), "CTestInvoice");
    invoice->SetObjectID(id);
    // Marking only changes the state; the rows go when the object is saved.
    invoice->MarkDeleted();
    StartTrace();
    invoice->Save(0);
    // The order follows the keys: the lines point at the invoice and the invoice points at the
    // note. Deleting the lines first and the note last leaves no row pointing at one that is gone.
    EXPECT_EQ(TracedTexts(), (QStringList{"DELETE TEST_INVOICE_LINES WHERE ID=:ObjectID",
                                          "DELETE TEST_INVOICE_LINES WHERE ID=:ObjectID",
                                          "DELETE TEST_INVOICES WHERE ID=:ObjectID",
                                          "DELETE TEST_INVOICE_NOTES WHERE ID=:ObjectID"}));
    EXPECT_EQ(Count("TEST_INVOICES"), 0);
    EXPECT_EQ(Count("TEST_INVOICE_LINES"), 0);
    EXPECT_EQ(Count("TEST_INVOICE_NOTES"), 0);
    EXPECT_EQ(Count("COMPANY"), 1);   // "R": shared, stays
    EXPECT_EQ(invoice->State(), TEzAggregableObject::StateDeleted);
}

TEST_F(BusinessObjectTest, CallMethodKeepsTheState)
{
    auto company = NewObject(Provider(), "CDECompany");
    company->SetObjectID(1);
    // The answer of the method comes back as a property value, and the call must not make the
    // company look changed, or the next save would write it for nothing.
    TEzPropertyValue* result = company->CallMethod(QStringLiteral("Describe"), QStringLiteral("Label"), {QStringLiteral("ab")});
    EXPECT_EQ(result->GetValue().ToInt(), 1002);
    EXPECT_EQ(company->State(), TEzAggregableObject::StateStored);
}

TEST_F(BusinessObjectTest, PropertyLookupOrderAndErrors)
{
    auto invoice = NewObject(Provider(), "CTestInvoice");
    // The same lookup finds plain fields, linked objects and detail collections, and the kind
    // tells which one it was.
    EXPECT_EQ(invoice->GetPropertyByName(QStringLiteral("Number"))->Kind(), TEzPropertyValue::TKind::Value);
    EXPECT_EQ(invoice->GetPropertyByName(QStringLiteral("Company"))->Kind(), TEzPropertyValue::TKind::Object);
    EXPECT_EQ(invoice->GetPropertyByName(QStringLiteral("Lines"))->Kind(), TEzPropertyValue::TKind::Collection);
    // A second access answers the same property value.
    EXPECT_EQ(invoice->GetPropertyByName(QStringLiteral("Number")), invoice->GetPropertyByName(QStringLiteral("Number")));
    // The message is checked as well as the type, so the exception is caught by hand. FAIL ends
    // the test if the lookup returns without an error.
    try {
        invoice->GetPropertyByName(QStringLiteral("Colour"));
        FAIL() << "no error";
    } catch (const lw::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid Object Property \"Colour\", Class \"CTestInvoice\""));
    }
}

TEST_F(BusinessObjectTest, TransactionalSaveFailingOnADetailIsRetriedCleanly)
{
    auto invoice = NewObject(Provider(), "CTestInvoice");
    Set(*invoice, "Number", QStringLiteral("INV-12"));
    Set(*invoice, "Note.Text", QStringLiteral("n"));
    AddLine(*invoice, QStringLiteral("good"), 1);
    TEzAggregableObject* bad = AddLine(*invoice, QStringLiteral("bad"), -1);   // violates the table's check

    Provider()->BeginTrans();
    // The invoice, its note and the good line may already be written when the bad line is refused,
    // so the rollback has more to undo than the failing row.
    EXPECT_THROW(invoice->Save(0), lw::Exception);
    Provider()->RollbackTrans();
    EXPECT_EQ(Count("TEST_INVOICES"), 0);
    // The objects no longer claim the rows the rollback removed.
    EXPECT_TRUE(invoice->GetObjectID().IsUnassigned());
    // The good line was not the one that failed, yet it must lose its key too, because its row
    // went with the rollback.
    EXPECT_TRUE(Lines(*invoice)->GetItem(0)->GetObjectID().IsUnassigned());
    EXPECT_EQ(Provider()->Journal().Count(), 0);

    // With a valid quantity the same objects are saved again. They must insert everything anew,
    // and one invoice, one note and two lines show that nothing was lost or doubled.
    bad->GetPropertyByName(QStringLiteral("Quantity"))->SetValue(3.0);
    Provider()->BeginTrans();
    invoice->Save(0);
    Provider()->CommitTrans();
    EXPECT_EQ(Count("TEST_INVOICES"), 1);
    EXPECT_EQ(Count("TEST_INVOICE_NOTES"), 1);
    EXPECT_EQ(Count("TEST_INVOICE_LINES"), 2);
    const Variant id = invoice->GetObjectID();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TEST_INVOICE_LINES WHERE INVOICE_ID = :ID"), {id}).ToInt(), 2);
    // The invoice must hold the key of the note from the second attempt and not a key left over
    // from the first.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NOTE_ID FROM TEST_INVOICES WHERE ID = :ID"), {id}).ToInt(),
              Scalar(QStringLiteral("SELECT MAX(ID) FROM TEST_INVOICE_NOTES")).ToInt());
    EXPECT_EQ(Provider()->Journal().Count(), 0);
}

TEST_F(BusinessObjectTest, SaveWithoutTransactionFailingOnALineIsCompletedByARetry)
{
    auto invoice = NewObject(Provider(), "CTestInvoice");
    Set(*invoice, "Number", QStringLiteral("INV-13"));
    AddLine(*invoice, QStringLiteral("good"), 1);
    TEzAggregableObject* bad = AddLine(*invoice, QStringLiteral("bad"), -1);
    // No transaction is open, so the statements sent before the failing line stay in the database.
    EXPECT_THROW(invoice->Save(0), lw::Exception);
    EXPECT_EQ(Count("TEST_INVOICES"), 1);   // committed: nothing is restored
    // The row exists, so the object has to keep its key. If it lost the key, the retry would
    // insert the invoice a second time.
    EXPECT_FALSE(invoice->GetObjectID().IsEmptyOrNull());

    bad->GetPropertyByName(QStringLiteral("Quantity"))->SetValue(3.0);
    invoice->Save(0);
    EXPECT_EQ(Count("TEST_INVOICES"), 1);
    // The counts show that the retry added what was missing and repeated neither the invoice nor
    // the good line.
    EXPECT_EQ(Count("TEST_INVOICE_LINES"), 2);
}

TEST_F(BusinessObjectTest, ObjectFreedBeforeRollbackLeavesTheJournal)
{
    auto kept = NewObject(Provider(), "CTestInvoice");
    Set(*kept, "Number", QStringLiteral("kept"));
    Provider()->BeginTrans();
    {
        auto freed = NewObject(Provider(), "CTestInvoice");
        Set(*freed, "Number", QStringLiteral("freed"));
        AddLine(*freed, QStringLiteral("x"), 1);
        // This object and its line are destroyed at the end of the block, with the transaction
        // still open. The journal must let go of them, or the rollback would reach for freed
        // objects.
        freed->Save(0);
    }
    kept->Save(0);
    // The journal still holds entries for the kept invoice, so the rollback has something to
    // restore.
    EXPECT_GT(Provider()->Journal().Count(), 0);
    Provider()->RollbackTrans();
    EXPECT_TRUE(kept->GetObjectID().IsUnassigned());
    // Back to modified, so the next save would insert it again.
    EXPECT_EQ(kept->State(), TEzAggregableObject::StateModified);
    EXPECT_EQ(Count("TEST_INVOICES"), 0);
}

TEST_F(BusinessObjectTest, SubclassObjectsReadParentFieldsThroughProperties)
{
    auto employee = NewObject(Provider(), "CDEEmployee");
    // The name is stored with the parent class and the salary with the employee, but both are set
    // through the same object.
    Set(*employee, "Name", QStringLiteral("Grace"));
    Set(*employee, "Salary", Currency::FromString("1234.5"));
    Set(*employee, "CompanyID", 1);
    employee->Save(0);
    auto again = NewObject(Provider(), "CDEEmployee");
    again->SetObjectID(employee->GetObjectID());
    EXPECT_EQ(Get(*again, "Name").ToString(), QStringLiteral("Grace"));
    // Follows CompanyID, set to 1 above, to the company stored by SetUp.
    EXPECT_EQ(Get(*again, "Company.Name").ToString(), QStringLiteral("Brindle"));
    // The text is the formatted amount: 1234.5 is shown with the currency sign, a thousands
    // separator and two decimals.
    EXPECT_EQ(again->GetPropertyByName(QStringLiteral("Salary"))->GetAsString(), QStringLiteral("$1,234.50"));
}

TEST_F(BusinessObjectTest, DeepCopyFollowsContainment)
{
    // A customer is spread over two tables that share a key, so both rows get 5.
    Exec(QStringLiteral("INSERT INTO AE_PERSONS (ID, NAME) VALUES (5, 'Ada')"));
    Exec(QStringLiteral("INSERT INTO AE_CUSTOMERS (ID) VALUES (5)"));
    const int id = StoredInvoice();
    Exec(QStringLiteral("UPDATE TEST_INVOICES SET CUSTOMER_ID = 5 WHERE ID = :ID"), {id});
    auto source = NewObject(Provider(), "CTestInvoice");
    source->SetObjectID(id);
    auto copy = NewObject(Provider(), "CTestInvoice");
    copy->CopyFrom(*source);
    EXPECT_EQ(Get(*copy, "Number").ToString(), QStringLiteral("INV-1"));
    // "V": the note is copied into the copy's own note object; "R": the customer is shared by key.
    TEzAggregableObject* note = copy->GetPropertyByName(QStringLiteral("Note"))->GetAsObject();
    // Had both invoices shared one note object, changing the note of the copy would change the
    // source too.
    EXPECT_NE(note, source->GetPropertyByName(QStringLiteral("Note"))->GetAsObject());
    EXPECT_EQ(Get(*note, "Text").ToString(), QStringLiteral("note"));
    // The copy keeps the customer's key 5 and does not create another customer, so the name read
    // through it is still the stored one.
    EXPECT_EQ(copy->GetPropertyByName(QStringLiteral("Customer"))->GetAsObject()->GetObjectID().ToInt(), 5);
    EXPECT_EQ(Get(*copy, "Customer.Name").ToString(), QStringLiteral("Ada"));
}

TEST_F(BusinessObjectTest, PathTextsAreOneLine)
{
    auto invoice = NewObject(Provider(), "CTestInvoice");
    Set(*invoice, "Memo", QStringLiteral("first\r\nsecond"));
    QString text;
    GetPropertyTextByPath(invoice.get(), QStringLiteral("Memo"), text);
    // The carriage return and the line feed together become a single space.
    EXPECT_EQ(text, QStringLiteral("first second"));
    // The variable still holds the text from the call before, so an empty result shows that an
    // empty path clears it.
    GetPropertyTextByPath(invoice.get(), QString(), text);
    EXPECT_TRUE(text.isEmpty());
    QStringList names;
    SplitPropertyPath(QStringLiteral("A.B."), names);
    // The dot at the end yields a last, empty name; it is not dropped.
    EXPECT_EQ(names, (QStringList{"A", "B", ""}));
}

TEST_F(BusinessObjectTest, RollbackOnTheSharedConnectionRestoresLevelByLevel)
{
    auto outer = NewObject(Provider(), "CTestInvoice");
    Set(*outer, "Number", QStringLiteral("outer"));
    auto inner = NewObject(Provider(), "CTestInvoice");
    Set(*inner, "Number", QStringLiteral("inner"));

    // Another user of the connection (the business gateway) opens and ends the levels.
    Connection().BeginTrans();
    // Saved at the outer level, so the rollback of the inner level must leave it alone.
    outer->Save(0);
    Connection().BeginTrans();
    inner->Save(0);
    Connection().RollbackTrans();   // the inner level only
    // The journal follows the connection's levels even though the provider did not open them.
    EXPECT_TRUE(inner->GetObjectID().IsUnassigned());
    EXPECT_FALSE(outer->GetObjectID().IsEmptyOrNull());
    // Saves the inner invoice again, now at the outer level, so the commit keeps both rows.
    inner->Save(0);
    Connection().CommitTrans();     // nothing is restored by a commit
    EXPECT_EQ(Count("TEST_INVOICES"), 2);
    EXPECT_EQ(Provider()->Journal().Count(), 0);

    // Without a transaction nothing is journalled.
    Set(*outer, "Number", QStringLiteral("outer 2"));
    // With no level open the change is final at once, so there is nothing to remember for a
    // rollback.
    outer->Save(0);
    EXPECT_EQ(Provider()->Journal().Count(), 0);
}

TEST_F(BusinessObjectTest, DeepCopyOfASubclassTakesTheParentsFieldsToo)
{
    auto source = NewObject(Provider(), "CDECustomer");
    Set(*source, "Name", QStringLiteral("Ada"));
    Set(*source, "SIC", QStringLiteral("5812"));
    Set(*source, "CompanyID", 1);
    source->Save(0);
    auto copy = NewObject(Provider(), "CDECustomer");
    copy->CopyFrom(*source);
    // The name belongs to the parent class and SIC to the customer, so a copy that took only the
    // class's own fields would lose the name.
    EXPECT_EQ(copy->GetPropertyByName(QStringLiteral("Name"))->GetValue().ToString(), QStringLiteral("Ada"));
    EXPECT_EQ(copy->GetPropertyByName(QStringLiteral("SIC"))->GetValue().ToString(), QStringLiteral("5812"));
    // The class read as an object lists the parent's field with its BIT flag as text.
    auto dispatch = NewObject(Provider(), "CAEClassDispatch");
    // The key of a class is its number in the metadata, which lets the class be opened like any
    // other object.
    dispatch->SetObjectID(Provider()->GetClassID(QStringLiteral("CDECustomer")));
    auto* fields = dispatch->GetPropertyByName(QStringLiteral("Fields"))->GetAsCollection();
    fields->SetFilter(QStringLiteral("FieldName = 'Name'"));
    // The filter must find the parent's field exactly once in the list of the subclass.
    ASSERT_EQ(fields->GetCount(), 1);
    EXPECT_EQ(fields->GetItem(0)->GetPropertyByName(QStringLiteral("System"))->GetAsString(), QStringLiteral("False"));
    auto* links = dispatch->GetPropertyByName(QStringLiteral("MasterLinks"))->GetAsCollection();
    links->SetFilter(QStringLiteral("LinkName = 'Company'"));
    // Links are looked up in the same way, and Company too must be listed once for the customer
    // class.
    EXPECT_EQ(links->GetCount(), 1);
}
