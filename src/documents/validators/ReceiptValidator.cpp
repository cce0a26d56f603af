/*
 * Checks a purchase receipt on its own and against the CDEPO document it was made from. Header
 * rules run first, then ValidateLine for each line, then the rules that need all lines:
 * quantities, costs, duplicates and the amounts ordered. Items and units are read through
 * POLineItem, so a line without that link is reported by ValidateLine before the later rules use
 * it.
 */
#include "documents/validators/ReceiptValidator.h"

#include "documents/validators/ValidatorChecks.h"
#include "objmodel/collections/EzAggregableObject.h"

#define S QStringLiteral

TReceiptValidator::TReceiptValidator()
{
    SetDocumentClassName(S("CDEPOReceipt"));
    SetDocumentName(S("Receipt"));
}

int TReceiptValidator::Validate(TEzAggregableObject* object)
{
    TDocumentValidator::Validate(object);
    TValidatorChecks c(*this, object);
    c.SetLines(S("POReceiptDetails"));
    c.RequiredObject(S("Document.Person"), S("Required field"), S("Vendor field cannot be blank."));
    // Without a source order both the vendor comparison and the final quantity comparison are left
    // out; the remaining rules still run.
    TEzAggregableObject* source = c.SourceDocument(S("CDEPO"));
    if (source)
        c.SourcePerson(source, S("This Vendor can not be choosed for the PO Receipt."));
    c.DateCheck(S("Invalid Date"), S("You should specify correct date for PO Receipt."));
    c.FiscalDate(S("Document.Person.OwnerCompany"));
    c.RequiredText(S("Document.Number"), S("Invalid PO Receipt Number"), S("You should specify correct PO Receipt Number."));
    c.UniqueNumber(S("Duplicate PO Receipt numbers"), S("PO Receipt with number '"));
    c.NoLines(S("POReceiptDetails"), S("Incorrect PO Receipt line items"),
              S("You should specify at least one line item for PO Receipt."));
    int flags = c.Flags();
    for (int i = 0; i < c.Lines()->GetCount(); ++i)
        if (ValidateLine(c.Lines()->GetItem(i)))
            flags |= vfErrors;
    // Judges the lines together, which ValidateLine cannot do as it sees one line at a time.
    c.AllQuantitiesZero();
    const TValidatorChecks::TLineUnits units{S("POLineItem.Item"), S("POLineItem.PurchaseUom"),
                                             S("POLineItem.PurchaseUomRatio"), true};
    c.PriceDiffers(units, S("POLineItem"), S("Cost"), S("Different Costs"), S("The cost of "),
                   S(" differs from cost in PO."));
    c.DuplicateLines(units, S("Quantity"));
    if (source)
        c.SourceQuantity(source, units, S("Quantity"), S("POID;ItemID;CurrQty"), false,
                         S("The quantity of the items cannot be more then quantity in PO "));
    // Joins the line errors in flags with all that c has recorded, including the checks made after
    // the loop.
    return flags | c.Flags();
}

bool TReceiptValidator::ValidateLine(TEzAggregableObject* line)
{
    TValidatorChecks c(*this, nullptr);
    bool added = c.LineRequiredLink(line, S("POLineItem"), S("Invalid Item"), S("You should specify correct item."));
    // Tests for an absent quantity only, not for a positive one as in the other validators; zeros
    // are the concern of AllQuantitiesZero.
    added |= c.LineTest(line, S("Quantity"), TValidatorChecks::Absent, S("Incorrect Item Quantity"),
                        S("The quantity of the item cannot be empty."));
    return added;
}
