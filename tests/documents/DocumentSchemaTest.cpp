/*
 * Checks that the document classes, their links and the stored procedures of the ledger schema
 * work together on a database filled with demo data. Objects are created by class name through the
 * provider, and their values are set and read by dotted property paths that cross from one linked
 * object to the next. Tests that save do so on one object and read back through a second one with
 * the same id, so the values come from the database and not from memory. The last test leaves the
 * objects aside, runs procedures and reads their output parameters.
 */
#include "DocumentsFixture.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "schema/ledger/Documents.h"

namespace {

class DocumentSchemaTest : public DocumentsTest {
protected:
    // The base set-up has to run first, because the demo data are written through its connection.
    // The fixed ids used below, such as item 1, terms 3 and tax codes 1, 3 and 4, must exist once
    // this is done.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        lw::schema::AddDocumentDemoData(Connection());
    }

    // Resolves the path from the given object and sets the value on the last property, which may
    // belong to a linked object: "Document.Number" on an invoice writes to its common record. The
    // property is used at once, so the path must lead to one.
    static void Set(TEzAggregableObject& object, const char* path, const Variant& value)
    {
        GetPropertyByPath(&object, QString::fromLatin1(path))->SetValue(value);
    }
    static Variant Get(TEzAggregableObject& object, const char* path)
    {
        return GetPropertyByPath(&object, QString::fromLatin1(path))->GetValue();
    }
};

// Nothing is saved here. The test only asks whether each class offers the expected properties, so
// a missing link or field shows up under the name of its class and path.
TEST_F(DocumentSchemaTest, EveryDocumentKindHasItsCommonRecordAndLines)
{
    struct Kind {
        const char* Class;
        const char* Lines;
        const char* LineClass;
        QStringList LineFields;
    };
    // The path to the lines differs between kinds: most keep them in "Details", a receipt has a
    // name of its own for them, and a journal entry reaches them through its operation.
    const Kind kinds[] = {
        {"CDEPO", "Details", "CDEPODetail", {"Item", "PurchaseUom", "Quantity", "Cost", "PurchaseUomRatio"}},
        {"CDESO", "Details", "CDESODetail", {"Item", "Quantity", "SaleUom", "SaleUomRatio", "Price", "TaxCode"}},
        {"CDEInvoice", "Details", "CDEInvoiceDetail", {"SOLineItem", "Quantity", "Price", "TaxCode"}},
        {"CDEPOReceipt", "POReceiptDetails", "CDEPOReceiptDetail", {"POLineItem", "Quantity", "Cost"}},
        {"CDEJournalEntry", "Operation.Transactions", "CDEJournalEntryLine", {"DebitAmount", "CreditAmount", "Person"}},
        {"CDEReturnPO", "Details", "CDEReturnPODetail", {"POReceiptLineItem", "Uom", "Ratio", "Quantity", "Cost"}},
        {"CDEReturnPOReceipt", "Details", "CDEReturnPOReceiptDetail", {"ReturnPOLineItem", "Quantity", "Cost"}},
        {"CDEReturnSO", "Details", "CDEReturnSODetail", {"InvoiceLineItem", "Quantity", "Uom", "Ratio", "Price", "TaxCode"}},
        {"CDEBill", "Details", "CDEBillDetail", {"Amount"}},
        {"CDECreditMemo", "Details", "CDECreditMemoDetail", {"ReturnSOLineItem", "Qty", "Price", "TaxCode"}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.Class);
        auto document = TEzAggregableObject::Create(Provider(), QString::fromLatin1(k.Class));
        for (const char* path : {"Document.Number", "Document.Date", "Document.Person", "Document.Company",
                                 "Document.TotalAmount", "Document.DocStatusID", "Document.DocStatus.Description",
                                 "Document.$ClassName", "Document.SrcRelations"})
            EXPECT_NO_THROW(GetPropertyByPath(document.get(), QString::fromLatin1(path))) << path;
        // The collection is asserted before use because the lines below call it. A new line is
        // then added just to have an object whose fields can be looked up by name.
        TEzAggregableObjectCollection* lines = GetPropertyByPath(document.get(), QString::fromLatin1(k.Lines))->GetAsCollection();
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->ClassName(), QString::fromLatin1(k.LineClass));
        TEzAggregableObject* line = lines->AddNew();
        for (const QString& field : k.LineFields)
            EXPECT_NO_THROW(line->GetPropertyByName(field)) << field.toStdString();
    }
}

