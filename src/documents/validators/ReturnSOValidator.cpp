/*
 * Validates a sales return by gathering messages instead of stopping at the first finding.
 * Validate runs the header checks on one TValidatorChecks object, then ValidateLine for each
 * detail, then the checks that weigh the lines together or against the source invoice. The invoice
 * is looked up early because three later checks compare with it. The result joins the flags of the
 * shared checks object with those found line by line.
 */
#include "documents/validators/ReturnSOValidator.h"

#include "documents/validators/ValidatorChecks.h"
#include "objmodel/collections/EzAggregableObject.h"

#define S QStringLiteral

TReturnSOValidator::TReturnSOValidator()
{
    SetDocumentClassName(S("CDEReturnSO"));
    SetDocumentName(S("Return SO"));
}

int TReturnSOValidator::Validate(TEzAggregableObject* object)
{
    TDocumentValidator::Validate(object);
    TValidatorChecks c(*this, object);
    c.SetLines(S("Details"));
    c.RequiredObject(S("Document.Person"), S("Required field"), S("Bill to field cannot be blank."));
    // A nil source has already been reported as an error by this call, so the comparisons with the
    // invoice are just skipped.
    TEzAggregableObject* source = c.SourceDocument(S("CDEInvoice"));
    if (source)
        c.SourcePerson(source, S("This Customer can not be choosed for the Return SO."));
    c.RequiredText(S("CustomerAddress"), S("Required field"), S("You should specify customer address."));
    c.RequiredText(S("ShipToAddress"), S("Required field"), S("You should specify ship to address."));
    c.RequiredObject(S("ShipVia"), S("Required field"), S("You should specify ship via."));
    c.DateCheck(S("Invalid Date"), S("You should specify correct date for Return SO"));
    c.FiscalDate(S("Document.Person.OwnerCompany"));
    c.RequiredObject(S("Terms"), S("Invalid Terms"), S("Terms must be specified for Return SO"));
    if (source)
        c.TaxJurisdictionDiffers(source, S("You changed tax jurisdiction. Are you sure?."));
    c.InactiveTax(S("You can not make Return SO document with inactive Tax."));
    c.RequiredText(S("Document.Number"), S("Invalid Return SO Number"), S("You should specify correct Return SO Number."));
    c.UniqueNumber(S("Duplicate Return SO numbers"), S("Return SO with number '"));
    c.NoLines(S("Details"), S("Incorrect Return SO line items"),
              S("You should specify at least one line item for Return SO."));
    // ValidateLine works with its own checks object, so its findings do not reach c.Flags() and
    // are added here as vfErrors.
    int flags = c.Flags();
    for (int i = 0; i < c.Lines()->GetCount(); ++i)
        if (ValidateLine(c.Lines()->GetItem(i)))
            flags |= vfErrors;
    c.TaxableLines(S("Tax must be specified for Return SO"));
    const TValidatorChecks::TLineUnits units{S("InvoiceLineItem.SOLineItem.Item"), S("Uom"), S("Ratio"), true};
    c.DuplicateLines(units, S("Uom"));
    c.PriceDiffers(units, S("InvoiceLineItem"), S("Price"), S("Different Prices"), S("The price of "),
                   S(" differs from price in Invoice."));
    // The four names pair by position with the invoice ID, the item ID, the base quantity and this
    // return's own ID, which the true argument appends.
    if (source)
        c.SourceQuantity(source, units, S("Quantity"), S("InvoiceID;ItemID;CurrQty;ReturnSOID"), true,
                         S("The quantity of the items cannot be more then quantity in Invoice "));
    return flags | c.Flags();
}

bool TReturnSOValidator::ValidateLine(TEzAggregableObject* line)
{
    // The line checks below read and mark just the line, so no document is needed.
    TValidatorChecks c(*this, nullptr);
    bool added =
        c.LineRequiredLink(line, S("InvoiceLineItem"), S("Invalid Item"), S("You should specify correct item."));
    // The |= operator evaluates its right side even after a failure, so one finding does not hide
    // the next.
    added |= c.LineTest(line, S("Quantity"), TValidatorChecks::NotPositive, S("Incorrect Item Quantity"),
                        S("The quantity of the item cannot be zero or empty."));
    added |= c.LineRequiredLink(line, S("Uom"), S("Invalid Uom"), S("You should specify correct uom."));
    // A price of zero passes here; an empty or negative one does not.
    added |= c.LineTest(line, S("Price"), TValidatorChecks::Negative, S("Incorrect Item Price"),
                        S("The price of the item cannot be empty or less then zero."));
    added |= c.LineTaxCodeAsSource(line, S("InvoiceLineItem"), S("Incorrect Tax Code "),
                                   S("The Tax Code can not differ from Tax Code in Invoice "));
    return added;
}
