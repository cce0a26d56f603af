/*
 * Checks an invoice in three stages: header fields, then each detail line, then rules that compare
 * the lines with each other and with the CDESO document behind them. One TValidatorChecks object
 * serves the first and last stages, while ValidateLine makes its own for each line, so the results
 * meet only in the local flags. A failed rule does not end the run, so one pass gathers the
 * messages of all stages.
 */
#include "documents/validators/InvoiceValidator.h"

#include "documents/validators/ValidatorChecks.h"
#include "objmodel/collections/EzAggregableObject.h"

#define S QStringLiteral

TInvoiceValidator::TInvoiceValidator()
{
    SetDocumentClassName(S("CDEInvoice"));
    SetDocumentName(S("Invoice"));
}

int TInvoiceValidator::Validate(TEzAggregableObject* object)
{
    TDocumentValidator::Validate(object);
    TValidatorChecks c(*this, object);
    c.SetLines(S("Details"));
    c.RequiredObject(S("Document.Person"), S("Required field"), S("Customer field cannot be blank."));
    c.Credit(true);
    // Null when no source is found; the person check here and the quantity check at the end are
    // then skipped.
    TEzAggregableObject* source = c.SourceDocument(S("CDESO"));
    if (source)
        c.SourcePerson(source, S("This Customer can not be choosed for the Invoice."));
    c.RequiredText(S("CustomerAddress"), S("Required field"), S("You should specify customer address."));
    c.RequiredText(S("ShipToAddress"), S("Required field"), S("You should specify ship to address."));
    c.RequiredObject(S("ShipVia"), S("Required field"), S("You should specify ship via."));
    c.DateCheck(S("Invalid Date"), S("You should specify correct date for Invoice."));
    c.FiscalDate(S("Document.Person.OwnerCompany"));
    c.RequiredObject(S("Terms"), S("Invalid Terms"), S("Terms must be specified for Invoice"));
    c.RequiredText(S("Document.Number"), S("Invalid Invoice Number"), S("You should specify correct Invoice Number."));
    c.UniqueNumber(S("Duplicate Invoice numbers"), S("Invoice with number '"));
    c.InactiveTax(S("You can not make Invoice document with inactive Tax."));
    c.NoLines(S("Details"), S("Incorrect Invoice line items"),
              S("You should specify at least one line item for Invoice."));
    // Takes the header result as a start; the return adds c.Flags() again to pick up what the
    // checks after the loop report.
    int flags = c.Flags();
    for (int i = 0; i < c.Lines()->GetCount(); ++i)
        if (ValidateLine(c.Lines()->GetItem(i)))
            flags |= vfErrors;
    c.TaxableLines(S("Tax must be specified for Invoice"));
    // The item and its unit are reached through SOLineItem, as the invoice line holds only the
    // link.
    const TValidatorChecks::TLineUnits units{S("SOLineItem.Item"), S("SOLineItem.SaleUom"),
                                             S("SOLineItem.SaleUomRatio"), true};
    // Uses the same three paths but a false last flag, and a filter that accepts the class
    // CDEBranchInventoryItem alone.
    c.OnHandPerLine({units.ItemPath, units.UomPath, units.RatioPath, false},
                    [](const QString& itemClass) { return itemClass == QLatin1String("CDEBranchInventoryItem"); });
    c.DuplicateLines(units, S("Quantity"));
    c.PriceDiffers(units, S("SOLineItem"), S("Price"), S("Different Prices"), S("The price of "),
                   S(" differs from price in SO."));
    if (source)
        c.SourceQuantity(source, units, S("Quantity"), S("SOID;ItemID;CurrQty"), false,
                         S("The quantity of the items cannot be more then quantity in SO "));
    return flags | c.Flags();
}

// Adds to the current message list without clearing it. The local checker's flags are dropped, so
// the caller must turn a true result into vfErrors.
bool TInvoiceValidator::ValidateLine(TEzAggregableObject* line)
{
    TValidatorChecks c(*this, nullptr);
    bool added = c.LineRequiredLink(line, S("SOLineItem"), S("Invalid Item"), S("You should specify correct item."));
    // The |= form runs each test even after a failure, so a line can collect several messages.
    added |= c.LineTest(line, S("Quantity"), TValidatorChecks::NotPositive, S("Incorrect Item Quantity"),
                        S("The quantity of the item cannot be zero or empty."));
    added |= c.LineTest(line, S("Price"), TValidatorChecks::Negative, S("Incorrect Item Price"),
                        S("The price of the item cannot be empty or less then zero."));
    return added;
}
