/*
 * Checks a credit memo's header, its lines, and both against the Return SO it comes from. Validate
 * runs the base validation, then the header rules, then ValidateLine for each line, and last the
 * rules that look across lines: duplicates, prices and returned quantities. These share one set of
 * property paths, so they agree on what item, unit and ratio a line has. Checks report through the
 * helper, whose flags are joined with the line results at the end.
 */
#include "documents/validators/CreditMemoValidator.h"

#include "documents/validators/ValidatorChecks.h"
#include "objmodel/collections/EzAggregableObject.h"

#define S QStringLiteral

TCreditMemoValidator::TCreditMemoValidator()
{
    SetDocumentClassName(S("CDECreditMemo"));
    SetDocumentName(S("Credit Memo"));
}

int TCreditMemoValidator::Validate(TEzAggregableObject* object)
{
    TDocumentValidator::Validate(object);
    TValidatorChecks c(*this, object);
    c.SetLines(S("Details"));
    c.RequiredObject(S("Document.Person"), S("Required field"), S("Bill to field cannot be blank."));
    // The source may be null. The person, tax jurisdiction and quantity comparisons are then
    // skipped, while the other rules still run.
    TEzAggregableObject* source = c.SourceDocument(S("CDEReturnSO"));
    if (source)
        c.SourcePerson(source, S("This Customer can not be choosed for the Credit Memo."));
    c.RequiredText(S("CustomerAddress"), S("Required field"), S("You should specify customer address."));
    c.RequiredText(S("ShipToAddress"), S("Required field"), S("You should specify ship to address."));
    c.RequiredObject(S("ShipVia"), S("Required field"), S("You should specify ship via."));
    c.DateCheck(S("Invalid Date"), S("You should specify correct date for Credit Memo"));
    c.FiscalDate(S("Document.Person.OwnerCompany"));
    c.RequiredObject(S("Terms"), S("Invalid Terms"), S("Terms must be specified for Credit Memo"));
    if (source)
        c.TaxJurisdictionDiffers(source, S("Tax Jurisdiction differs from the one located in Return SO. Are you sure?."));
    c.InactiveTax(S("You can not make Credit Memo document with inactive Tax."));
    c.RequiredText(S("Document.Number"), S("Invalid Credit Memo Number"),
                   S("You should specify correct Credit Memo Number."));
    // The second text stops at an open quote, so the number and the rest of the sentence have to
    // be added by the check.
    c.UniqueNumber(S("Duplicate Credit Memo numbers"), S("Credit Memo with number '"));
    c.NoLines(S("Details"), S("Incorrect Credit Memo line items"),
              S("You should specify at least one line item for Credit Memo."));
    // This takes the flags of the header checks only; the checks after the loop add theirs through
    // the second c.Flags() in the return.
    int flags = c.Flags();
    for (int i = 0; i < c.Lines()->GetCount(); ++i)
        if (ValidateLine(c.Lines()->GetItem(i)))
            flags |= vfErrors;
    c.TaxableLines(S("Tax must be specified for Credit Memo"));
    // A line holds no item of its own here: the path runs from its Return SO line through the
    // invoice line and the sales order line to the item.
    const TValidatorChecks::TLineUnits units{S("ReturnSOLineItem.InvoiceLineItem.SOLineItem.Item"),
                                             S("ReturnSOLineItem.Uom"), S("ReturnSOLineItem.Ratio"), true};
    c.DuplicateLines(units, S("Qty"));
    c.PriceDiffers(units, S("ReturnSOLineItem"), S("Price"), S("Different Prices"), S("The price of "),
                   S(" differs from price in Return SO."));
    if (source)
        c.SourceQuantity(source, units, S("Qty"), S("ReturnSOID;ItemID;CurrQty"), false,
                         S("The quantity of the items cannot be more then quantity in Return SO"));
    return flags | c.Flags();
}

bool TCreditMemoValidator::ValidateLine(TEzAggregableObject* line)
{
    // The helper gets no document object, since each check below is handed the line itself.
    TValidatorChecks c(*this, nullptr);
    bool added =
        c.LineRequiredLink(line, S("ReturnSOLineItem"), S("Invalid Item"), S("You should specify correct item."));
    // The |= keeps every check running, so a line without an item can still be reported for its
    // quantity, price and tax code.
    added |= c.LineTest(line, S("Qty"), TValidatorChecks::NotPositive, S("Incorrect Item Quantity"),
                        S("The quantity of the item cannot be zero or empty."));
    // Price is tested less strictly than quantity: a price of 0 passes, a quantity of 0 does not.
    added |= c.LineTest(line, S("Price"), TValidatorChecks::Negative, S("Incorrect Item Price"),
                        S("The price of the item cannot be empty or less then zero."));
    added |= c.LineTaxCodeAsSource(line, S("ReturnSOLineItem"), S("Incorrect Tax Code "),
                                   S("The Tax Code can not differ from Tax Code in Return SO"));
    return added;
}
