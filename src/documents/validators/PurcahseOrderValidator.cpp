/*
 * Checks a purchase order's header, then its lines one by one, then the lines against each other.
 * It looks up no source document, so unlike the receipt and return validators it compares no
 * persons, prices or quantities with an earlier document. Header and duplicate checks report
 * through one TValidatorChecks object, line checks through ValidateLine, and the two results are
 * joined in the returned flags.
 */
#include "documents/validators/PurcahseOrderValidator.h"

#include "documents/validators/ValidatorChecks.h"
#include "objmodel/collections/EzAggregableObject.h"

#define S QStringLiteral

TPurcahseOrderValidator::TPurcahseOrderValidator()
{
    SetDocumentClassName(S("CDEPO"));
    SetDocumentName(S("Purchase Order"));
}

int TPurcahseOrderValidator::Validate(TEzAggregableObject* object)
{
    TDocumentValidator::Validate(object);
    TValidatorChecks c(*this, object);
    // Names the collection that the loop below walks, so it comes before the first use of Lines().
    c.SetLines(S("Details"));
    c.RequiredObject(S("Document.Person"), S("Required field"), S("Vendor field cannot be blank."));
    c.RequiredText(S("VendorAddress"), S("Required field"), S("You should specify vendor address."));
    c.RequiredText(S("ShipToAddress"), S("Required field"), S("You should specify ship to address."));
    c.DateCheck(S("Invalid Date"), S("You should specify correct date for PO"));
    c.FiscalDate(S("Document.Person.OwnerCompany"));
    c.RequiredObject(S("Terms"), S("Invalid Terms"), S("Terms must be specified for PO"));
    c.RequiredText(S("Document.Number"), S("Invalid PO Number"), S("You should specify correct PO Number."));
    c.UniqueNumber(S("Duplicate PO numbers"), S("PO with number '"));
    c.NoLines(S("Details"), S("Incorrect PO line items"), S("You should specify at least one line item for PO."));
    int flags = c.Flags();
    // ValidateLine reports through its own checker, so its errors must be added to flags by hand.
    for (int i = 0; i < c.Lines()->GetCount(); ++i)
        if (ValidateLine(c.Lines()->GetItem(i)))
            flags |= vfErrors;
    // All three paths start at the line itself, because an order line names its item and unit
    // directly.
    c.DuplicateLines({S("Item"), S("PurchaseUom"), S("PurchaseUomRatio"), false}, S("PurchaseUom"));
    return flags | c.Flags();
}

bool TPurcahseOrderValidator::ValidateLine(TEzAggregableObject* line)
{
    TValidatorChecks c(*this, nullptr);
    bool added = c.LineTest(line, S("Quantity"), TValidatorChecks::NotPositive, S("Incorrect Item Quantity"),
                            S("The quantity of the item cannot be  empty or zero."));
    // Cost gets the Zero test, while Quantity above gets NotPositive; each message is worded for
    // its own test.
    added |= c.LineTest(line, S("Cost"), TValidatorChecks::Zero, S("Incorrect Item Cost"),
                        S("The cost for the item cannot be zero."));
    added |= c.LineRequiredLink(line, S("PurchaseUom"), S("Invalid UOM"), S("You should specify correct UOM."));
    added |= c.LineRequiredLink(line, S("Item"), S("Invalid Item"), S("You should specify correct item."));
    return added;
}
