/*
 * Runs the invoice, purchase order, sales order and return order validators on rows altered by
 * SQL, to pin down how lines are grouped and rounded, in which order messages come, and what
 * remains when validation ends in an exception. Each test changes the tables first and loads the
 * document afterwards, finding its rows through the shared Ids map. Expected messages are written
 * as kind, path, title, text and a zero-based line index or -1, joined by bars.
 */
#include "ValidatorFixture.h"

#include "documents/validators/InvoiceValidator.h"
#include "documents/validators/PurcahseOrderValidator.h"
#include "documents/validators/ReturnPOValidator.h"
#include "documents/validators/SalesOrderValidator.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "platform/core/Exception.h"

namespace {

class ValidatorGroupingTest : public ValidatorTest {
protected:
    // The procedure calls of one Validate run.
    QVector<lw::db::TraceEntry> Calls(const QString& procName)
    {
        // The connection's trace collects calls from all its work, so a caller has to enable
        // tracing and clear it just before Validate for the result to cover a single run.
        QVector<lw::db::TraceEntry> calls;
        for (const lw::db::TraceEntry& e : Connection().Trace())
            if (e.ProcName == procName)
                calls << e;
        return calls;
    }

    // The second SO line sells one box of 12 of item A; the invoice takes it.
    void AddBoxLines(const Variant& invoiceQuantity)
    {
        // The new line's ID is kept in the map because the invoice line below refers to it. With a
        // ratio of 12, a quantity of 1 stands for 12 base units.
        Ids[QStringLiteral("SOLine2")] = Insert(QStringLiteral("DE_SO_LINES"),
                                                {QStringLiteral("SOID"), QStringLiteral("ITEM_ID"), QStringLiteral("SALE_UOM_ID"),
                                                 QStringLiteral("SALE_UOM_RATIO"), QStringLiteral("QUANTITY"), QStringLiteral("PRICE")},
                                                {Ids[QStringLiteral("SO")], Ids[QStringLiteral("ItemA")], Ids[QStringLiteral("Box")], 12,
                                                 Money(1), Money(10)});
        // The invoice line is given no item or unit of its own; both are reached through its SO
        // line.
        Insert(QStringLiteral("DE_INVOICE_LINES"),
               {QStringLiteral("INVOICE_ID"), QStringLiteral("SO_LINE_ITEM_ID"), QStringLiteral("QUANTITY"), QStringLiteral("PRICE")},
               {Ids[QStringLiteral("Invoice")], Ids[QStringLiteral("SOLine2")], invoiceQuantity, Money(10)});
    }
};

TEST_F(ValidatorGroupingTest, TwoUnitsOfOneItemSumInBaseUnitsIntoOneSourceQuantityCall)
{
    AddBoxLines(Money(1));
    TInvoiceValidator validator;
    Connection().SetTraceEnabled(true);
    // The two passes sit on either side of the limit: 5 + 12 = 17 base units is accepted with flag
    // 1, while 6 + 12 = 18 is refused with 1 | 2 = 3.
    for (const auto& [first, flags] : {std::pair<double, int>{5, 1}, {6, 3}}) {
        Exec(QStringLiteral("UPDATE DE_INVOICE_LINES SET QUANTITY = :Q WHERE ID = :ID"),
             {Money(first), Ids[QStringLiteral("InvoiceLine1")]});
        auto invoice = Load(QStringLiteral("CDEInvoice"), QStringLiteral("Invoice"));
        // Clearing after the load keeps any calls made while loading out of the counts below.
        Connection().ClearTrace();
        EXPECT_EQ(validator.Validate(invoice.get()), flags);
        const auto calls = Calls(QStringLiteral("de_invoice_valid_item_qty"));
        ASSERT_EQ(calls.size(), 1);   // one group, one call
        // The first three arguments are the order, the item and the summed quantity as an integer;
        // later arguments are left out of the comparison.
        EXPECT_EQ(calls[0].Values.mid(0, 3),
                  (QVector<Variant>{Ids[QStringLiteral("SO")], Ids[QStringLiteral("ItemA")], Variant(int(first) + 12)}));
        EXPECT_EQ(Calls(QStringLiteral("de_branch_item_get_qty_on_hand")).size(), 2);   // the on-hand check asks per line
        // The group yields one error, placed on its first line (index 0), not one for each line
        // that contributed.
        EXPECT_EQ(Messages(validator, invoice.get(), QStringLiteral("Details")),
                  flags == 1 ? QStringList()
                             : QStringList{"1|Quantity|Incorrect Item Quantity|The quantity of the items cannot be more then quantity in SO |0"});
    }
}

TEST_F(ValidatorGroupingTest, WholeQuantitiesRoundHalfToEven)
{
    // The SO line holds 3; a first line of 2.5 counts 2, of 3.5 counts 4.
    Exec(QStringLiteral("UPDATE DE_SO_LINES SET QUANTITY = :Q"), {Money(3)});
    TInvoiceValidator validator;
    // The 3.4 case counts as 3 and passes although 3.4 is more than the 3 ordered, which shows
    // that the rounded number is compared and not the stored one.
    const std::pair<double, int> cases[] = {{2.5, 1}, {3.5, 3}, {3.4, 1}};
    for (const auto& [quantity, flags] : cases) {
        SCOPED_TRACE(quantity);
        Exec(QStringLiteral("UPDATE DE_INVOICE_LINES SET QUANTITY = :Q"), {Money(quantity)});
        // The update goes to the table, so each quantity needs a newly loaded document to be seen
        // by the validator.
        auto invoice = Load(QStringLiteral("CDEInvoice"), QStringLiteral("Invoice"));
        EXPECT_EQ(validator.Validate(invoice.get()), flags);
    }
}

TEST_F(ValidatorGroupingTest, DuplicatesAreReportedOnTheSecondAndThirdLinesOnly)
{
    // Two copies of the first line give three lines with the same item and unit, enough to show
    // that each repeat is reported.
    for (int i = 0; i < 2; ++i)
        Exec(QStringLiteral("INSERT INTO DE_PO_LINES (POID, ITEM_ID, PURCHASE_UOM_ID, PURCHASE_UOM_RATIO, QUANTITY, COST) "
                            "SELECT POID, ITEM_ID, PURCHASE_UOM_ID, PURCHASE_UOM_RATIO, QUANTITY, COST FROM DE_PO_LINES WHERE ID = :ID"),
             {Ids[QStringLiteral("POLine1")]});
    TPurcahseOrderValidator validator;
    auto po = Load(QStringLiteral("CDEPO"), QStringLiteral("PO"));
    EXPECT_EQ(validator.Validate(po.get()), 3);
    const QString text = QStringLiteral("1|PurchaseUom|Incorrect Item Line|You can not input the same item with the same UOM twice! |");
    EXPECT_EQ(Messages(validator, po.get(), QStringLiteral("Details")), (QStringList{text + "1", text + "2"}));
    auto* lines = po->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
    EXPECT_EQ(Marked(lines->GetItem(0), QStringLiteral("PurchaseUom")), 0);
    EXPECT_EQ(Marked(lines->GetItem(2), QStringLiteral("PurchaseUom")), 1);
}

TEST_F(ValidatorGroupingTest, SeveralFailuresComeInOrderWithTheirMarksAndRepeat)
{
    // Locked customer, a date outside the open periods, a taken number, no tax
    // jurisdiction for a taxable line, too little on hand.
    Exec(QStringLiteral("UPDATE AE_CUSTOMERS SET USE_CREDIT_LOCK = 1"));
    // A shift of 366 days is at least as long as a leap year, so the date leaves the active year
    // wherever in it the date lay.
    Exec(QStringLiteral("UPDATE DE_DOCUMENTS SET DOC_DATE = DOC_DATE + 366 WHERE ID = :ID"), {Ids[QStringLiteral("SODocument")]});
    // The invoice's document row is turned into a second sales order document numbered SO-1, which
    // makes the tested order's number a duplicate.
    Exec(QStringLiteral("UPDATE DE_DOCUMENTS SET NUMBER = 'SO-1', CLASS_NAME = 'CDESO' WHERE ID = :ID"),
         {Ids[QStringLiteral("InvoiceDocument")]});
    Exec(QStringLiteral("UPDATE DE_SOS SET TAX_JURISDICTION_ID = NULL"));
    Exec(QStringLiteral("UPDATE DE_BRANCH_INVENTORY_ITEMS SET QTY_ON_HAND = 0"));
    TSalesOrderValidator validator;
    auto so = Load(QStringLiteral("CDESO"), QStringLiteral("SO"));
    // The list follows the order in which the checks report: four errors, then one warning. The
    // first text contains a Cyrillic letter that looks like a Latin C, hence the escape; typing a
    // plain C would break the comparison.
    const QStringList expected = {
        "1|Document.Person|Locking the Customer|The Credit for \u0421ustomer is locked|-1",
        "1|Document.Date|Invalid Date|Selected Date doesn't belong to Open Periods of Active Year.|-1",
        "1|Document.Number|Duplicate SO numbers|SO with number 'SO-1' already exists.|-1",
        "1|TaxJurisdiction|Invalid Tax|Tax must be specified for SO|-1",
        "2|Quantity|Count on hand|The count of ItemA appears to exceeded for this item on hand.\n\r|-1",
    };
    // The second run on the same object has to give the same messages and marks, so nothing may
    // pile up between runs.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // 7 is 1 | 2 | 4: the run has both errors and a warning.
        EXPECT_EQ(validator.Validate(so.get()), 7);
        EXPECT_EQ(Messages(validator, so.get(), QStringLiteral("Details")), expected);
        // The status check passes and clears the credit check's mark; the inactive-tax
        // check clears the taxable-lines mark; "sets only" checks keep theirs.
        EXPECT_EQ(Marked(so.get(), QStringLiteral("Document.Person")), 0);
        EXPECT_EQ(Marked(so.get(), QStringLiteral("TaxJurisdiction")), 0);
        EXPECT_EQ(Marked(so.get(), QStringLiteral("Document.Date")), 1);
        EXPECT_EQ(Marked(so.get(), QStringLiteral("Document.Number")), 1);
        EXPECT_EQ(Marked(so.get(), QStringLiteral("ShipToAddress")), 0);
    }
    // A fixed date loses its mark: the date check clears it before the fiscal check runs.
    GetPropertyByPath(so.get(), QStringLiteral("Document.Date"))->SetValue(Ids[QStringLiteral("Date")]);
    // The result is ignored because the other failures are still there; only the date's mark
    // matters here.
    validator.Validate(so.get());
    EXPECT_EQ(Marked(so.get(), QStringLiteral("Document.Date")), 0);
}

