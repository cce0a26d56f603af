/*
 * Runs the document validators against stored documents and checks the messages and flags they
 * give. The rule lists are tables: a row holds SQL that damages a valid document, and a shared
 * runner applies it inside a transaction, loads the document, validates it, compares the outcome
 * and rolls back. The validators come from a factory built for each test after the registry has
 * been cleared and filled. The credit tests add ledger entries and change loaded documents in
 * memory, to tell what a customer owes already from what the document adds. Amounts, prices and
 * quantities in the SQL are whole numbers scaled by 10000, so 500000 is 50.
 */
#include "ValidatorFixture.h"

#include "documents/validators/DEDocumentValidators.h"
#include "documents/validators/DocumentValidatorFactory.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"

#include <functional>
#include <optional>

namespace {

// Ties a validator's document class to the stored document that serves as its valid example. Run
// looks an entry up by class, and the registration test walks the whole array.
struct Kind {
    // Compared both with the name a validator reports and with the class a case asks for, so it
    // must match the registered spelling exactly.
    const char* Class;
    const char* Name;     // the fixture's document
    // Handed to Messages with the validated document. The path is not the same for every class: a
    // receipt keeps its lines under POReceiptDetails, and a journal entry keeps them one level
    // down, inside its Operation.
    const char* Lines;    // path of the detail lines
};

// The order is part of the test: entry i must describe the validator that the factory returns at
// index i. A newly registered validator needs its entry at the matching place here, and the
// expected count of 10 in the registration test changes with it.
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

// Gives each test a freshly filled registry and its own factory on top of the base fixture, whose
// Ids, Load, Exec, Insert and Messages the tests rely on. Run is the way a table row is executed;
// the ledger test does the same steps by hand because its cases share one prepared ledger.
class DocumentValidatorsTest : public ValidatorTest {
protected:
    void SetUp() override
    {
        // The base comes first, since the factory below is built from its Provider().
        ValidatorTest::SetUp();
        // Clears whatever is registered before filling the registry, so that the count and the
        // positions checked below depend on RegisterDEDocumentValidators alone and not on what ran
        // earlier in the process.
        UnregisterDocumentValidators();
        RegisterDEDocumentValidators();
        // Built after registration, so the validators are in place whenever the factory looks for
        // them.
        FFactory = std::make_unique<TDocumentValidatorFactory>(Provider());
    }
    void TearDown() override
    {
        // The steps of SetUp in reverse: the factory goes while the registry is still filled and
        // the base fixture, which supplied its provider, is still up.
        FFactory.reset();
        // Leaves no registration behind for other tests in the same process.
        UnregisterDocumentValidators();
        ValidatorTest::TearDown();
    }
    // Looks the validator up by document class in the current test's factory. The tests use the
    // returned pointer without deleting it.
    TDocumentValidator* Validator(const char* documentClass)
    {
        return FFactory->FindValidator(QString::fromLatin1(documentClass));
    }
    // Searches Kinds from the start and returns a reference into that constant array, so the
    // result stays valid for the whole run.
    const Kind& KindOf(const char* documentClass)
    {
        // Compares the text and not the pointers, because the name in a case and the name in Kinds
        // are separate literals.
        for (const Kind& k : Kinds)
            if (qstrcmp(k.Class, documentClass) == 0)
                return k;
        // A class missing from Kinds is a mistake in the table, and the exception carries its
        // name. Run calls this before it opens the transaction, so nothing is left open when it
        // throws.
        throw std::runtime_error(documentClass);
    }

    // One case: the statements that break the valid document (names in braces
    // are the fixture's ids), the messages and the flags expected.
    struct Case {
        // Selects both the stored document to load and the validator to run, through KindOf and
        // Validator.
        const char* Class;
        // One or more statements separated by semicolons and executed from left to right. Later
        // statements see the changes of earlier ones, which matters where references are cleared
        // before the rows they point to are deleted.
        const char* Sql;
        // Compared as a whole list, so order and number count as well as text. The fields of an
        // entry are parted by bars: the kind (1 or 2), the property path, a title, the text, and
        // the zero-based detail line or -1 when no line is named.
        QStringList Expected;
        // 1 stands alone when no message is expected; 2 is added for a message of kind 1, and 4
        // for a message of kind 2. An unlinked invoice line gives one of each: 1 + 2 + 4 = 7,
        // while a mere price difference gives 1 + 4 = 5.
        int Flags;
    };

    // Runs the case inside a transaction that is rolled back after it; change
    // edits the loaded document as a window would before it is validated.
    void Run(const Case& c, const std::function<void(TEzAggregableObject*)>& change = {})
    {
        // Resolved ahead of BeginTrans because it can throw.
        const Kind& kind = KindOf(c.Class);
        // Puts the class and the SQL into each failure reported below. The cases share one loop,
        // so without it a mismatch could not be told from that of another row.
        SCOPED_TRACE(std::string(c.Class) + ": " + c.Sql);
        Connection().BeginTrans();
        // The split is a plain one at each semicolon and knows nothing of SQL quoting, so a string
        // literal inside a case must not contain one.
        for (QString sql : QString::fromUtf8(c.Sql).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // Tries every id of the fixture on each statement: {Vendor} becomes the value stored
            // under Vendor. A misspelt name matches no key and reaches the database with its
            // braces.
            for (auto it = Ids.cbegin(); it != Ids.cend(); ++it)
                sql.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value().ToString());
            Exec(sql);
        }
        // Loaded only after the statements have run, so the object is read from the damaged rows.
        // Loading earlier would hand the validator the intact document.
        auto document = Load(QString::fromLatin1(kind.Class), QString::fromLatin1(kind.Name));
        // Alters the object alone; the rows keep their values. This is how a case makes the
        // document differ from its stored state.
        if (change)
            change(document.get());
        TDocumentValidator* validator = Validator(c.Class);
        // EXPECT and not ASSERT: a failed ASSERT would return from Run at once and leave the
        // transaction open, so the damage would reach the following cases.
        EXPECT_EQ(validator->Validate(document.get()), c.Flags);
        // Read after Validate, from the same validator and document. An unexpected extra message
        // fails the case as surely as a missing one.
        EXPECT_EQ(Messages(*validator, document.get(), QString::fromLatin1(kind.Lines)), c.Expected);
        // Releases the object before the rows it was loaded from go back to their former state.
        document.reset();
        // Restores the valid documents, which makes the cases independent of each other and of
        // their order in the table.
        Connection().RollbackTrans();
    }

    std::unique_ptr<TDocumentValidatorFactory> FFactory;
};

// Shared by the sales, purchase and journal tables. It also follows the message about a missing
// date, since an empty date lies in no open period, and it follows a cleared person on the sales
// order, purchase order and bill. A purchase order's date is asked of the vendor's company, so
// without a vendor there is no period to find.
const char* const FiscalError = "1|Document.Date|Invalid Date|Selected Date doesn't belong to Open Periods of Active Year.|-1";

