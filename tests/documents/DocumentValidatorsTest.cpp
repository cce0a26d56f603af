/*
 * Checks the document validators against a database that holds one valid document for each entry
 * of Kinds. One test runs the validators over the unbroken documents; the other breaks a sales
 * document with SQL, validates it and compares the messages and the result flags. Both use the
 * factory that SetUp makes after registering the validator classes. Run wraps a case in a
 * transaction, and its rollback gives the next case the unbroken rows again. Ids, filled by the
 * base fixture, links the names in Kinds and in the SQL to row ids.
 */
#include "ValidatorFixture.h"

#include "documents/DEDocumentValidators.h"
#include "documents/DocumentValidatorFactory.h"
#include "objmodel/EzPropertyPath.h"

namespace {

// Ties a document class to what is needed to load its fixture document and to number its lines.
struct Kind {
    const char* Class;
    const char* Name;     // the fixture's document
    // Followed from the document object, so a dotted path such as Operation.Transactions passes
    // through another object before it reaches the collection.
    const char* Lines;    // path of the detail lines
};

// The order is part of the check: entry i must name the class that validator i of the factory
// serves. A new validator needs an entry at the same position, a fixture document under Name and a
// higher count in the first test.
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
        // Registration is not tied to the fixture object, so the list is emptied first; leftovers
        // could push the count past 10 and shift the indexes in the first test.
        UnregisterDocumentValidators();
        RegisterDEDocumentValidators();
        // Made last, as it needs both the provider from the base SetUp and the classes registered
        // above.
        FFactory = std::make_unique<TDocumentValidatorFactory>(Provider());
    }
    void TearDown() override
    {
        // The factory goes before the base TearDown, which destroys the provider whose pointer it
        // was given.
        FFactory.reset();
        UnregisterDocumentValidators();
        ValidatorTest::TearDown();
    }
    TDocumentValidator* Validator(const char* documentClass)
    {
        return FFactory->FindValidator(QString::fromLatin1(documentClass));
    }
    // Compares the text of the names, since equal literals need not share an address. The
    // reference points into the static table.
    const Kind& KindOf(const char* documentClass)
    {
        for (const Kind& k : Kinds)
            if (qstrcmp(k.Class, documentClass) == 0)
                return k;
        // A case whose class Kinds lacks ends the test here, before Run has opened its
        // transaction.
        throw std::runtime_error(documentClass);
    }

    // One case: the statements that break the valid document (names in braces
    // are the fixture's ids), the messages and the flags expected.
    struct Case {
        const char* Class;
        // Statements are separated by semicolons. Amounts and quantities are in the stored form,
        // 10000 to the unit: 499999 is 49.9999 and 40000 is a quantity of 4.
        const char* Sql;
        // One string per message, kind|path|title|text|line, as Describe builds it. The lists are
        // compared whole, so the order and the exact spacing of the texts count.
        QStringList Expected;
        // The full return value of Validate. In these cases 1 is set throughout, 2 joins it for
        // messages of kind 1 and 4 for those of kind 2, so errors give 3, warnings give 5 and both
        // together give 7.
        int Flags;
    };

    // Runs the case inside a transaction that is rolled back after it.
    void Run(const Case& c)
    {
        const Kind& kind = KindOf(c.Class);
        SCOPED_TRACE(std::string(c.Class) + ": " + c.Sql);
        // Some cases update a table without a WHERE. Outside a transaction, the damage of one case
        // would show up in the messages of the next.
        Connection().BeginTrans();
        // The split knows nothing of SQL quoting, so a case cannot carry a semicolon inside a text
        // value.
        for (QString sql : QString::fromUtf8(c.Sql).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // The braces keep a name from matching inside a longer one: {SO} does not occur in
            // {SODocument}. If ItemS has id 3, ITEM_ID = {ItemS} becomes ITEM_ID = 3.
            for (auto it = Ids.cbegin(); it != Ids.cend(); ++it)
                sql.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value().ToString());
            Exec(sql);
        }
        // Loaded after the statements, so that the validator meets the changed rows. A new object
        // also keeps values read for an earlier case out of this one.
        auto document = Load(QString::fromLatin1(kind.Class), QString::fromLatin1(kind.Name));
        TDocumentValidator* validator = Validator(c.Class);
        // Validate must run before Messages reads its results. EXPECT_EQ does not leave the
        // function on a mismatch, so the rollback below still happens.
        EXPECT_EQ(validator->Validate(document.get()), c.Flags);
        EXPECT_EQ(Messages(*validator, document.get(), QString::fromLatin1(kind.Lines)), c.Expected);
        document.reset();
        Connection().RollbackTrans();
    }

    std::unique_ptr<TDocumentValidatorFactory> FFactory;
};

