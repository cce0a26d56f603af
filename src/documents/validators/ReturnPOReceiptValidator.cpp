/*
 * Checks the receipt of a purchase return, first its header, then each line, then the lines as a
 * set against stock and the CDEReturnPO document. Each line points at a return line, which points
 * back through the receipt line to the order line that names the item, and the set rules follow
 * that chain. ValidateLine adds its messages to the same list as the header checks, but its errors
 * reach the result only through its return value.
 */
#include "documents/validators/ReturnPOReceiptValidator.h"

#include "documents/validators/ValidatorChecks.h"
#include "objmodel/collections/EzAggregableObject.h"

#define S QStringLiteral

TReturnPOReceiptValidator::TReturnPOReceiptValidator()
{
    SetDocumentClassName(S("CDEReturnPOReceipt"));
    SetDocumentName(S("Return PO Receipt"));
}

int TReturnPOReceiptValidator::Validate(TEzAggregableObject* object)
{
    TDocumentValidator::Validate(object);
    TValidatorChecks c(*this, object);
    c.SetLines(S("Details"));
    c.RequiredObject(S("Document.Person"), S("Required field"), S("Vendor field cannot be blank."));
    // May be null; the vendor check and the closing quantity check depend on it.
    TEzAggregableObject* source = c.SourceDocument(S("CDEReturnPO"));
    if (source)
        c.SourcePerson(source, S("This Vendor can not be choosed for the Return PO Receipt."));
    c.DateCheck(S("Invalid Date"), S("You should specify correct date for Return PO Receipt."));
    c.FiscalDate(S("Document.Person.OwnerCompany"));
    c.RequiredText(S("Document.Number"), S("Invalid Return PO Receipt Number"),
                   S("You should specify correct Return PO Receipt Number."));
    c.UniqueNumber(S("Duplicate Return PO Receipt numbers"), S("Return PO Receipt with number '"));
    c.NoLines(S("Details"), S("Incorrect Return PO Receipt line items"),
              S("You should specify at least one line item for Return PO Receipt."));
    int flags = c.Flags();
    for (int i = 0; i < c.Lines()->GetCount(); ++i)
        if (ValidateLine(c.Lines()->GetItem(i)))
            flags |= vfErrors;
    // Three links lie between the line and its item, so the path is kept once and shared by both
    // unit descriptions.
    const QString item = S("ReturnPOLineItem.POReceiptLineItem.POLineItem.Item");
    // Duplicates, costs and source quantities use the ratio kept on the return line.
    const TValidatorChecks::TLineUnits units{item, S("ReturnPOLineItem.Uom"), S("ReturnPOLineItem.Ratio"), true};
    c.DuplicateLines(units, S("Quantity"));
    c.PriceDiffers(units, S("ReturnPOLineItem"), S("Cost"), S("Different Costs"), S("The cost of "),
                   S(" differs from cost in Retun PO."));
    // The stock check takes the same item and unit, but the ratio of the original order line, so
    // the two descriptions are not interchangeable.
    c.GroupedOnHand({item, S("ReturnPOLineItem.Uom"), S("ReturnPOLineItem.POReceiptLineItem.POLineItem.PurchaseUomRatio"),
                     true},
                    true);
    if (source)
        c.SourceQuantity(source, units, S("Quantity"), S("ReturnPOID;ItemID;CurrQty"), false,
                         S("The quantity of the items cannot be more then quantity in Return PO"));
    return flags | c.Flags();
}

bool TReturnPOReceiptValidator::ValidateLine(TEzAggregableObject* line)
{
    // No document is passed: these checks receive the line as an argument.
    TValidatorChecks c(*this, nullptr);
    bool added =
        c.LineRequiredLink(line, S("ReturnPOLineItem"), S("Invalid Item"), S("You should specify correct item."));
    // Runs even when the link test failed, so both faults of a line show up in one pass.
    added |= c.LineTest(line, S("Quantity"), TValidatorChecks::NotPositive, S("Incorrect Item Quantity"),
                        S("The quantity of the item cannot be zero or empty."));
    return added;
}
