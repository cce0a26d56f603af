/*
 * Checks a purchase return against its own required fields and against the CDEPOReceipt document
 * it gives goods back from. It asks for more header text than the other purchase validators,
 * covering names as well as addresses for billing and vendor. After the header come the single
 * lines, then stock, duplicates, costs and returned quantities, all reading the item through the
 * receipt line. Every stage adds to one message list, and the flags are joined at the end.
 */
#include "documents/validators/ReturnPOValidator.h"

#include "documents/validators/ValidatorChecks.h"
#include "objmodel/collections/EzAggregableObject.h"

#define S QStringLiteral

TReturnPOValidator::TReturnPOValidator()
{
    SetDocumentClassName(S("CDEReturnPO"));
    SetDocumentName(S("Return PO"));
}

int TReturnPOValidator::Validate(TEzAggregableObject* object)
{
    TDocumentValidator::Validate(object);
    TValidatorChecks c(*this, object);
    c.SetLines(S("Details"));
    c.RequiredObject(S("Document.Person"), S("Required field"), S("Vendor field cannot be blank."));
    // Null when there is no source receipt; the vendor and quantity comparisons then do not apply.
    TEzAggregableObject* source = c.SourceDocument(S("CDEPOReceipt"));
    if (source)
        c.SourcePerson(source, S("This Vendor can not be choosed for the Return PO."));
    c.DateCheck(S("Invalid Date"), S("You should specify correct date for Return PO."));
    c.FiscalDate(S("Document.Person.OwnerCompany"));
    c.RequiredText(S("Document.Number"), S("Invalid Return PO Number"), S("You should specify correct Return PO Number."));
    c.UniqueNumber(S("Duplicate Return PO numbers"), S("Return PO with number '"));
    c.RequiredText(S("BillToAddress"), S("Invalid Bill To Address"), S("You should specify correct Bill To Address."));
    c.RequiredText(S("BillToName"), S("Invalid Bill To Name"), S("You should specify correct Bill To Name."));
    c.RequiredText(S("VendorAddress"), S("Invalid Vendor Address"), S("You should specify correct Vendor Address."));
    c.RequiredText(S("VendorName"), S("Invalid Vendor Name"), S("You should specify correct Vendor Name."));
    c.RequiredObject(S("Terms"), S("Required field"), S("Terms field cannot be blank."));
    c.NoLines(S("Details"), S("Incorrect Return PO line items"),
              S("You should specify at least one line item for Return PO."));
    // Starts from the header flags; line errors are added in the loop and later checks at the
    // return.
    int flags = c.Flags();
    for (int i = 0; i < c.Lines()->GetCount(); ++i)
        if (ValidateLine(c.Lines()->GetItem(i)))
            flags |= vfErrors;
    const QString item = S("POReceiptLineItem.POLineItem.Item");
    // The stock check converts with the ratio of the original order line, whereas the checks below
    // use the Ratio held on the return line itself.
    c.GroupedOnHand({item, S("Uom"), S("POReceiptLineItem.POLineItem.PurchaseUomRatio"), false}, false);
    const TValidatorChecks::TLineUnits units{item, S("Uom"), S("Ratio"), false};
    // Uom is a property of this line, so it is named without going through POReceiptLineItem.
    c.DuplicateLines(units, S("Uom"));
    c.PriceDiffers(units, S("POReceiptLineItem"), S("Cost"), S("Different Costs"), S("The cost of "),
                   S(" differs from cost in Receipt."));
    // Differs from the same call in the other validators: the field list has a fourth name,
    // RetunPOID, and the flag after it is true.
    if (source)
        c.SourceQuantity(source, units, S("Quantity"), S("ReceiptID;ItemID;CurrQty;RetunPOID"), true,
                         S("The quantity of the items cannot be more then quantity in PO Receipt"));
    return flags | c.Flags();
}

// Returns true if either test added a message; the caller sets vfErrors from that.
bool TReturnPOValidator::ValidateLine(TEzAggregableObject* line)
{
    TValidatorChecks c(*this, nullptr);
    bool added =
        c.LineRequiredLink(line, S("POReceiptLineItem"), S("Invalid Item"), S("You should specify correct item."));
    added |= c.LineTest(line, S("Quantity"), TValidatorChecks::NotPositive, S("Incorrect Item Quantity"),
                        S("The quantity of the item cannot be zero or empty."));
    return added;
}
