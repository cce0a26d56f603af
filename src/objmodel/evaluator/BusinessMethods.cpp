/*
 * Computes taxes, prices, unit ratios and address texts for document expressions. Tax and price
 * figures come from stored procedures, whose output parameters are read straight after the call.
 * The tax arithmetic itself is kept apart in ComputeTax, which touches no database, so a caller
 * can read a rule once and apply it to many amounts. Ratios and addresses are found by walking the
 * properties of the object model, with a default answer where a link is missing.
 */
#include "objmodel/evaluator/BusinessMethods.h"

#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"

#include <QLocale>
#include <QStringList>

namespace {

bool HasObjectID(TEzAggregableObject* object)
{
    return object && VarHasValue(object->GetObjectID());
}

Currency CurrencyOrZero(const Variant& value)
{
    return value.IsEmptyOrNull() ? Currency() : value.ToCurrency();
}

// numerator / divisor rounded half to even (divisor > 0).
__int128 DivideHalfEven(__int128 numerator, __int128 divisor)
{
    // C++ division truncates towards zero, so a negative numerator leaves a negative remainder to
    // be corrected.
    __int128 quotient = numerator / divisor;
    __int128 remainder = numerator % divisor;
    if (remainder < 0) {   // floor division, so the remainder is never negative
        remainder += divisor;
        quotient -= 1;
    }
    // Doubling the remainder tests for the half without fractions. With divisor 100, 250 gives 2
    // and 350 gives 4. For -250 the floor step gives quotient -3 and remainder 50, and the odd
    // quotient then goes up to -2.
    const __int128 twice = 2 * remainder;
    if (twice > divisor || (twice == divisor && (quotient & 1) != 0))
        quotient += 1;
    return quotient;
}

}  // namespace

// The letters R and F in the type select the rate part and the fixed part; with neither the tax is
// 0. For 19.99 at 8.25 percent the raw values 199900 x 82500 make 16491750000, which rounds to 165
// cents, so 1.65. An additional 0.50 adds 5000000000 before rounding and gives 2.15.
Currency TBusinessMethods::ComputeTax(const QString& taxType, Currency amount, Currency rate, Currency additional)
{
    const bool byRate = taxType.contains(QLatin1Char('R'));
    const bool fixed = taxType.contains(QLatin1Char('F'));
    // Raw currency is in 1e-4; amount x rate / 100 is then in 1e-10 of a unit,
    // and the fixed part is brought to the same scale before the one rounding.
    __int128 tenBillionths = 0;
    if (byRate && fixed) {
        // The fixed part is due only on a positive amount, and here that drops the rate part as
        // well.
        if (amount.Raw() <= 0)
            return Currency();
        tenBillionths = __int128(amount.Raw()) * rate.Raw() + __int128(additional.Raw()) * 1000000;
    } else if (byRate) {
        // A rate alone also accepts negative amounts: -10.00 at 5 percent gives -0.50. The 128-bit
        // product keeps two 64-bit factors from overflowing.
        tenBillionths = __int128(amount.Raw()) * rate.Raw();
    } else if (fixed) {
        if (amount.Raw() <= 0)
            return Currency();
        tenBillionths = __int128(additional.Raw()) * 1000000;
    } else {
        return Currency();
    }
    const __int128 cents = DivideHalfEven(tenBillionths, 100000000);
    // One cent is 100 raw units of 1e-4.
    return Currency::FromRaw(int64_t(cents * 100));
}

TBusinessMethods::TTaxRule TBusinessMethods::ReadTaxRule(TEzAggregableObject* taxCode)
{
    // The tax code must not be null; CalcTax checks this and the ObjectID before it calls.
    TEZDataProvider* provider = taxCode->Provider();
    Variant result;
    provider->ExecProc(QStringLiteral("de_tax_calculate"), QStringLiteral("tax_id"), {taxCode->GetObjectID().ToInt()}, result);
    TTaxRule rule;
    rule.TaxType = provider->GetOutputParam(QStringLiteral("tax_type")).ToString();
    rule.Rate = CurrencyOrZero(provider->GetOutputParam(QStringLiteral("tax")));
    rule.Additional = CurrencyOrZero(provider->GetOutputParam(QStringLiteral("additional_tax")));
    rule.ViewText = provider->GetOutputParam(QStringLiteral("str_view")).ToString();
    rule.ViewText.replace(QLatin1String("%m"), QLocale().currencySymbol());
    return rule;
}

