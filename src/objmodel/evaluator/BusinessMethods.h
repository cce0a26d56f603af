#pragma once

#include "platform/core/Currency.h"

#include <QString>

class TEzAggregableObject;

// The document functions that reach the database: the tax of a tax code, an
// item's cost and price, an item's unit ratio, and a person's address.
class TBusinessMethods {
public:
    // What "de_tax_calculate" answers for one tax code.
    struct TTaxRule {
        QString TaxType;
        Currency Rate;
        Currency Additional;
        QString ViewText;   // "%m" already replaced
    };
    // Calls "de_tax_calculate" for a tax code with an ObjectID.
    static TTaxRule ReadTaxRule(TEzAggregableObject* taxCode);
    // The tax of amount under the tax code, exact: amount x rate / 100 (plus the
    // fixed part) computed on the scaled integers and rounded once, half to even,
    // to cents. A tax code without ObjectID gives 0 and the text "0". viewText is
    // the code's display text with "%m" replaced by the locale's currency symbol.
    // Raises what "de_tax_calculate" raises.
    static void CalcTax(TEzAggregableObject* taxCode, Currency amount, Currency& tax, QString& viewText);
    // The tax as the rule gives it, on raw values (exposed for its table of cases).
    static Currency ComputeTax(const QString& taxType, Currency amount, Currency rate, Currency additional);
    // "de_item_get_cost_price"; Null or Empty outputs give 0.
    static void GetItemCostPrice(TEzAggregableObject* item, Currency& cost, Currency& price);
    // The ratio of the item's unit relation for uom; 1 when it has none.
    static int GetUomRatio(TEzAggregableObject* item, TEzAggregableObject* uom);
    // The person's address as one text: its line, city and postal code, the empty
    // ones left out, joined by ", "; empty for no person.
    static QString PersonAddress(TEzAggregableObject* person);
    // Where goods for a customer person go: its default ship-to's address, else its own.
    static QString ShipToAddress(TEzAggregableObject* person);
};
