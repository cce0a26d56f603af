/*
 * Takes one stored document of each listed class from the demo data and expects its registered
 * validator to accept it without a message. SetUp adds the data and fills the validator registry,
 * a factory built from that registry finds the validator by class name, and the document is loaded
 * by the lowest ID in its table.
 */
#include "DocumentsFixture.h"

#include "documents/validators/DEDocumentValidators.h"
#include "documents/validators/DocumentValidatorFactory.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "schema/embedded/EmbeddedSchema.h"

namespace {

class ValidatorDemoTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        lw::schema::AddDemoData(Connection());
        // The registry lives outside the fixture, so it is emptied before registering and again in
        // TearDown; otherwise validators would carry over between tests.
        UnregisterDocumentValidators();
        RegisterDEDocumentValidators();
    }
    void TearDown() override
    {
        UnregisterDocumentValidators();
        DocumentsTest::TearDown();
    }
};

TEST_F(ValidatorDemoTest, EveryDemoDocumentPassesItsChecks)
{
    const std::pair<const char*, const char*> kinds[] = {
        {"CDEPO", "DE_POS"},           {"CDEInvoice", "DE_INVOICES"},       {"CDESO", "DE_SOS"},
        {"CDEPOReceipt", "DE_PO_RECEIPTS"}, {"CDEReturnPO", "DE_RETURN_POS"}, {"CDEJournalEntry", "DE_JOURNAL_ENTRIES"},
        {"CDEReturnPOReceipt", "DE_RETURN_PO_RECEIPTS"}, {"CDEReturnSO", "DE_RETURN_SOS"},
        {"CDECreditMemo", "DE_CREDIT_MEMOS"}, {"CDEBill", "DE_BILLS"},
    };
    TDocumentValidatorFactory factory(Provider());
    for (const auto& [documentClass, table] : kinds) {
        SCOPED_TRACE(documentClass);
        const Variant id = Scalar(QStringLiteral("SELECT MIN(ID) FROM %1").arg(QLatin1String(table)));
        // MIN over an empty table is null, so a class without demo rows stops here instead of
        // validating a document that has no ID.
        ASSERT_FALSE(id.IsEmptyOrNull());
        auto document = TEzAggregableObject::Create(Provider(), QString::fromLatin1(documentClass));
        document->SetObjectID(id);
        TDocumentValidator* validator = factory.FindValidator(QString::fromLatin1(documentClass));
        ASSERT_NE(validator, nullptr);
        // A bare 1 means that neither the error bit (2) nor the warning bit (4) was added.
        EXPECT_EQ(validator->Validate(document.get()), 1);
        QStringList messages;
        for (int i = 0; i < validator->MessageCount(); ++i)
            messages << validator->GetMessage(i)->PropertyPath() + QLatin1Char('|') + validator->GetMessage(i)->Text();
        EXPECT_EQ(messages, QStringList());
    }
}

}  // namespace