// The baseline for the tables below: each of the ten stored documents passes untouched, so a
// message in a later case comes from that case's own change.
TEST_F(DocumentValidatorsTest, RegisteredInTheirOrderAndEveryValidDocumentPasses)
{
    // ASSERT ends the test here on a different count, before the loop asks the factory for an
    // index that may not exist.
    ASSERT_EQ(FFactory->Count(), 10);
    for (int i = 0; i < 10; ++i) {
        const Kind& kind = Kinds[i];
        SCOPED_TRACE(kind.Class);
        TDocumentValidator* validator = FFactory->Validator(i);
        // Checks position as well as presence, since i indexes the factory and Kinds alike.
        EXPECT_EQ(validator->DocumentClassName(), QString::fromLatin1(kind.Class));
        auto document = Load(QString::fromLatin1(kind.Class), QString::fromLatin1(kind.Name));
        // 1 is the result without any message; 0 would not mean success.
        EXPECT_EQ(validator->Validate(document.get()), 1);
        EXPECT_EQ(Messages(*validator, document.get(), QString::fromLatin1(kind.Lines)), QStringList());
    }
    // The spelling is that of the registered name and has to be matched letter for letter. The
    // entry at index 0 belongs with CDEPO, the first of Kinds.
    EXPECT_EQ(DocumentValidatorClasses()[0].ClassName, QStringLiteral("TPurcahseOrderValidator"));
    // The readable name has spaces and no class prefix, unlike the name used for the lookup.
    EXPECT_EQ(Validator("CDEReturnPOReceipt")->DocumentName(), QStringLiteral("Return PO Receipt"));
}