void TBusinessMethods::CalcTax(TEzAggregableObject* taxCode, Currency amount, Currency& tax, QString& viewText)
{
    if (!HasObjectID(taxCode)) {
        tax = Currency();
        viewText = QStringLiteral("0");
        return;
    }
    const TTaxRule rule = ReadTaxRule(taxCode);
    viewText = rule.ViewText;
    tax = ComputeTax(rule.TaxType, amount, rule.Rate, rule.Additional);
}

// The item is used without a check, so callers must rule out null first.
void TBusinessMethods::GetItemCostPrice(TEzAggregableObject* item, Currency& cost, Currency& price)
{
    TEZDataProvider* provider = item->Provider();
    Variant result;
    provider->ExecProc(QStringLiteral("de_item_get_cost_price"), QStringLiteral("item_id"), {item->GetObjectID()}, result);
    price = CurrencyOrZero(provider->GetOutputParam(QStringLiteral("price")));
    cost = CurrencyOrZero(provider->GetOutputParam(QStringLiteral("cost")));
}

int TBusinessMethods::GetUomRatio(TEzAggregableObject* item, TEzAggregableObject* uom)
{
    TEzAggregableObjectCollection* measurable =
        item->GetPropertyByName(QStringLiteral("$CDEMeasurableItem"))->GetAsCollection();
    // Without a measurable part there is nothing to convert, so the ratio is the neutral 1.
    if (!measurable || measurable->GetCount() == 0)
        return 1;
    TEzAggregableObjectCollection* relations =
        measurable->GetItem(0)->GetPropertyByName(QStringLiteral("UomRelations"))->GetAsCollection();
    const Variant wanted = uom ? uom->GetObjectID() : Variant();
    // The first relation whose unit has the wanted ObjectID decides; later ones are not looked at.
    for (int i = 0; relations && i < relations->GetCount(); ++i) {
        TEzAggregableObject* relation = relations->GetItem(i);
        TEzAggregableObject* relationUom = relation->GetPropertyByName(QStringLiteral("Uom"))->GetAsObject();
        if (relationUom && relationUom->GetObjectID().Equals(wanted))
            return relation->GetPropertyByName(QStringLiteral("Ratio"))->GetValue().ToInt();
    }
    return 1;
}

// An address line "12 Main St" with no city and the postal code "10001" gives "12 Main St, 10001".
// Fields holding only blanks count as empty.
QString TBusinessMethods::PersonAddress(TEzAggregableObject* person)
{
    if (!HasObjectID(person))
        return QString();
    TEzAggregableObject* address = person->GetPropertyByName(QStringLiteral("Address"))->GetAsObject();
    if (!HasObjectID(address))
        return QString();
    QStringList parts;
    for (const char* field : {"AddressLine", "City", "PostalCode"}) {
        const QString text = address->GetPropertyByName(QString::fromLatin1(field))->GetValue().ToString().trimmed();
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QStringLiteral(", "));
}

QString TBusinessMethods::ShipToAddress(TEzAggregableObject* person)
{
    if (!HasObjectID(person))
        return QString();
    TEzAggregableObject* customer = person->GetPropertyByName(QStringLiteral("Customer"))->GetAsObject();
    TEzAggregableObject* shipTo =
        HasObjectID(customer) ? customer->GetPropertyByName(QStringLiteral("DefaultShipTo"))->GetAsObject() : nullptr;
    const QString shipToAddress =
        HasObjectID(shipTo) ? PersonAddress(shipTo->GetPropertyByName(QStringLiteral("Person"))->GetAsObject()) : QString();
    // Falls back to the person's own address when a link on the way is missing, and also when the
    // ship-to's address has no text.
    return shipToAddress.isEmpty() ? PersonAddress(person) : shipToAddress;
}