// Shared by several document classes, as the text names none of them. Expected when the date is
// missing, lies beyond the fiscal years or falls in a year that is not active. The -1 says that
// the message points at no detail line.
const char* const FiscalError = "1|Document.Date|Invalid Date|Selected Date doesn't belong to Open Periods of Active Year.|-1";

// Sets the baseline for the broken cases: an untouched document gives flags 1 and no message. If
// this test fails, failures in the other one may come from the fixture rows.
TEST_F(DocumentValidatorsTest, RegisteredInTheirOrderAndEveryValidDocumentPasses)
{
    // ASSERT and not EXPECT, because the loop below asks for validators 0 to 9 and must not run
    // with fewer.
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
    // Compared letter for letter, so this literal and the registered name can only change
    // together.
    EXPECT_EQ(DocumentValidatorClasses()[0].ClassName, QStringLiteral("TPurcahseOrderValidator"));
    EXPECT_EQ(Validator("CDEReturnPOReceipt")->DocumentName(), QStringLiteral("Return PO Receipt"));
}

// Covers order, invoice, return and credit memo. A case starts from a document that passes, so its
// expected list shows just what the change causes, follow-on messages included.
TEST_F(DocumentValidatorsTest, SalesSideChecks)
{
    // The word after "for" begins with U+0421, a Cyrillic letter that looks like a Latin C.
    // Retyped with a Latin C, the text no longer matches.
    const char* lock = "1|Document.Person|Locking the Customer|The Credit for \u0421ustomer is locked|-1";
    // The document total is 50, stored as 500000. A limit of 499999 lies just below it and gives
    // this message, while 500000 passes.
    const char* limit = "1|Document.Person|Limit succeeded|The Customer's Credit is run out.|-1";
    // A warning, so the flags are 5. Its path names a line field, yet it carries no line
    // reference, hence the -1; the item is named in the text. It appears with 4 on hand against a
    // line quantity of 5. The text ends in a line feed and then a carriage return.
    const char* onHand = "2|Quantity|Count on hand|The count of ItemA appears to exceeded for this item on hand.\n\r|-1";
    // The final 0 is the index of the line at fault. An invoice quantity of minus 1 is expected to
    // give the same text as a quantity of 0.
    const char* lineQuantity = "1|Quantity|Incorrect Item Quantity|The quantity of the item cannot be zero or empty.|0";
    // Expected for a missing price. On an invoice a price of 0 only brings the warning that it
    // differs from the order; the sales order has its own text, which rules out zero too.
    const char* linePrice = "1|Price|Incorrect Item Price|The price of the item cannot be empty or less then zero.|0";
    // The index is 1 because the second of two equal lines is reported, not the first. The invoice
    // reports it on Quantity, the order on SaleUom and the return on Uom.
    const char* dupQuantity = "1|Quantity|Incorrect Item Line|You can not input the same item with the same UOM twice! |1";
    // Some changes cause more than one message. An order without a person or a date also fails the
    // fiscal check, and an invoice line without its source line also differs in price, with an
    // empty item name that leaves two spaces in the text. When the credit is locked and the limit
    // is exceeded too, only the lock is reported. The duplicate invoice case first lowers the
    // quantity to 2, so its two lines make 4 and stay within the 5 ordered.
    const Case cases[] = {
        // Sales order.
        {"CDESO", "UPDATE DE_DOCUMENTS SET PERSON_ID = NULL WHERE ID = {SODocument}",
         {"1|Document.Person|Required field|Bill to field cannot be blank.|-1", FiscalError}, 3},
        {"CDESO", "UPDATE VT_CUSTOMERS SET USE_CREDIT_LOCK = 1, USE_CREDIT_LIMIT = 1, CREDIT_LIMIT = 0", {lock}, 3},
        {"CDESO", "UPDATE VT_CUSTOMERS SET USE_CREDIT_LIMIT = 1, CREDIT_LIMIT = 499999", {limit}, 3},
        {"CDESO", "UPDATE VT_CUSTOMERS SET USE_CREDIT_LIMIT = 1, CREDIT_LIMIT = 500000", {}, 1},   // 50.00: equal passes
        {"CDESO", "UPDATE VT_CUSTOMERS SET STATUS = 0",
         {"1|Document.Person|Inactive Customer|The \u0421ustomer is inactive |-1"}, 3},
        {"CDESO", "UPDATE DE_SOS SET CUSTOMER_ADDRESS = ''",
         {"1|CustomerAddress|Required field|You should specify customer address.|-1"}, 3},
        {"CDESO", "UPDATE DE_SOS SET SHIP_TO_ADDRESS = NULL",
         {"1|ShipToAddress|Required field|You should specify ship to address.|-1"}, 3},
        {"CDESO", "UPDATE DE_SOS SET SHIP_VIA_ID = NULL", {"1|ShipVia|Required field|You should specify ship via.|-1"}, 3},
        {"CDESO", "UPDATE DE_DOCUMENTS SET DOC_DATE = NULL WHERE ID = {SODocument}",
         {"1|Document.Date|Invalid Date|You should specify correct date for SO|-1", FiscalError}, 3},
        {"CDESO", "UPDATE DE_DOCUMENTS SET DOC_DATE = DOC_DATE + 366 WHERE ID = {SODocument}", {FiscalError}, 3},
        {"CDESO", "UPDATE DE_SOS SET TERMS_ID = NULL", {"1|Terms|Invalid Terms|Terms must be specified for SO|-1"}, 3},
        {"CDESO", "UPDATE DE_DOCUMENTS SET NUMBER = '' WHERE ID = {SODocument}",
         {"1|Document.Number|Invalid SO Number|You should specify correct SO Number.|-1"}, 3},
        {"CDESO", "UPDATE DE_DOCUMENTS SET NUMBER = 'SO-1', CLASS_NAME = 'CDESO' WHERE ID = {InvoiceDocument}",
         {"1|Document.Number|Duplicate SO numbers|SO with number 'SO-1' already exists.|-1"}, 3},
        {"CDESO", "DELETE FROM DE_SO_LINES",
         {"1|Details|Incorrect SO line items|You should specify at least one line item for SO.|-1"}, 3},
        {"CDESO", "UPDATE DE_SO_LINES SET ITEM_ID = NULL", {"1|Item|Invalid Item|You should specify correct item.|0"}, 3},
        {"CDESO", "UPDATE DE_SO_LINES SET QUANTITY = 0", {lineQuantity}, 3},
        {"CDESO", "UPDATE DE_SO_LINES SET SALE_UOM_ID = NULL", {"1|SaleUom|Invalid Uom|You should specify correct uom.|0"}, 3},
        {"CDESO", "UPDATE DE_SO_LINES SET PRICE = 0",
         {"1|Price|Incorrect Item Price|The price of the item cannot be empty or less then zero or zero.|0"}, 3},
        {"CDESO", "UPDATE DE_SOS SET TAX_JURISDICTION_ID = NULL", {"1|TaxJurisdiction|Invalid Tax|Tax must be specified for SO|-1"}, 3},
        {"CDESO", "UPDATE DE_SOS SET TAX_JURISDICTION_ID = {InactiveTax}",
         {"1|TaxJurisdiction|Inactive Tax|You can not make SO document with inactive Tax.|-1"}, 3},
        {"CDESO", "UPDATE DE_BRANCH_INVENTORY_ITEMS SET QTY_ON_HAND = 40000", {onHand}, 5},
        {"CDESO", "UPDATE DE_BRANCH_INVENTORY_ITEMS SET QTY_ON_HAND = -10000", {onHand}, 5},   // below 0 counts as 0
        {"CDESO", "UPDATE DE_SO_LINES SET ITEM_ID = {ItemS}; UPDATE DE_BRANCH_INVENTORY_ITEMS SET QTY_ON_HAND = 0", {}, 1},
        // 5 boxes of 12 are 60 each, more than 50 on hand.
        {"CDESO", "UPDATE DE_SO_LINES SET SALE_UOM_ID = {Box}, SALE_UOM_RATIO = 12; UPDATE DE_BRANCH_INVENTORY_ITEMS SET QTY_ON_HAND = 500000",
         {onHand}, 5},
        {"CDESO", "INSERT INTO DE_SO_LINES (SOID, ITEM_ID, SALE_UOM_ID, SALE_UOM_RATIO, QUANTITY, PRICE, TAX_CODE_ID) "
                  "SELECT SOID, ITEM_ID, SALE_UOM_ID, SALE_UOM_RATIO, QUANTITY, PRICE, TAX_CODE_ID FROM DE_SO_LINES",
         {"1|SaleUom|Incorrect Item Line|You can not input the same item with the same UOM twice! |1"}, 3},

        // Invoice.
        {"CDEInvoice", "UPDATE VT_CUSTOMERS SET USE_CREDIT_LOCK = 1", {lock}, 3},
        {"CDEInvoice", "UPDATE DE_DOCUMENTS SET PERSON_ID = {OtherCustomer} WHERE ID = {InvoiceDocument}",
         {"1|Document.Person|Required field|This Customer can not be choosed for the Invoice.|-1"}, 3},
        {"CDEInvoice", "DELETE FROM DE_DOC_RELATIONS WHERE DOCUMENT_ID = {InvoiceDocument}",
         {"1|Document.Person|Required field|Source document is not found.|-1"}, 3},
        {"CDEInvoice", "UPDATE DE_INVOICES SET CUSTOMER_ADDRESS = NULL",
         {"1|CustomerAddress|Required field|You should specify customer address.|-1"}, 3},
        {"CDEInvoice", "UPDATE DE_DOCUMENTS SET DOC_DATE = 0 WHERE ID = {InvoiceDocument}",
         {"1|Document.Date|Invalid Date|You should specify correct date for Invoice.|-1", FiscalError}, 3},
        {"CDEInvoice", "UPDATE DE_INVOICES SET TERMS_ID = NULL", {"1|Terms|Invalid Terms|Terms must be specified for Invoice|-1"}, 3},
        {"CDEInvoice", "UPDATE DE_DOCUMENTS SET NUMBER = NULL WHERE ID = {InvoiceDocument}",
         {"1|Document.Number|Invalid Invoice Number|You should specify correct Invoice Number.|-1"}, 3},
        {"CDEInvoice", "UPDATE DE_DOCUMENTS SET NUMBER = 'IN-1', CLASS_NAME = 'CDEInvoice' WHERE ID = {CreditMemoDocument}",
         {"1|Document.Number|Duplicate Invoice numbers|Invoice with number 'IN-1' already exists.|-1"}, 3},
        {"CDEInvoice", "UPDATE DE_INVOICES SET TAX_JURISDICTION_ID = {InactiveTax}",
         {"1|TaxJurisdiction|Inactive Tax|You can not make Invoice document with inactive Tax.|-1"}, 3},
        {"CDEInvoice", "DELETE FROM DE_INVOICE_LINES",
         {"1|Details|Incorrect Invoice line items|You should specify at least one line item for Invoice.|-1"}, 3},
        // Without its source line the price differs from an empty one.
        {"CDEInvoice", "UPDATE DE_INVOICE_LINES SET SO_LINE_ITEM_ID = NULL",
         {"1|SOLineItem|Invalid Item|You should specify correct item.|0",
          "2|Price|Different Prices|The price of  differs from price in SO.\n\r|-1"}, 7},
        {"CDEInvoice", "UPDATE DE_INVOICE_LINES SET QUANTITY = -10000", {lineQuantity}, 3},
        {"CDEInvoice", "UPDATE DE_INVOICE_LINES SET PRICE = NULL", {linePrice}, 3},
        {"CDEInvoice", "UPDATE DE_INVOICE_LINES SET PRICE = 0",
         {"2|Price|Different Prices|The price of ItemA differs from price in SO.\n\r|-1"}, 5},
        {"CDEInvoice", "UPDATE DE_INVOICES SET TAX_JURISDICTION_ID = NULL",
         {"1|TaxJurisdiction|Invalid Tax|Tax must be specified for Invoice|-1"}, 3},
        {"CDEInvoice", "UPDATE DE_BRANCH_INVENTORY_ITEMS SET QTY_ON_HAND = 40000", {onHand}, 5},
        {"CDEInvoice", "UPDATE DE_INVOICE_LINES SET QUANTITY = 60000",
         {"1|Quantity|Incorrect Item Quantity|The quantity of the items cannot be more then quantity in SO |0"}, 3},
        {"CDEInvoice", "UPDATE DE_INVOICE_LINES SET QUANTITY = 20000; "
                       "INSERT INTO DE_INVOICE_LINES (INVOICE_ID, SO_LINE_ITEM_ID, QUANTITY, PRICE, TAX_CODE_ID) "
                       "SELECT INVOICE_ID, SO_LINE_ITEM_ID, QUANTITY, PRICE, TAX_CODE_ID FROM DE_INVOICE_LINES",
         {dupQuantity}, 3},

        // Sales return.
        {"CDEReturnSO", "UPDATE DE_DOCUMENTS SET PERSON_ID = {OtherCustomer} WHERE ID = {ReturnSODocument}",
         {"1|Document.Person|Required field|This Customer can not be choosed for the Return SO.|-1"}, 3},
        {"CDEReturnSO", "DELETE FROM DE_DOC_RELATIONS WHERE DOCUMENT_ID = {ReturnSODocument}",
         {"1|Document.Person|Required field|Source document is not found.|-1"}, 3},
        {"CDEReturnSO", "UPDATE DE_RETURN_SOS SET SHIP_VIA_ID = NULL", {"1|ShipVia|Required field|You should specify ship via.|-1"}, 3},
        {"CDEReturnSO", "UPDATE DE_DOCUMENTS SET DOC_DATE = NULL WHERE ID = {ReturnSODocument}",
         {"1|Document.Date|Invalid Date|You should specify correct date for Return SO|-1", FiscalError}, 3},
        {"CDEReturnSO", "UPDATE DE_RETURN_SOS SET TERMS_ID = NULL",
         {"1|Terms|Invalid Terms|Terms must be specified for Return SO|-1"}, 3},
        {"CDEReturnSO", "UPDATE DE_RETURN_SOS SET TAX_JURISDICTION_ID = {OtherTax}",
         {"2|TaxJurisdiction|Tax Jurisdiction|You changed tax jurisdiction. Are you sure?.|-1"}, 5},
        {"CDEReturnSO", "UPDATE DE_RETURN_SOS SET TAX_JURISDICTION_ID = {InactiveTax}",
         {"1|TaxJurisdiction|Inactive Tax|You can not make Return SO document with inactive Tax.|-1"}, 3},
        {"CDEReturnSO", "UPDATE DE_DOCUMENTS SET NUMBER = '' WHERE ID = {ReturnSODocument}",
         {"1|Document.Number|Invalid Return SO Number|You should specify correct Return SO Number.|-1"}, 3},
        {"CDEReturnSO", "UPDATE DE_DOCUMENTS SET NUMBER = 'RS-1', CLASS_NAME = 'CDEReturnSO' WHERE ID = {CreditMemoDocument}",
         {"1|Document.Number|Duplicate Return SO numbers|Return SO with number 'RS-1' already exists.|-1"}, 3},
        {"CDEReturnSO", "DELETE FROM DE_RETURN_SO_LINES",
         {"1|Details|Incorrect Return SO line items|You should specify at least one line item for Return SO.|-1"}, 3},
        {"CDEReturnSO", "UPDATE DE_RETURN_SO_LINES SET QUANTITY = 0", {lineQuantity}, 3},
        {"CDEReturnSO", "UPDATE DE_RETURN_SO_LINES SET UOM_ID = NULL", {"1|Uom|Invalid Uom|You should specify correct uom.|0"}, 3},
        {"CDEReturnSO", "UPDATE DE_RETURN_SO_LINES SET PRICE = NULL", {linePrice}, 3},
        {"CDEReturnSO", "UPDATE DE_RETURN_SO_LINES SET TAX_CODE_ID = {NonTaxable}",
         {"1|TaxCode|Incorrect Tax Code |The Tax Code can not differ from Tax Code in Invoice |0"}, 3},
        {"CDEReturnSO", "UPDATE DE_RETURN_SOS SET TAX_JURISDICTION_ID = NULL",
         {"1|TaxJurisdiction|Invalid Tax|Tax must be specified for Return SO|-1"}, 3},
        {"CDEReturnSO", "INSERT INTO DE_RETURN_SO_LINES (RETURN_SOID, INVOICE_LINE_ITEM_ID, UOM_ID, RATIO, QUANTITY, PRICE, TAX_CODE_ID) "
                        "SELECT RETURN_SOID, INVOICE_LINE_ITEM_ID, UOM_ID, RATIO, QUANTITY, PRICE, TAX_CODE_ID FROM DE_RETURN_SO_LINES",
         {"1|Uom|Incorrect Item Line|You can not input the same item with the same UOM twice! |1"}, 3},
        {"CDEReturnSO", "UPDATE DE_RETURN_SO_LINES SET PRICE = 90000",
         {"2|Price|Different Prices|The price of ItemA differs from price in Invoice.\n\r|-1"}, 5},
        {"CDEReturnSO", "UPDATE DE_RETURN_SO_LINES SET QUANTITY = 60000",
         {"1|Quantity|Incorrect Item Quantity|The quantity of the items cannot be more then quantity in Invoice |0"}, 3},

        // Credit memo.
        {"CDECreditMemo", "UPDATE DE_DOCUMENTS SET PERSON_ID = {OtherCustomer} WHERE ID = {CreditMemoDocument}",
         {"1|Document.Person|Required field|This Customer can not be choosed for the Credit Memo.|-1"}, 3},
        {"CDECreditMemo", "UPDATE DE_CREDIT_MEMOS SET SHIP_TO_ADDRESS = ''",
         {"1|ShipToAddress|Required field|You should specify ship to address.|-1"}, 3},
        {"CDECreditMemo", "UPDATE DE_CREDIT_MEMOS SET TAX_JURISDICTION_ID = {OtherTax}",
         {"2|TaxJurisdiction|Tax Jurisdiction|Tax Jurisdiction differs from the one located in Return SO. Are you sure?.|-1"}, 5},
        {"CDECreditMemo", "UPDATE DE_CREDIT_MEMOS SET TAX_JURISDICTION_ID = {InactiveTax}",
         {"1|TaxJurisdiction|Inactive Tax|You can not make Credit Memo document with inactive Tax.|-1"}, 3},
        {"CDECreditMemo", "UPDATE DE_DOCUMENTS SET DOC_DATE = DOC_DATE - 366 WHERE ID = {CreditMemoDocument}", {FiscalError}, 3},
        {"CDECreditMemo", "UPDATE DE_DOCUMENTS SET NUMBER = 'CM-1', CLASS_NAME = 'CDECreditMemo' WHERE ID = {ReturnSODocument}",
         {"1|Document.Number|Duplicate Credit Memo numbers|Credit Memo with number 'CM-1' already exists.|-1"}, 3},
        {"CDECreditMemo", "UPDATE DE_CREDIT_MEMO_LINES SET RETURN_SO_LINE_ITEM_ID = NULL",
         {"1|ReturnSOLineItem|Invalid Item|You should specify correct item.|0",
          "1|TaxCode|Incorrect Tax Code |The Tax Code can not differ from Tax Code in Return SO|0",
          "2|Price|Different Prices|The price of  differs from price in Return SO.\n\r|-1"}, 7},
        {"CDECreditMemo", "UPDATE DE_CREDIT_MEMO_LINES SET QTY = NULL",
         {"1|Qty|Incorrect Item Quantity|The quantity of the item cannot be zero or empty.|0"}, 3},
        {"CDECreditMemo", "UPDATE DE_CREDIT_MEMO_LINES SET TAX_CODE_ID = NULL",
         {"1|TaxCode|Incorrect Tax Code |The Tax Code can not differ from Tax Code in Return SO|0"}, 3},
        {"CDECreditMemo", "UPDATE DE_CREDIT_MEMO_LINES SET PRICE = 110000",
         {"2|Price|Different Prices|The price of ItemA differs from price in Return SO.\n\r|-1"}, 5},
        {"CDECreditMemo", "UPDATE DE_CREDIT_MEMO_LINES SET QTY = 20000",
         {"1|Qty|Incorrect Item Quantity|The quantity of the items cannot be more then quantity in Return SO|0"}, 3},
    };
    // A failed comparison does not stop the loop, so the remaining cases still report.
    for (const Case& c : cases)
        Run(c);
}

}  // namespace