// Covers four documents that build on one another: the invoice is held against its sales order,
// the sales return against the invoice, and the credit memo against the sales return. Customer,
// price and quantity are compared along that chain. A different customer or too large a quantity
// is a message of kind 1, whereas a different price is only of kind 2 and gives flags 5.
TEST_F(DocumentValidatorsTest, SalesSideChecks)
{
    // The first letter of the customer word is U+0421, a Cyrillic letter that looks like a Latin
    // C. Typing a Latin one here would make the comparison fail without a visible difference. In
    // the case that also sets a limit of 0 this message stands alone: a locked customer is not
    // tested against the limit as well.
    const char* lock = "1|Document.Person|Locking the Customer|The Credit for \u0421ustomer is locked|-1";
    // Expected once the limit falls below what the order brings. The stored order comes to 50, so
    // 499999, which is 49.9999, fails, while 500000 passes.
    const char* limit = "1|Document.Person|Limit succeeded|The Customer's Credit is run out.|-1";
    // The order asks for 5, so 40000, which is 4 on hand, is too few. The unit ratio is not scaled
    // by 10000: with 12 to the box the order needs 5 * 12 = 60, and 500000, which is 50, falls
    // short. The item is named in the text, the line field stays -1, and the closing line break
    // belongs to the expected text.
    const char* onHand = "2|Quantity|Count on hand|The count of ItemA appears to exceeded for this item on hand.\n\r|-1";
    // Expected for zero and for negative quantities alike: one case stores 0, another -10000,
    // which is -1.
    const char* lineQuantity = "1|Quantity|Incorrect Item Quantity|The quantity of the item cannot be zero or empty.|0";
    // On an invoice and a sales return this answers an empty price. An invoice price of 0 gets
    // through this check and gives only the price difference, while a sales order refuses 0 with a
    // wording of its own.
    const char* linePrice = "1|Price|Incorrect Item Price|The price of the item cannot be empty or less then zero.|0";
    // The closing 1 is the second line, the one that repeats an earlier one. An invoice reports it
    // on Quantity; a sales order reports it on SaleUom and a sales return on Uom, so those rows
    // spell the message out.
    const char* dupQuantity = "1|Quantity|Incorrect Item Line|You can not input the same item with the same UOM twice! |1";
    // Each row should trip its own rule and no other, which explains some of the SQL. References
    // from later documents are set to NULL before lines are deleted. A number clash is made by
    // giving an existing document of another class the same number and class. The doubled invoice
    // line is first cut to 2, because 2 + 2 = 4 stays within the 5 ordered and only the repetition
    // is reported. A line without its source has nothing to be compared with, so it brings a
    // second or third message, with an empty item name in the text.
    const Case cases[] = {
        // Sales order.
        {"CDESO", "UPDATE DE_DOCUMENTS SET PERSON_ID = NULL WHERE ID = {SODocument}",
         {"1|Document.Person|Required field|Bill to field cannot be blank.|-1", FiscalError}, 3},
        {"CDESO", "UPDATE AE_CUSTOMERS SET USE_CREDIT_LOCK = 1, USE_CREDIT_LIMIT = 1, CREDIT_LIMIT = 0", {lock}, 3},
        {"CDESO", "UPDATE AE_CUSTOMERS SET USE_CREDIT_LIMIT = 1, CREDIT_LIMIT = 499999", {limit}, 3},
        {"CDESO", "UPDATE AE_CUSTOMERS SET USE_CREDIT_LIMIT = 1, CREDIT_LIMIT = 500000", {}, 1},   // 50.00: equal passes
        {"CDESO", "UPDATE AE_PERSONS SET ACTIVE = 0 WHERE PERSON_TYPE = 'C'",
         {"1|Document.Person|Inactive Customer|The \u0421ustomer is inactive |-1"}, 3},
        // A vendor has no customer record: no credit to test, and no active customer.
        {"CDESO", "UPDATE DE_DOCUMENTS SET PERSON_ID = {Vendor} WHERE ID = {SODocument}",
         {"1|Document.Person|Inactive Customer|The \u0421ustomer is inactive |-1"}, 3},
        {"CDESO", "UPDATE DE_SOS SET CUSTOMER_ADDRESS = ''",
         {"1|CustomerAddress|Required field|You should specify customer address.|-1"}, 3},
        {"CDESO", "UPDATE DE_SOS SET SHIP_TO_ADDRESS = NULL",
         {"1|ShipToAddress|Required field|You should specify ship to address.|-1"}, 3},
        {"CDESO", "UPDATE DE_SOS SET SHIP_VIA_ID = NULL", {"1|ShipVia|Required field|You should specify ship via.|-1"}, 3},
        {"CDESO", "UPDATE DE_DOCUMENTS SET DOC_DATE = NULL WHERE ID = {SODocument}",
         {"1|Document.Date|Invalid Date|You should specify correct date for SO|-1", FiscalError}, 3},
        {"CDESO", "UPDATE DE_DOCUMENTS SET DOC_DATE = DOC_DATE + 366 WHERE ID = {SODocument}", {FiscalError}, 3},
        // A closed period of the active year; the credit memo's case below is an open period of an inactive year.
        {"CDESO", "UPDATE DE_DOCUMENTS SET DOC_DATE = DOC_DATE - 120 WHERE ID = {SODocument}", {FiscalError}, 3},
        {"CDESO", "UPDATE DE_SOS SET TERMS_ID = NULL", {"1|Terms|Invalid Terms|Terms must be specified for SO|-1"}, 3},
        {"CDESO", "UPDATE DE_DOCUMENTS SET NUMBER = '' WHERE ID = {SODocument}",
         {"1|Document.Number|Invalid SO Number|You should specify correct SO Number.|-1"}, 3},
        {"CDESO", "UPDATE DE_DOCUMENTS SET NUMBER = 'SO-1', CLASS_NAME = 'CDESO' WHERE ID = {InvoiceDocument}",
         {"1|Document.Number|Duplicate SO numbers|SO with number 'SO-1' already exists.|-1"}, 3},
        {"CDESO", "UPDATE DE_INVOICE_LINES SET SO_LINE_ITEM_ID = NULL; DELETE FROM DE_SO_LINES",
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
        {"CDEInvoice", "UPDATE AE_CUSTOMERS SET USE_CREDIT_LOCK = 1", {lock}, 3},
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
        {"CDEInvoice", "UPDATE DE_RETURN_SO_LINES SET INVOICE_LINE_ITEM_ID = NULL; DELETE FROM DE_INVOICE_LINES",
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
        {"CDEReturnSO", "UPDATE DE_CREDIT_MEMO_LINES SET RETURN_SO_LINE_ITEM_ID = NULL; DELETE FROM DE_RETURN_SO_LINES",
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
    // Each round begins with the stored documents intact, thanks to the rollback in Run.
    for (const Case& c : cases)
        Run(c);
}


// Shows that the limit is held against the ledger balance plus whatever the document would add to
// it, not against the sum of past documents. A document already in the ledger adds only the change
// of its total; one that is not there adds all of it.
TEST_F(DocumentValidatorsTest, TheCreditLimitHoldsWhatTheCustomerOwesInTheLedger)
{
    const QString limit = QStringLiteral("1|Document.Person|Limit succeeded|The Customer's Credit is run out.|-1");
    const Variant customer = Ids[QStringLiteral("Customer")];
    const Variant receivable = Ids[QStringLiteral("Receivable")];
    // An entry of two lines: debit to the first account, credit to the second, each with its person.
    const auto entry = [&](int status, lw::Currency amount, const Variant& debit, const Variant& debitPerson, const Variant& credit,
                           const Variant& creditPerson) {
        // Insert returns the new header's id, which joins both lines to the entry through
        // OPERATION_ID.
        const Variant id = Insert(QStringLiteral("AE_GJ_HEADERS"), {QStringLiteral("BRANCH_ID"), QStringLiteral("ENTRY_DATE"), QStringLiteral("STATUS")},
                                  {Ids[QStringLiteral("Company")], Ids[QStringLiteral("Date")], status});
        // The values below follow this order, and one list serves both lines. SUBACCOUNT_ID takes
        // the person, which is how a receivable line is tied to a customer.
        const QStringList columns = {QStringLiteral("OPERATION_ID"), QStringLiteral("ACCOUNT_ID"), QStringLiteral("DEBIT"),
                                     QStringLiteral("CREDIT"), QStringLiteral("SUBACCOUNT_ID")};
        // The side that is not used is stored as NULL, not as 0.
        Insert(QStringLiteral("AE_GJ_LINES"), columns, {id, debit, amount, Variant::Null(), debitPerson});
        Insert(QStringLiteral("AE_GJ_LINES"), columns, {id, credit, Variant::Null(), amount, creditPerson});
    };
    // A past invoice of 1000, paid in full; the stored invoice (50) owed; a voided
    // invoice and another customer's invoice.
    Exec(QStringLiteral("INSERT INTO DE_DOCUMENTS (CLASS_NAME, NUMBER, PERSON_ID, COMPANY_ID, TOTAL_AMOUNT) "
                        "VALUES ('CDEInvoice', 'IN-0', :P, :C, :T)"),
         {customer, Ids[QStringLiteral("Company")], Money(1000)});
    const Variant sales = Ids[QStringLiteral("Sales")];
    // For lines on sales and cash, which belong to no person.
    const Variant none = Variant::Null();
    // Together with the next entry this bills 1000 and pays it in full, so the pair leaves 0. The
    // document inserted above has the same total of 1000, so a check that added up documents would
    // count it and refuse the first case.
    entry(1, Money(1000), receivable, customer, sales, none);
    entry(1, Money(1000), Ids[QStringLiteral("Cash")], none, receivable, customer);
    // The stored invoice as the ledger holds it, and the only part still owed.
    entry(1, Money(50), receivable, customer, sales, none);
    // Status 0 keeps this entry out of the balance; counted, it would add 700.
    entry(0, Money(700), receivable, customer, sales, none);
    // The same receivable account but another person, so it must not be put down to this customer.
    entry(1, Money(900), receivable, Ids[QStringLiteral("OtherCustomer")], sales, none);
    // The balance is asked of the customer object directly before any validator runs. If it is
    // wrong here, the fault lies in the ledger data or the balance method and not in the credit
    // check.
    auto balance = TEzAggregableObject::Create(Provider(), QStringLiteral("CDECustomer"));
    balance->SetObjectID(customer);
    // 1000 - 1000 + 50 = 50, with neither the 700 of status 0 nor the 900 of the other customer.
    EXPECT_EQ(balance->CallMethod(QStringLiteral("GetOpenBalance"), QString(), {Variant::Null()})->GetValue(), Variant(Money(50)));

    // Hides the fixture's Case inside this test. These cases carry no SQL, since they work on the
    // one ledger prepared above and vary only the limit and the total.
    struct Case {
        const char* name;
        const char* documentClass;
        const char* documentName;
        lw::Currency limit;
        // Left empty, the total stays as loaded. A value goes into the loaded object alone, so the
        // stored document still has its 50 for the validator to compare with.
        std::optional<lw::Currency> total;   // the document's total changed before the check
        QStringList expected;
    };
    // What is held against the limit, row by row: 50 + 50 = 100 under 1000; 50 + 0 = 50 under 60;
    // 50 + (70 - 50) = 70 over 60; 50 + (60 - 50) = 60, which equals the limit and passes; 50 + 50
    // = 100 over 60 for the order. The invoice and the order have the same total, so the first 60
    // and the last 60 differ only by what the ledger already holds.
    const Case cases[] = {
        // Owed 50, the new order 50: well under 1000, whatever was sold and paid before.
        {"order after a paid invoice", "CDESO", "SO", Money(1000), std::nullopt, {}},
        // The stored invoice is in the balance already: saved again it adds nothing.
        {"stored invoice again", "CDEInvoice", "Invoice", Money(60), std::nullopt, {}},
        {"stored invoice raised by 20", "CDEInvoice", "Invoice", Money(60), Money(70), {limit}},
        {"stored invoice raised by 10", "CDEInvoice", "Invoice", Money(60), Money(60), {}},
        // An order never reaches the ledger: all of it counts.
        {"stored order", "CDESO", "SO", Money(60), std::nullopt, {limit}},
    };
    // No transaction is opened here. Each round writes its own limit over the previous one, and
    // the documents are changed in memory but never saved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the switch together with the amount, and only for the customer whose ledger was
        // prepared.
        Exec(QStringLiteral("UPDATE AE_CUSTOMERS SET USE_CREDIT_LIMIT = 1, CREDIT_LIMIT = :L WHERE ID = :ID"), {c.limit, customer});
        auto document = Load(QString::fromLatin1(c.documentClass), QString::fromLatin1(c.documentName));
        // Tests whether a value is present, not whether it is zero, so a total of 0 could be put
        // in a case as well.
        if (c.total)
            GetPropertyByPath(document.get(), QStringLiteral("Document.TotalAmount"))->SetValue(*c.total);
        TDocumentValidator* validator = Validator(c.documentClass);
        // Either no message or the single limit message of kind 1 is expected, so the flags follow
        // from the list: 1 or 1 + 2 = 3.
        EXPECT_EQ(validator->Validate(document.get()), c.expected.isEmpty() ? 1 : 3);
        EXPECT_EQ(Messages(*validator, document.get(), QStringLiteral("Details")), c.expected);
    }
}

// Follows the purchase chain: the receipt is held against its purchase order, the return against
// the receipt, and the return's receipt against the return. The limits show in the quantities: a
// return of 10 passes and one of 11 is more than was received, while a return receipt of 2 passes
// and one of 3 is more than was returned. The bill has no such source and is checked by its own
// fields and account lines.
TEST_F(DocumentValidatorsTest, PurchaseSideChecks)
{
    // Used by the purchase order and the bill, where FiscalError follows it. A receipt or return
    // given another vendor answers with a text naming its own document type.
    const char* vendorBlank = "1|Document.Person|Required field|Vendor field cannot be blank.|-1";
    // The three documents that need a source find it through DE_DOC_RELATIONS. Deleting that row
    // is enough to lose it, although the links between the lines are still there.
    const char* noSource = "1|Document.Person|Required field|Source document is not found.|-1";
    // For the return and the return's receipt. The receipt judges zeros over its lines together: 0
    // is refused when no line is above zero, so 0 with -1 fails and 0 with 5 passes, while an
    // empty quantity is refused with another text.
    const char* zeroOrEmpty = "1|Quantity|Incorrect Item Quantity|The quantity of the item cannot be zero or empty.|0";
    // Same text as on the sales side, but with another title and with the line number 0 in place
    // of -1, so the two constants cannot be shared. It is of kind 2 and leads to flags 5.
    const char* onHand =
        "2|Quantity|Incorrect Item Quantity|The count of ItemA appears to exceeded for this item on hand.\n\r|0";
    // Ends at the last bar, so a case appends the number of the repeated line: dupPO + "1" names
    // the second line.
    const char* dupText = "Incorrect Item Line|You can not input the same item with the same UOM twice! |";
    // The purchase order reports a repetition on its purchase unit. The same item in another unit
    // is no repetition: a second line in {Box} passes.
    const QString dupPO = QStringLiteral("1|PurchaseUom|") + QLatin1String(dupText);
    // For the receipt and the return's receipt, which report on Quantity. Their case lines copy
    // the link to the source line and name no unit of their own.
    const QString dupQuantity = QStringLiteral("1|Quantity|") + QLatin1String(dupText);
    // For the purchase return, whose lines have their own UOM_ID.
    const QString dupUom = QStringLiteral("1|Uom|") + QLatin1String(dupText);
    // Some rows mark where a rule stops. The stored number 'po-1' clashes with 'PO-1', so case
    // does not matter. A purchase cost of 0 is refused, but -10000, which is -1, passes. A receipt
    // cost of 6 differs from the order and gives a message of kind 2 only. A return of 10 fills
    // the received quantity exactly and passes. A bill line of 90, which is 0.009, is refused, and
    // one of 100, which is 0.01, is the amount that passes.
    const Case cases[] = {
        // Purchase order.
        {"CDEPO", "UPDATE DE_DOCUMENTS SET PERSON_ID = NULL WHERE ID = {PODocument}", {vendorBlank, FiscalError}, 3},
        {"CDEPO", "UPDATE DE_POS SET VENDOR_ADDRESS = ''",
         {"1|VendorAddress|Required field|You should specify vendor address.|-1"}, 3},
        {"CDEPO", "UPDATE DE_POS SET SHIP_TO_ADDRESS = NULL",
         {"1|ShipToAddress|Required field|You should specify ship to address.|-1"}, 3},
        {"CDEPO", "UPDATE DE_DOCUMENTS SET DOC_DATE = NULL WHERE ID = {PODocument}",
         {"1|Document.Date|Invalid Date|You should specify correct date for PO|-1", FiscalError}, 3},
        // The date is asked of the vendor's owner company, whose active year is the next one.
        {"CDEPO", "INSERT INTO COMPANY (NAME) VALUES ('Elsewhere'); "
                  "INSERT INTO AE_FISCAL_YEARS (COMPANY_ID, START_DATE, END_DATE, STATUS) "
                  "SELECT (SELECT MAX(ID) FROM COMPANY), START_DATE + 365, END_DATE + 365, 'A' FROM AE_FISCAL_YEARS WHERE STATUS = 'A'; "
                  "INSERT INTO AE_FISCAL_PERIODS (FISCAL_YEAR_ID, START_DATE, END_DATE) "
                  "SELECT ID, START_DATE, END_DATE FROM AE_FISCAL_YEARS WHERE ID = (SELECT MAX(ID) FROM AE_FISCAL_YEARS); "
                  "UPDATE AE_PERSONS SET COMPANY_ID = (SELECT MAX(ID) FROM COMPANY) WHERE ID = {Vendor}",
         {FiscalError}, 3},
        {"CDEPO", "UPDATE DE_POS SET TERMS_ID = NULL", {"1|Terms|Invalid Terms|Terms must be specified for PO|-1"}, 3},
        {"CDEPO", "UPDATE DE_DOCUMENTS SET NUMBER = '' WHERE ID = {PODocument}",
         {"1|Document.Number|Invalid PO Number|You should specify correct PO Number.|-1"}, 3},
        {"CDEPO", "UPDATE DE_DOCUMENTS SET NUMBER = 'po-1', CLASS_NAME = 'CDEPO' WHERE ID = {BillDocument}",
         {"1|Document.Number|Duplicate PO numbers|PO with number 'PO-1' already exists.|-1"}, 3},
        // Unique per class and per company.
        {"CDEPO", "INSERT INTO COMPANY (NAME) VALUES ('Elsewhere'); UPDATE DE_DOCUMENTS SET NUMBER = 'PO-1', "
                  "CLASS_NAME = 'CDEPO', COMPANY_ID = (SELECT MAX(ID) FROM COMPANY) WHERE ID = {BillDocument}",
         {}, 1},
        {"CDEPO", "UPDATE DE_DOCUMENTS SET NUMBER = 'PO-1' WHERE ID = {BillDocument}", {}, 1},
        {"CDEPO", "UPDATE DE_PO_RECEIPT_LINES SET PO_LINE_ITEM_ID = NULL; DELETE FROM DE_PO_LINES",
         {"1|Details|Incorrect PO line items|You should specify at least one line item for PO.|-1"}, 3},
        {"CDEPO", "UPDATE DE_PO_LINES SET QUANTITY = NULL",
         {"1|Quantity|Incorrect Item Quantity|The quantity of the item cannot be  empty or zero.|0"}, 3},
        {"CDEPO", "UPDATE DE_PO_LINES SET COST = 0", {"1|Cost|Incorrect Item Cost|The cost for the item cannot be zero.|0"}, 3},
        {"CDEPO", "UPDATE DE_PO_LINES SET COST = -10000", {}, 1},
        {"CDEPO", "UPDATE DE_PO_LINES SET PURCHASE_UOM_ID = NULL",
         {"1|PurchaseUom|Invalid UOM|You should specify correct UOM.|0"}, 3},
        {"CDEPO", "UPDATE DE_PO_LINES SET ITEM_ID = NULL", {"1|Item|Invalid Item|You should specify correct item.|0"}, 3},
        {"CDEPO", "INSERT INTO DE_PO_LINES (POID, ITEM_ID, PURCHASE_UOM_ID, PURCHASE_UOM_RATIO, QUANTITY, COST) "
                  "SELECT POID, ITEM_ID, PURCHASE_UOM_ID, PURCHASE_UOM_RATIO, QUANTITY, COST FROM DE_PO_LINES",
         {dupPO + "1"}, 3},
        {"CDEPO", "INSERT INTO DE_PO_LINES (POID, ITEM_ID, PURCHASE_UOM_ID, PURCHASE_UOM_RATIO, QUANTITY, COST) "
                  "SELECT POID, ITEM_ID, {Box}, 12, QUANTITY, COST FROM DE_PO_LINES",
         {}, 1},
        // Service items are never duplicates.
        {"CDEPO", "UPDATE DE_PO_LINES SET ITEM_ID = {ItemS}; INSERT INTO DE_PO_LINES (POID, ITEM_ID, PURCHASE_UOM_ID, "
                  "PURCHASE_UOM_RATIO, QUANTITY, COST) SELECT POID, ITEM_ID, PURCHASE_UOM_ID, 1, QUANTITY, COST FROM DE_PO_LINES",
         {}, 1},

        // Purchase receipt.
        {"CDEPOReceipt", "UPDATE DE_DOCUMENTS SET PERSON_ID = {OtherVendor} WHERE ID = {ReceiptDocument}",
         {"1|Document.Person|Required field|This Vendor can not be choosed for the PO Receipt.|-1"}, 3},
        {"CDEPOReceipt", "DELETE FROM DE_DOC_RELATIONS WHERE DOCUMENT_ID = {ReceiptDocument}", {noSource}, 3},
        {"CDEPOReceipt", "UPDATE DE_DOCUMENTS SET DOC_DATE = NULL WHERE ID = {ReceiptDocument}",
         {"1|Document.Date|Invalid Date|You should specify correct date for PO Receipt.|-1", FiscalError}, 3},
        {"CDEPOReceipt", "UPDATE DE_DOCUMENTS SET NUMBER = NULL WHERE ID = {ReceiptDocument}",
         {"1|Document.Number|Invalid PO Receipt Number|You should specify correct PO Receipt Number.|-1"}, 3},
        {"CDEPOReceipt", "UPDATE DE_DOCUMENTS SET NUMBER = 'RC-1', CLASS_NAME = 'CDEPOReceipt' WHERE ID = {BillDocument}",
         {"1|Document.Number|Duplicate PO Receipt numbers|PO Receipt with number 'RC-1' already exists.|-1"}, 3},
        {"CDEPOReceipt", "UPDATE DE_RETURN_PO_LINES SET PO_RECEIPT_LINE_ITEM_ID = NULL; DELETE FROM DE_PO_RECEIPT_LINES",
         {"1|POReceiptDetails|Incorrect PO Receipt line items|You should specify at least one line item for PO Receipt.|-1"}, 3},
        {"CDEPOReceipt", "UPDATE DE_PO_RECEIPT_LINES SET PO_LINE_ITEM_ID = NULL",
         {"1|POLineItem|Invalid Item|You should specify correct item.|0",
          "2|Cost|Different Costs|The cost of  differs from cost in PO.\n\r|-1"}, 7},
        {"CDEPOReceipt", "UPDATE DE_PO_RECEIPT_LINES SET QUANTITY = NULL",
         {"1|Quantity|Incorrect Item Quantity|The quantity of the item cannot be empty.|0"}, 3},
        {"CDEPOReceipt", "UPDATE DE_PO_RECEIPT_LINES SET QUANTITY = 0",
         {"1|Quantity|Incorrect Items Quantity|You can not input all item with quantity zero! |0"}, 3},
        // 0 and -1: only the line at 0 is told; 0 and 5 pass.
        {"CDEPOReceipt", "UPDATE DE_PO_RECEIPT_LINES SET QUANTITY = 0; INSERT INTO DE_PO_RECEIPT_LINES "
                         "(RECEIPT_ID, PO_LINE_ITEM_ID, QUANTITY, COST) SELECT RECEIPT_ID, PO_LINE_ITEM_ID, -10000, COST FROM DE_PO_RECEIPT_LINES",
         {"1|Quantity|Incorrect Items Quantity|You can not input all item with quantity zero! |0", dupQuantity + "1"}, 3},
        {"CDEPOReceipt", "UPDATE DE_PO_RECEIPT_LINES SET QUANTITY = 0; INSERT INTO DE_PO_RECEIPT_LINES "
                         "(RECEIPT_ID, PO_LINE_ITEM_ID, QUANTITY, COST) SELECT RECEIPT_ID, PO_LINE_ITEM_ID, 50000, COST FROM DE_PO_RECEIPT_LINES",
         {dupQuantity + "1"}, 3},
        {"CDEPOReceipt", "UPDATE DE_PO_RECEIPT_LINES SET COST = 60000",
         {"2|Cost|Different Costs|The cost of ItemA differs from cost in PO.\n\r|-1"}, 5},
        {"CDEPOReceipt", "UPDATE DE_PO_RECEIPT_LINES SET QUANTITY = 110000",
         {"1|Quantity|Incorrect Item Quantity|The quantity of the items cannot be more then quantity in PO |0"}, 3},

        // Purchase return.
        {"CDEReturnPO", "UPDATE DE_DOCUMENTS SET PERSON_ID = {OtherVendor} WHERE ID = {ReturnPODocument}",
         {"1|Document.Person|Required field|This Vendor can not be choosed for the Return PO.|-1"}, 3},
        {"CDEReturnPO", "DELETE FROM DE_DOC_RELATIONS WHERE DOCUMENT_ID = {ReturnPODocument}", {noSource}, 3},
        {"CDEReturnPO", "UPDATE DE_DOCUMENTS SET DOC_DATE = 0 WHERE ID = {ReturnPODocument}",
         {"1|Document.Date|Invalid Date|You should specify correct date for Return PO.|-1", FiscalError}, 3},
        {"CDEReturnPO", "UPDATE DE_DOCUMENTS SET NUMBER = '' WHERE ID = {ReturnPODocument}",
         {"1|Document.Number|Invalid Return PO Number|You should specify correct Return PO Number.|-1"}, 3},
        {"CDEReturnPO", "UPDATE DE_DOCUMENTS SET NUMBER = 'RP-1', CLASS_NAME = 'CDEReturnPO' WHERE ID = {BillDocument}",
         {"1|Document.Number|Duplicate Return PO numbers|Return PO with number 'RP-1' already exists.|-1"}, 3},
        {"CDEReturnPO", "UPDATE DE_RETURN_POS SET BILL_TO_ADDRESS = ''",
         {"1|BillToAddress|Invalid Bill To Address|You should specify correct Bill To Address.|-1"}, 3},
        {"CDEReturnPO", "UPDATE DE_RETURN_POS SET BILL_TO_NAME = NULL",
         {"1|BillToName|Invalid Bill To Name|You should specify correct Bill To Name.|-1"}, 3},
        {"CDEReturnPO", "UPDATE DE_RETURN_POS SET VENDOR_ADDRESS = ''",
         {"1|VendorAddress|Invalid Vendor Address|You should specify correct Vendor Address.|-1"}, 3},
        {"CDEReturnPO", "UPDATE DE_RETURN_POS SET VENDOR_NAME = ''",
         {"1|VendorName|Invalid Vendor Name|You should specify correct Vendor Name.|-1"}, 3},
        {"CDEReturnPO", "UPDATE DE_RETURN_POS SET TERMS_ID = NULL", {"1|Terms|Required field|Terms field cannot be blank.|-1"}, 3},
        {"CDEReturnPO", "UPDATE DE_RETURN_PO_RECEIPT_LINES SET RETURN_PO_LINE_ITEM_ID = NULL; DELETE FROM DE_RETURN_PO_LINES",
         {"1|Details|Incorrect Return PO line items|You should specify at least one line item for Return PO.|-1"}, 3},
        {"CDEReturnPO", "UPDATE DE_RETURN_PO_LINES SET PO_RECEIPT_LINE_ITEM_ID = NULL",
         {"1|POReceiptLineItem|Invalid Item|You should specify correct item.|0",
          "2|Cost|Different Costs|The cost of  differs from cost in Receipt.\n\r|-1"}, 7},
        {"CDEReturnPO", "UPDATE DE_RETURN_PO_LINES SET QUANTITY = 0", {zeroOrEmpty}, 3},
        {"CDEReturnPO", "UPDATE DE_BRANCH_INVENTORY_ITEMS SET QTY_ON_HAND = 10000", {onHand}, 5},
        {"CDEReturnPO", "INSERT INTO DE_RETURN_PO_LINES (RETURN_POID, PO_RECEIPT_LINE_ITEM_ID, UOM_ID, RATIO, QUANTITY, COST) "
                        "SELECT RETURN_POID, PO_RECEIPT_LINE_ITEM_ID, UOM_ID, RATIO, QUANTITY, COST FROM DE_RETURN_PO_LINES",
         {dupUom + "1"}, 3},
        {"CDEReturnPO", "UPDATE DE_RETURN_PO_LINES SET COST = 40000",
         {"2|Cost|Different Costs|The cost of ItemA differs from cost in Receipt.\n\r|-1"}, 5},
        {"CDEReturnPO", "UPDATE DE_RETURN_PO_LINES SET QUANTITY = 110000",
         {"1|Quantity|Incorrect Item Quantity|The quantity of the items cannot be more then quantity in PO Receipt|0"}, 3},
        // Saving the stored return again does not count its own lines twice.
        {"CDEReturnPO", "UPDATE DE_RETURN_PO_LINES SET QUANTITY = 100000", {}, 1},

        // Purchase-return receipt.
        {"CDEReturnPOReceipt", "UPDATE DE_DOCUMENTS SET PERSON_ID = {OtherVendor} WHERE ID = {ReturnPOReceiptDocument}",
         {"1|Document.Person|Required field|This Vendor can not be choosed for the Return PO Receipt.|-1"}, 3},
        {"CDEReturnPOReceipt", "DELETE FROM DE_DOC_RELATIONS WHERE DOCUMENT_ID = {ReturnPOReceiptDocument}", {noSource}, 3},
        {"CDEReturnPOReceipt", "UPDATE DE_DOCUMENTS SET DOC_DATE = NULL WHERE ID = {ReturnPOReceiptDocument}",
         {"1|Document.Date|Invalid Date|You should specify correct date for Return PO Receipt.|-1", FiscalError}, 3},
        {"CDEReturnPOReceipt", "UPDATE DE_DOCUMENTS SET NUMBER = '' WHERE ID = {ReturnPOReceiptDocument}",
         {"1|Document.Number|Invalid Return PO Receipt Number|You should specify correct Return PO Receipt Number.|-1"}, 3},
        {"CDEReturnPOReceipt", "UPDATE DE_DOCUMENTS SET NUMBER = 'RR-1', CLASS_NAME = 'CDEReturnPOReceipt' WHERE ID = {BillDocument}",
         {"1|Document.Number|Duplicate Return PO Receipt numbers|Return PO Receipt with number 'RR-1' already exists.|-1"}, 3},
        {"CDEReturnPOReceipt", "DELETE FROM DE_RETURN_PO_RECEIPT_LINES",
         {"1|Details|Incorrect Return PO Receipt line items|You should specify at least one line item for Return PO Receipt.|-1"}, 3},
        {"CDEReturnPOReceipt", "UPDATE DE_RETURN_PO_RECEIPT_LINES SET RETURN_PO_LINE_ITEM_ID = NULL",
         {"1|ReturnPOLineItem|Invalid Item|You should specify correct item.|0",
          "2|Cost|Different Costs|The cost of  differs from cost in Retun PO.\n\r|-1"}, 7},
        {"CDEReturnPOReceipt", "UPDATE DE_RETURN_PO_RECEIPT_LINES SET QUANTITY = -10000", {zeroOrEmpty}, 3},
        {"CDEReturnPOReceipt", "UPDATE DE_RETURN_PO_RECEIPT_LINES SET QUANTITY = 10000; INSERT INTO DE_RETURN_PO_RECEIPT_LINES "
                               "(RETURN_PO_RECEIPT_ID, RETURN_PO_LINE_ITEM_ID, QUANTITY, COST) "
                               "SELECT RETURN_PO_RECEIPT_ID, RETURN_PO_LINE_ITEM_ID, QUANTITY, COST FROM DE_RETURN_PO_RECEIPT_LINES",
         {dupQuantity + "1"}, 3},
        {"CDEReturnPOReceipt", "UPDATE DE_RETURN_PO_RECEIPT_LINES SET COST = 0",
         {"2|Cost|Different Costs|The cost of ItemA differs from cost in Retun PO.\n\r|-1"}, 5},
        {"CDEReturnPOReceipt", "UPDATE DE_BRANCH_INVENTORY_ITEMS SET QTY_ON_HAND = 10000", {onHand}, 5},
        // 1.6 on hand is made whole: 2, enough for 2.
        {"CDEReturnPOReceipt", "UPDATE DE_BRANCH_INVENTORY_ITEMS SET QTY_ON_HAND = 16000", {}, 1},
        {"CDEReturnPOReceipt", "UPDATE DE_RETURN_PO_RECEIPT_LINES SET QUANTITY = 30000",
         {"1|Quantity|Incorrect Item Quantity|The quantity of the items cannot be more then quantity in Return PO|0"}, 3},

        // Bill.
        {"CDEBill", "UPDATE DE_DOCUMENTS SET PERSON_ID = NULL WHERE ID = {BillDocument}", {vendorBlank, FiscalError}, 3},
        {"CDEBill", "UPDATE DE_DOCUMENTS SET DOC_DATE = NULL WHERE ID = {BillDocument}",
         {"1|Document.Date|Invalid Date|You should specify correct date for Bill.|-1", FiscalError}, 3},
        {"CDEBill", "UPDATE DE_BILLS SET MEMO = '  \t '", {"1|Memo|Invalid Memo|Memo can not be blank.|-1"}, 3},
        {"CDEBill", "UPDATE DE_DOCUMENTS SET NUMBER = '' WHERE ID = {BillDocument}",
         {"1|Document.Number|Invalid Bill Number|You should specify correct Bill Number.|-1"}, 3},
        {"CDEBill", "UPDATE DE_BILLS SET TERMS_ID = NULL", {"1|Terms|Invalid Terms|Terms must be specified for Bill|-1"}, 3},
        {"CDEBill", "DELETE FROM DE_BILL_LINES",
         {"1|Details|Incorrect Bill line items|You should specify at least one line item for Bill.|-1"}, 3},
        {"CDEBill", "UPDATE DE_BILL_LINES SET ACCOUNT_ID = NULL", {"1|Account|Invalid Item|You should specify correct Account.|0"}, 3},
        {"CDEBill", "UPDATE DE_BILL_LINES SET AMOUNT = 90",
         {"1|Amount|Incorrect Accounts Amount|The amount of the account cannot be empty or zero or less then zero.|0"}, 3},
        {"CDEBill", "UPDATE DE_BILL_LINES SET AMOUNT = 100", {}, 1},
        // A bill has no unique-number check.
        {"CDEBill", "UPDATE DE_DOCUMENTS SET NUMBER = 'BL-1', CLASS_NAME = 'CDEBill' WHERE ID = {PODocument}", {}, 1},
    };
    // Every row gets its own transaction, including those that insert a company or a fiscal year.
    for (const Case& c : cases)
        Run(c);
}

// Works on an entry of two lines, JELine1 with a debit of 100 and JELine2 with a credit of 100.
// Rules for the whole entry report on Operation.Transactions with -1; rules for a line report on
// that line's property with its number. A case that alters one side usually alters the other too,
// to keep the entry balanced and the balance message away.
TEST_F(DocumentValidatorsTest, JournalEntryChecks)
{
    // Open at the end: the cases add either the text about too few lines or the one about
    // receivable and payable accounts, each with -1.
    const QString lines = QStringLiteral("1|Operation.Transactions|Incorrect Journal Entry lines|");
    // The sums must agree to the cent: 1000000 against 1000000 passes, while 999900, which is
    // 99.99 against 100, does not. Deleting the second line breaks two rules, and this message
    // then comes after the one about the number of lines.
    const QString balance =
        QStringLiteral("1|Operation.Transactions|Incorrect Debit and Credit amounts|Debit and Credit amount must be identical.|-1");
    // An amount of 0 counts as none: 0 with NULL and NULL with 0 are both reported, each with its
    // line number added by the case.
    const QString neither = QStringLiteral("1|DebitAmount|Incorrect Debit Amount|You should specify Debit or Credit.|");
    // In its case both lines carry 50 on each side. The sums are 100 and 100, so the balance holds
    // and only the two line messages remain.
    const QString both = QStringLiteral("1|DebitAmount|Incorrect Debit Amount|You can't specify Debit and Credit at the same time.|");
    const QString vendorLine = QStringLiteral(
        "1|Person|Invalid Person|Transaction split lines to accounts payable must include a vendor on that split line.|0");
    const QString sameAccount = QStringLiteral(
        "1|Account|Incorrect Account|You cannot use more than one the some  account in the same transaction|0");
    // The credit rows apply to a receivable line with a customer. They report on Account with the
    // line number, and the lock text ends with a full stop, unlike the sales one. A debit of 100
    // is over a limit of 999900, which is 99.99. Turning the line into a credit lifts the check
    // even for a locked customer; the second line is turned as well, so that debit and credit
    // still match. The updates of AE_CUSTOMERS have no condition and reach every customer.
    const Case cases[] = {
        {"CDEJournalEntry", "UPDATE DE_DOCUMENTS SET DOC_DATE = NULL WHERE ID = {JournalEntryDocument}",
         {"1|Document.Date|Invalid Entry Date|You should specify correct date for Journal Entry.|-1", FiscalError}, 3},
        // Asked of the entry's own company.
        {"CDEJournalEntry", "UPDATE DE_DOCUMENTS SET COMPANY_ID = NULL WHERE ID = {JournalEntryDocument}", {FiscalError}, 3},
        {"CDEJournalEntry", "UPDATE DE_DOCUMENTS SET NUMBER = '' WHERE ID = {JournalEntryDocument}",
         {"1|Document.Number|Invalid Entry Number|You should specify correct Journal Entry Number.|-1"}, 3},
        {"CDEJournalEntry", "UPDATE DE_JOURNAL_OPERATIONS SET DESCRIPTION = ''",
         {"1|Operation.Description|Invalid Entry Description|You should specify correct Journal Entry Description.|-1"}, 3},
        {"CDEJournalEntry", "UPDATE DE_DOCUMENTS SET NUMBER = 'JE-1', CLASS_NAME = 'CDEJournalEntry' WHERE ID = {BillDocument}",
         {"1|Document.Number|Duplicate Journal Entry numbers|Journal Entry with number 'JE-1' already exists.|-1"}, 3},
        {"CDEJournalEntry", "DELETE FROM DE_JOURNAL_ENTRY_LINES WHERE ID = {JELine2}",
         {lines + QStringLiteral("You should specify at least two lines for Journal Entry.|-1"), balance}, 3},
        {"CDEJournalEntry", "UPDATE DE_JOURNAL_ENTRY_LINES SET CREDIT_AMOUNT = 1000000 WHERE ID = {JELine2}", {}, 1},
        {"CDEJournalEntry", "UPDATE DE_JOURNAL_ENTRY_LINES SET CREDIT_AMOUNT = 999900 WHERE ID = {JELine2}", {balance}, 3},
        // One receivable and one payable line, whatever their persons.
        {"CDEJournalEntry", "UPDATE DE_JOURNAL_ENTRY_LINES SET ACCOUNT_ID = {Receivable}, PERSON_ID = {Customer} WHERE ID = {JELine1}; "
                            "UPDATE DE_JOURNAL_ENTRY_LINES SET ACCOUNT_ID = {Payable}, PERSON_ID = {Vendor} WHERE ID = {JELine2}",
         {lines + QStringLiteral("You cannot use more than one A/R or A/P account in the same transaction.|-1")}, 3},
        {"CDEJournalEntry", "UPDATE DE_JOURNAL_ENTRY_LINES SET ACCOUNT_ID = {Cash}; INSERT INTO DE_JOURNAL_ENTRY_LINES "
                            "(OPERATION_ID, ACCOUNT_ID, DEBIT_AMOUNT) VALUES ({Operation}, {Cash}, 0); "
                            "UPDATE DE_JOURNAL_ENTRY_LINES SET DEBIT_AMOUNT = NULL, CREDIT_AMOUNT = 1000000 WHERE ID = {JELine2}",
         {neither + "2", sameAccount}, 3},
        {"CDEJournalEntry", "UPDATE DE_JOURNAL_ENTRY_LINES SET ACCOUNT_ID = NULL",
         {"1|Account|Invalid Account|You should specify Account.|0", "1|Account|Invalid Account|You should specify Account.|1",
          sameAccount}, 3},
        {"CDEJournalEntry", "UPDATE DE_JOURNAL_ENTRY_LINES SET DEBIT_AMOUNT = 0, CREDIT_AMOUNT = NULL WHERE ID = {JELine1}; "
                            "UPDATE DE_JOURNAL_ENTRY_LINES SET DEBIT_AMOUNT = NULL, CREDIT_AMOUNT = 0 WHERE ID = {JELine2}",
         {neither + "0", neither + "1"}, 3},
        {"CDEJournalEntry", "UPDATE DE_JOURNAL_ENTRY_LINES SET DEBIT_AMOUNT = 500000, CREDIT_AMOUNT = 500000 WHERE ID = {JELine1}; "
                            "UPDATE DE_JOURNAL_ENTRY_LINES SET DEBIT_AMOUNT = 500000, CREDIT_AMOUNT = 500000 WHERE ID = {JELine2}",
         {both + "0", both + "1"}, 3},
        {"CDEJournalEntry", "UPDATE DE_JOURNAL_ENTRY_LINES SET ACCOUNT_ID = {Payable} WHERE ID = {JELine2}",
         {"1|Person|Invalid Person|You should specify Person for this Account.|1", vendorLine.left(vendorLine.size() - 1) + "1"}, 3},
        {"CDEJournalEntry", "UPDATE DE_JOURNAL_ENTRY_LINES SET ACCOUNT_ID = {Payable}, PERSON_ID = {Customer} WHERE ID = {JELine1}",
         {vendorLine}, 3},
        {"CDEJournalEntry", "UPDATE DE_JOURNAL_ENTRY_LINES SET ACCOUNT_ID = {Receivable}, PERSON_ID = {Vendor} WHERE ID = {JELine1}",
         {"1|Person|Invalid Person|Transaction split lines to accounts receivable must include a customer on that split line.|0"}, 3},
        {"CDEJournalEntry", "UPDATE DE_JOURNAL_ENTRY_LINES SET ACCOUNT_ID = {Receivable}, PERSON_ID = {Customer} WHERE ID = {JELine1}; "
                            "UPDATE AE_CUSTOMERS SET USE_CREDIT_LOCK = 1",
         {"1|Account|Locking the Customer|The Credit for \u0421ustomer is locked.|0"}, 3},
        // A credit on the receivable line is not held against the customer's credit.
        {"CDEJournalEntry", "UPDATE DE_JOURNAL_ENTRY_LINES SET ACCOUNT_ID = {Receivable}, PERSON_ID = {Customer}, "
                            "DEBIT_AMOUNT = NULL, CREDIT_AMOUNT = 1000000 WHERE ID = {JELine1}; UPDATE DE_JOURNAL_ENTRY_LINES "
                            "SET DEBIT_AMOUNT = 1000000, CREDIT_AMOUNT = NULL WHERE ID = {JELine2}; UPDATE AE_CUSTOMERS SET USE_CREDIT_LOCK = 1",
         {}, 1},
        {"CDEJournalEntry", "UPDATE DE_JOURNAL_ENTRY_LINES SET ACCOUNT_ID = {Receivable}, PERSON_ID = {Customer} WHERE ID = {JELine1}; "
                            "UPDATE AE_CUSTOMERS SET USE_CREDIT_LIMIT = 1, CREDIT_LIMIT = 999900",
         {"1|Account|Limit succeeded|The Customer's Credit is run out.|0"}, 3},
    };
    // Each entry is loaded anew after its own statements, so changed accounts and persons do not
    // carry over to the next row.
    for (const Case& c : cases)
        Run(c);
}

// The journal counterpart of the ledger test. The customer owes 100 and the limit is 150. An
// approved entry already has its receivable line in that balance, so only a raise is new; a
// draft's line is added in full. The document status alone separates the two cases in the table.
TEST_F(DocumentValidatorsTest, AnApprovedJournalEntryCountsOnlyItsChangeAgainstTheCredit)
{
    // The customer owes 100 in the ledger: the entry's receivable line when it was approved.
#define LW_RECEIVABLE_LINE_IN_LEDGER                                                                                      \
    "UPDATE DE_JOURNAL_ENTRY_LINES SET ACCOUNT_ID = {Receivable}, PERSON_ID = {Customer} WHERE ID = {JELine1}; "          \
    "UPDATE AE_CUSTOMERS SET USE_CREDIT_LIMIT = 1, CREDIT_LIMIT = 1500000; "                                              \
    "INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, STATUS) SELECT {Company}, DOC_DATE, 1 FROM DE_DOCUMENTS "          \
    "WHERE ID = {JournalEntryDocument}; "                                                                                  \
    "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, SUBACCOUNT_ID) SELECT MAX(ID), {Receivable}, 1000000, "   \
    "{Customer} FROM AE_GJ_HEADERS; "                                                                                      \
    "INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, CREDIT) SELECT MAX(ID), {Sales}, 1000000 FROM AE_GJ_HEADERS; "
// A macro, like the one above, because the cases join the two by placing literals side by side,
// which does not work with variables. Each ends in a semicolon, so the joined text still splits
// into separate statements.
#define LW_APPROVED "UPDATE DE_DOCUMENTS SET DOC_STATUS_ID = 2 WHERE ID = {JournalEntryDocument}; "
    const QString limit = QStringLiteral("1|Account|Limit succeeded|The Customer's Credit is run out.|0");
    // Approved: 100 owed + (100 - 100) = 100, within 150. Draft: 100 + 100 = 200, over 150.
    const Case cases[] = {
        // Validated again unchanged: the 100 it holds is not counted twice against 150.
        {"CDEJournalEntry", LW_RECEIVABLE_LINE_IN_LEDGER LW_APPROVED, {}, 1},
        // A draft never reached the ledger: the 100 owed comes from elsewhere, and all of the line counts.
        {"CDEJournalEntry", LW_RECEIVABLE_LINE_IN_LEDGER, {limit}, 3},
    };
    for (const Case& c : cases)
        Run(c);
    // Raised in the window: only what it adds to the 100 held is new.
    const auto raiseTo = [](int amount) {
        // Takes the amount by value, because the returned function outlives the call of raiseTo
        // that received it.
        return [amount](TEzAggregableObject* entry) {
            TEzAggregableObjectCollection* lines = GetPropertyByPath(entry, QStringLiteral("Operation.Transactions"))->GetAsCollection();
            // Goes through both lines, not just the receivable one. Raising a single side would
            // bring the balance message along and spoil the expected list.
            for (int i = 0; i < lines->GetCount(); ++i) {
                // Each line keeps its side: the debit is overwritten where it holds a value,
                // otherwise the credit. Filling the empty one would break the rule against both at
                // once. The amount here is in whole units, not scaled as in the SQL.
                TEzPropertyValue* debit = lines->GetItem(i)->GetPropertyByName(QStringLiteral("DebitAmount"));
                TEzPropertyValue* credit = lines->GetItem(i)->GetPropertyByName(QStringLiteral("CreditAmount"));
                (debit->GetValue().IsEmptyOrNull() ? credit : debit)->SetValue(Money(amount));
            }
        };
    };
    // 100 owed + (140 - 100) = 140, within 150. Counting the whole line would give 240 and refuse
    // it.
    Run({"CDEJournalEntry", LW_RECEIVABLE_LINE_IN_LEDGER LW_APPROVED, {}, 1}, raiseTo(140));
    // 100 owed + (160 - 100) = 160, over 150. The stored line stays at 100, since the raise is
    // made in the loaded entry only.
    Run({"CDEJournalEntry", LW_RECEIVABLE_LINE_IN_LEDGER LW_APPROVED, {limit}, 3}, raiseTo(160));
#undef LW_APPROVED
#undef LW_RECEIVABLE_LINE_IN_LEDGER
}

}  // namespace
