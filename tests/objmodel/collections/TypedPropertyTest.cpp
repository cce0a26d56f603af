// Text, Value, Flag and Linked: the typed reads windows use on a business object.
#include "ObjectModelFixture.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/Currency.h"

// Fixture with one stored invoice that has a company and a note but neither memo nor customer, so
// set and unset values can be read from the same object. Line stores invoice lines when a test
// asks for one.
class TypedPropertyTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Brindle')"));
        Exec(QStringLiteral("INSERT INTO TEST_INVOICE_NOTES (NOTE_TEXT) VALUES ('note')"));
        // AMOUNT is stored as a raw currency count with four decimals: 1234500 stands for 123.45.
        // The note got its key from the database, so it is looked up with MAX(ID).
        Exec(QStringLiteral("INSERT INTO TEST_INVOICES (NUMBER, COMPANY_ID, NOTE_ID, AMOUNT) VALUES ('INV-1', 1, "
                            "(SELECT MAX(ID) FROM TEST_INVOICE_NOTES), 1234500)"));
        FInvoice = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestInvoice"));
        FInvoice->SetObjectID(Scalar(QStringLiteral("SELECT MAX(ID) FROM TEST_INVOICES")));
    }

    // A line of the stored invoice with that line number (Null for none).
    TEzAggregableObject* Line(const Variant& lineNo)
    {
        Exec(QStringLiteral("INSERT INTO TEST_INVOICE_LINES (INVOICE_ID, LINE_NO) VALUES (:I, :N)"), {FInvoice->GetObjectID(), lineNo});
        // Assigning FLine frees the object of the call before, so a pointer returned earlier must
        // not be used after the next call.
        FLine = TEzAggregableObject::Create(Provider(), QStringLiteral("CTestInvoiceLine"));
        FLine->SetObjectID(Scalar(QStringLiteral("SELECT MAX(ID) FROM TEST_INVOICE_LINES")));
        return FLine.get();
    }

    std::unique_ptr<TEzAggregableObject> FInvoice;
    std::unique_ptr<TEzAggregableObject> FLine;
};

TEST_F(TypedPropertyTest, TextReadsTheStoredValueAndNullAsEmpty)
{
    EXPECT_EQ(FInvoice->Text("Number"), QStringLiteral("INV-1"));
    EXPECT_EQ(FInvoice->Text("Amount"), QStringLiteral("$123.45"));  // money as GetAsString shows it
    EXPECT_EQ(FInvoice->Text("Memo"), QString());                   // Null
}

TEST_F(TypedPropertyTest, ValueKeepsTheVariantAsStored)
{
    EXPECT_EQ(FInvoice->Value("Number").ToString(), QStringLiteral("INV-1"));
    EXPECT_EQ(FInvoice->Value("Amount").ToCurrency(), lw::Currency::FromRaw(1234500));
    EXPECT_TRUE(FInvoice->Value("Memo").IsNull());
}

TEST_F(TypedPropertyTest, FlagIsTrueOnlyForASetTrueValue)
{
    // LineNo holds a number, not a Boolean: 2 counts as set, while 0 and Null both read as false.
    EXPECT_TRUE(Line(2)->Flag("LineNo"));
    EXPECT_FALSE(Line(0)->Flag("LineNo"));
    EXPECT_FALSE(Line(Variant::Null())->Flag("LineNo"));
    // FLine is still the line stored with Null, so the true read below comes from the assigned
    // value, without a save.
    FLine->GetPropertyByName(QStringLiteral("LineNo"))->SetValue(true);
    EXPECT_TRUE(FLine->Flag("LineNo"));
}

TEST_F(TypedPropertyTest, LinkedAnswersTheLinkedObject)
{
    TEzAggregableObject* note = FInvoice->Linked("Note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Text("Text"), QStringLiteral("note"));
    EXPECT_EQ(FInvoice->Linked("Company")->Text("Name"), QStringLiteral("Brindle"));
    EXPECT_EQ(FInvoice->Linked("Note"), note);   // the same object on every read
}

TEST_F(TypedPropertyTest, AnUnsetLinkStillAnswersAnObjectAndAFieldNone)
{
    TEzAggregableObject* customer = FInvoice->Linked("Customer");
    ASSERT_NE(customer, nullptr);
    // A null check cannot tell whether a customer is set. The empty key of the returned object
    // can.
    EXPECT_TRUE(customer->GetObjectID().IsEmptyOrNull());
    // Number exists but is no link, which gives a null pointer. Only a name the class lacks raises
    // an error, as the next test shows.
    EXPECT_EQ(FInvoice->Linked("Number"), nullptr);
}

TEST_F(TypedPropertyTest, AnUnknownNameRaisesForEveryRead)
{
    const QString invalid = QStringLiteral("Invalid Object Property \"Colour\", Class \"CTestInvoice\"");
    lw::test::ExpectRaised([&] { FInvoice->Text("Colour"); }, invalid);
    lw::test::ExpectRaised([&] { FInvoice->Value("Colour"); }, invalid);
    lw::test::ExpectRaised([&] { FInvoice->Flag("Colour"); }, invalid);
    lw::test::ExpectRaised([&] { FInvoice->Linked("Colour"); }, invalid);
}
