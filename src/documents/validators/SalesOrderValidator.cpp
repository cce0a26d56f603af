/*
 * Validates a sales order in three stages that share one TValidatorChecks object: header and
 * customer checks, ValidateLine for each detail, then checks that need the whole set of lines.
 * Stock shortages are warnings, while the other findings are errors. Messages pile up in the
 * validator, and the returned flags tell which kinds were added.
 */
#include "documents/validators/SalesOrderValidator.h"

#include "documents/validators/ValidatorChecks.h"
#include "objmodel/collections/EzAggregableObject.h"

#define S QStringLiteral

TSalesOrderValidator::TSalesOrderValidator()
{
    SetDocumentClassName(S("CDESO"));
    SetDocumentName(S("Sales Order"));
}

int TSalesOrderValidator::Validate(TEzAggregableObject* object)
{
    TDocumentValidator::Validate(object);
    TValidatorChecks c(*this, object);
    c.SetLines(S("Details"));
    c.RequiredObject(S("Document.Person"), S("Required field"), S("Bill to field cannot be blank."));
    // With false, the order's full total is added to the customer's open balance, even when the
    // order was stored before.
    c.Credit(false);
    c.CustomerStatus();
    c.RequiredText(S("CustomerAddress"), S("Required field"), S("You should specify customer address."));
    c.RequiredText(S("ShipToAddress"), S("Required field"), S("You should specify ship to address."));
    c.RequiredObject(S("ShipVia"), S("Required field"), S("You should specify ship via."));
    c.DateCheck(S("Invalid Date"), S("You should specify correct date for SO"));
    c.FiscalDate(S("Document.Person.OwnerCompany"));
    c.RequiredObject(S("Terms"), S("Invalid Terms"), S("Terms must be specified for SO"));
    c.RequiredText(S("Document.Number"), S("Invalid SO Number"), S("You should specify correct SO Number."));
    c.UniqueNumber(S("Duplicate SO numbers"), S("SO with number '"));
    c.NoLines(S("Details"), S("Incorrect SO line items"), S("You should specify at least one line item for SO."));
    // Line findings are merged by hand, since ValidateLine reports through a separate checks
    // object; the flags of the later checks are joined at the return.
    int flags = c.Flags();
    for (int i = 0; i < c.Lines()->GetCount(); ++i)
        if (ValidateLine(c.Lines()->GetItem(i)))
            flags |= vfErrors;
    c.TaxableLines(S("Tax must be specified for SO"));
    c.InactiveTax(S("You can not make SO document with inactive Tax."));
    // The last value, WholeRatio, has no effect here: it is read when quantities are grouped by
    // item, which this validator does not do.
    const TValidatorChecks::TLineUnits units{S("Item"), S("SaleUom"), S("SaleUomRatio"), false};
    // Service items and items without a class name are left out of the stock check.
    c.OnHandPerLine(units, [](const QString& itemClass) {
        return !itemClass.isEmpty() && itemClass != QLatin1String("CDEBranchServiceItem");
    });
    c.DuplicateLines(units, S("SaleUom"));
    return flags | c.Flags();
}

bool TSalesOrderValidator::ValidateLine(TEzAggregableObject* line)
{
    TValidatorChecks c(*this, nullptr);
    bool added = c.LineRequiredLink(line, S("Item"), S("Invalid Item"), S("You should specify correct item."));
    added |= c.LineTest(line, S("Quantity"), TValidatorChecks::NotPositive, S("Incorrect Item Quantity"),
                        S("The quantity of the item cannot be zero or empty."));
    added |= c.LineRequiredLink(line, S("SaleUom"), S("Invalid Uom"), S("You should specify correct uom."));
    // Unlike on a sales return, a price of zero is an error here.
    added |= c.LineTest(line, S("Price"), TValidatorChecks::NotPositive, S("Incorrect Item Price"),
                        S("The price of the item cannot be empty or less then zero or zero."));
    return added;
}
