#include "ValidatorFixture.h"

#include "documents/DEDocumentValidators.h"
#include "documents/DocumentValidatorFactory.h"
#include "objmodel/EzPropertyPath.h"

namespace {

struct Kind {
    const char* Class;
    const char* Name;     // the fixture's document
    const char* Lines;    // path of the detail lines
};

const Kind Kinds[] = {
    {"CDEPO", "PO", "Details"},
    {"CDEInvoice", "Invoice", "Details"},
    {"CDESO", "SO", "Details"},
    {"CDEPOReceipt", "Receipt", "POReceiptDetails"},
    {"CDEReturnPO", "ReturnPO", "Details"},
    {"CDEJournalEntry", "JournalEntry", "Operation.Transactions"},
    {"CDEReturnPOReceipt", "ReturnPOReceipt", "Details"},
    {"CDEReturnSO", "ReturnSO", "Details"},
    {"CDECreditMemo", "CreditMemo", "Details"},
    {"CDEBill", "Bill", "Details"},
};

class DocumentValidatorsTest : public ValidatorTest {
protected:
    void SetUp() override
    {
        ValidatorTest::SetUp();
        UnregisterDocumentValidators();
        RegisterDEDocumentValidators();
        FFactory = std::make_unique<TDocumentValidatorFactory>(Provider());
    }
    void TearDown() override
    {
        FFactory.reset();
        UnregisterDocumentValidators();
        ValidatorTest::TearDown();
    }
    TDocumentValidator* Validator(const char* documentClass)
    {
        return FFactory->FindValidator(QString::fromLatin1(documentClass));
    }
    std::unique_ptr<TDocumentValidatorFactory> FFactory;
};

TEST_F(DocumentValidatorsTest, RegisteredInTheirOrderAndEveryValidDocumentPasses)
{
    ASSERT_EQ(FFactory->Count(), 10);
    for (int i = 0; i < 10; ++i) {
        const Kind& kind = Kinds[i];
        SCOPED_TRACE(kind.Class);
        TDocumentValidator* validator = FFactory->Validator(i);
        EXPECT_EQ(validator->DocumentClassName(), QString::fromLatin1(kind.Class));
        auto document = Load(QString::fromLatin1(kind.Class), QString::fromLatin1(kind.Name));
        EXPECT_EQ(validator->Validate(document.get()), 1);
        EXPECT_EQ(Messages(*validator, document.get(), QString::fromLatin1(kind.Lines)), QStringList());
    }
    EXPECT_EQ(DocumentValidatorClasses()[0].ClassName, QStringLiteral("TPurcahseOrderValidator"));
    EXPECT_EQ(Validator("CDEReturnPOReceipt")->DocumentName(), QStringLiteral("Return PO Receipt"));
}

}  // namespace