TEST_F(ValidatorGroupingTest, MissingStockRecordEndsValidateWithAClearErrorKeepingEarlierMessages)
{
    Exec(QStringLiteral("DELETE FROM DE_BRANCH_INVENTORY_ITEMS"));
    // The blank terms produce an error before the stock lookup fails, so there is an earlier
    // message whose survival can be checked.
    Exec(QStringLiteral("UPDATE DE_RETURN_POS SET TERMS_ID = NULL"));
    TReturnPOValidator validator;
    auto ret = Load(QStringLiteral("CDEReturnPO"), QStringLiteral("ReturnPO"));
    try {
        validator.Validate(ret.get());
        FAIL() << "no error";
    } catch (const lw::Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("\"$CDEBranchInventoryItem\" of CDEInventoryItem")))
            << e.Message().toStdString();
    }
    // The exception does not empty the list: what was found before it can still be read from the
    // validator.
    EXPECT_EQ(Messages(validator, ret.get(), QStringLiteral("Details")),
              QStringList{"1|Terms|Required field|Terms field cannot be blank.|-1"});
}

TEST_F(ValidatorGroupingTest, AQuantityBeyondAWholeNumberRaisesTheOverflowError)
{
    // 3,000,000,000 is above 2,147,483,647, the largest 32-bit signed integer, so converting the
    // quantity has to raise an error instead of wrapping round.
    Exec(QStringLiteral("UPDATE DE_INVOICE_LINES SET QUANTITY = :Q"), {Money(3e9)});
    TInvoiceValidator validator;
    auto invoice = Load(QStringLiteral("CDEInvoice"), QStringLiteral("Invoice"));
    EXPECT_THROW(validator.Validate(invoice.get()), lw::EOverflow);
}

}  // namespace