TEST_F(DocumentSchemaTest, InvoiceIsSavedWithItsCommonRecordAndLinesAndReadBackExactly)
{
    // The invoice's CompanyID below refers to this row.
    Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Harbor Lane')"));
    // Only the id leaves the inner block. The saved invoice is destroyed there, so later reads
    // cannot come from its values in memory.
    Variant id;
    {
        auto invoice = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEInvoice"));
        Set(*invoice, "Document.Number", "INV-100");
        Set(*invoice, "Document.$ClassName", "CDEInvoice");
        Set(*invoice, "Document.CompanyID", 1);
        // The total is stored as given and not worked out from the lines, which add up to 1.2505 +
        // 26.75 = 28.0005. Four decimals are used so that a loss of precision on the way to the
        // database and back would be noticed.
        Set(*invoice, "Document.TotalAmount", Currency::FromString(QStringLiteral("28.9575")));
        Set(*invoice, "TermsID", 3);
        TEzAggregableObjectCollection* lines = invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
        for (const char* price : {"1.2505", "26.75"}) {
            TEzAggregableObject* line = lines->AddNew();
            Set(*line, "Quantity", Currency::FromInt(1));
            Set(*line, "Price", Currency::FromString(QString::fromLatin1(price)));
            Set(*line, "TaxCodeID", 1);
        }
        // One call on the invoice also stores its common record and both lines; nothing else in
        // the test saves them.
        invoice->Save(0);
        id = invoice->GetObjectID();
    }
    auto stored = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEInvoice"));
    stored->SetObjectID(id);
    EXPECT_EQ(Get(*stored, "Document.Number").ToString(), QStringLiteral("INV-100"));
    // No status was set above, so a new document must get the one described as "Current" by
    // itself.
    EXPECT_EQ(Get(*stored, "Document.DocStatus.Description").ToString(), QStringLiteral("Current"));
    // The type is checked as well as the value, because ToCurrency alone could hide a column that
    // comes back as another number type.
    EXPECT_EQ(Get(*stored, "Document.TotalAmount").Type(), VarType::Currency);
    EXPECT_EQ(Get(*stored, "Document.TotalAmount").ToCurrency(), Currency::FromString(QStringLiteral("28.9575")));
    // Follows the link from TermsID 3 to the terms record, which gives 30 days. TaxCodeID 1 on a
    // line leads in the same way to the rate 8.25.
    EXPECT_EQ(Get(*stored, "Terms.DaysToPay").ToInt(), 30);
    TEzAggregableObjectCollection* lines = stored->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
    // Asserted before items 0 and 1 are read. The lines must come back in the order in which they
    // were added, with 1.2505 first.
    ASSERT_EQ(lines->GetCount(), 2);
    EXPECT_EQ(Get(*lines->GetItem(0), "Price").ToCurrency(), Currency::FromString(QStringLiteral("1.2505")));
    EXPECT_EQ(Get(*lines->GetItem(1), "TaxCode.Rate").Type(), VarType::Currency);
    EXPECT_EQ(Get(*lines->GetItem(1), "TaxCode.Rate").ToCurrency(), Currency::FromString(QStringLiteral("8.25")));
    // The common record reaches its document through the collection named after the class.
    TEzAggregableObject* document = stored->GetPropertyByName(QStringLiteral("Document"))->GetAsObject();
    TEzAggregableObjectCollection* back = document->GetPropertyByName(QStringLiteral("CDEInvoice"))->GetAsCollection();
    ASSERT_EQ(back->GetCount(), 1);
    EXPECT_EQ(back->GetItem(0)->GetObjectID(), id);
}

// The entry has no lines of its own: they belong to its operation, so saving the entry has to
// store the operation and the transactions below it as well.
TEST_F(DocumentSchemaTest, JournalEntryIsSavedWithItsOwnOperationAndItsTransactions)
{
    Variant id;
    {
        auto entry = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEJournalEntry"));
        Set(*entry, "Document.Number", "JE-7");
        Set(*entry, "Document.$ClassName", "CDEJournalEntry");
        Set(*entry, "Operation.Description", "Year-end accrual");
        TEzAggregableObjectCollection* lines = GetPropertyByPath(entry.get(), QStringLiteral("Operation.Transactions"))->GetAsCollection();
        // Each pass adds one line and fills one side of it, giving a debit of 40 on the first line
        // and a credit of 40 on the second. That is why item 1 is later asked for CreditAmount.
        for (const char* side : {"DebitAmount", "CreditAmount"})
            Set(*lines->AddNew(), side, Currency::FromInt(40));
        entry->Save(0);
        id = entry->GetObjectID();
    }
    auto stored = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEJournalEntry"));
    stored->SetObjectID(id);
    EXPECT_EQ(Get(*stored, "Operation.Description").ToString(), QStringLiteral("Year-end accrual"));
    TEzAggregableObjectCollection* lines = GetPropertyByPath(stored.get(), QStringLiteral("Operation.Transactions"))->GetAsCollection();
    ASSERT_EQ(lines->GetCount(), 2);
    EXPECT_EQ(Get(*lines->GetItem(1), "CreditAmount").ToCurrency(), Currency::FromInt(40));
    // Counts the rows directly in the tables, through the operation id stored with the entry, so
    // the link is confirmed without relying on the object model that wrote it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_JOURNAL_ENTRY_LINES WHERE OPERATION_ID = "
                                    "(SELECT OPERATION_ID FROM DE_JOURNAL_ENTRIES WHERE ID = :ID)"), {id}).ToInt(), 2);
}

// Goes from the general item down to its more special forms. $ClassName names the most special
// one, and each step opens a collection named after the next class and takes its first object,
// until the branch record yields the 120 on hand.
TEST_F(DocumentSchemaTest, ItemsReachUnitsRelationsAndBranchInventory)
{
    auto item = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEItem"));
    // Setting the id is enough to reach the stored item; its properties are read right afterwards
    // without a separate load call.
    item->SetObjectID(1);
    EXPECT_EQ(Get(*item, "$ClassName").ToString(), QStringLiteral("CDEBranchInventoryItem"));
    TEzAggregableObject* measurable =
        item->GetPropertyByName(QStringLiteral("$CDEMeasurableItem"))->GetAsCollection()->GetItem(0);
    EXPECT_EQ(Get(*measurable, "Uom.Name").ToString(), QStringLiteral("Each"));
    TEzAggregableObjectCollection* relations = measurable->GetPropertyByName(QStringLiteral("UomRelations"))->GetAsCollection();
    ASSERT_EQ(relations->GetCount(), 2);
    EXPECT_EQ(Get(*relations->GetItem(1), "Ratio").ToInt(), 5);
    TEzAggregableObject* inventory =
        measurable->GetPropertyByName(QStringLiteral("$CDEInventoryItem"))->GetAsCollection()->GetItem(0);
    TEzAggregableObject* branch =
        inventory->GetPropertyByName(QStringLiteral("$CDEBranchInventoryItem"))->GetAsCollection()->GetItem(0);
    EXPECT_EQ(Get(*branch, "QtyOnHand").ToCurrency(), Currency::FromInt(120));
}

TEST_F(DocumentSchemaTest, ProceduresAnswerTaxAndCostPrice)
{
    struct TaxCase {
        int Id;
        const char* Type;
        const char* Rate;
        const char* Additional;
        const char* View;
    };
    // The type says which parts apply: R has only a rate, F only an additional amount, and RF
    // both, so tax 4 gives 10, 1 and the text "10% + %m1.00". The %m is expected in the text just
    // as it stands.
    const TaxCase taxes[] = {
        {1, "R", "8.25", "0", "8.25%"},
        {3, "F", "0", "5", "%m5.00"},
        {4, "RF", "10", "1", "10% + %m1.00"},
    };
    for (const TaxCase& t : taxes) {
        Variant result;
        // The results arrive as output parameters of the provider, so they must be read before the
        // next procedure runs.
        Provider()->ExecProc(QStringLiteral("de_tax_calculate"), QStringLiteral("tax_id"), {t.Id}, result);
        EXPECT_EQ(Provider()->GetOutputParam(QStringLiteral("tax_type")).ToString(), QString::fromLatin1(t.Type));
        EXPECT_EQ(Provider()->GetOutputParam(QStringLiteral("tax")).Type(), VarType::Currency);
        EXPECT_EQ(Provider()->GetOutputParam(QStringLiteral("tax")).ToCurrency(), Currency::FromString(QString::fromLatin1(t.Rate)));
        EXPECT_EQ(Provider()->GetOutputParam(QStringLiteral("additional_tax")).ToCurrency(),
                  Currency::FromString(QString::fromLatin1(t.Additional)));
        EXPECT_EQ(Provider()->GetOutputParam(QStringLiteral("str_view")).ToString(), QString::fromLatin1(t.View));
    }
    Variant result;
    // An unknown tax id is an error and throws. An unknown item id, further down, is not: the call
    // returns normally and its price is null.
    EXPECT_THROW(Provider()->ExecProc(QStringLiteral("de_tax_calculate"), QStringLiteral("tax_id"), {99}, result),
                 lw::Exception);

    Provider()->ExecProc(QStringLiteral("de_item_get_cost_price"), QStringLiteral("item_id"), {2}, result);
    EXPECT_EQ(Provider()->GetOutputParam(QStringLiteral("price")).ToCurrency(), Currency::FromString(QStringLiteral("89.99")));
    EXPECT_EQ(Provider()->GetOutputParam(QStringLiteral("cost")).ToCurrency(), Currency::FromInt(62));
    // Runs straight after item 2, so a null price also shows that the 89.99 of the previous call
    // is not left standing.
    Provider()->ExecProc(QStringLiteral("de_item_get_cost_price"), QStringLiteral("item_id"), {99}, result);
    EXPECT_TRUE(Provider()->GetOutputParam(QStringLiteral("price")).IsNull());
}

}  // namespace
