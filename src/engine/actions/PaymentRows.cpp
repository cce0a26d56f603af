/*
 * Totals the marked rows of a payment and splits its money into links, each an amount from one
 * credit or the check to one charge or the interest. It works on amounts in memory and writes
 * nothing; PayBills turns the links into adjustments. SumMarked takes the charges before their
 * discounts are taken off, since ChargesTotal subtracts them, while SettleCharges takes them
 * after.
 */
#include "engine/actions/PaymentRows.h"

#include <algorithm>

void RefuseMissingDefaultAccount(const QString& label)
{
    throw ERefusal(QStringLiteral("Cannot save changes.\r\nThe company has no default account '") + label + QStringLiteral("'."));
}

TPayTotals SumMarked(const std::vector<TPayCharge>& charges, const std::vector<TPayCredit>& credits, Currency check)
{
    TPayTotals totals;
    for (const TPayCharge& c : charges)
        if (c.Marked) {
            totals.Adjust = totals.Adjust + c.Adjust;
            totals.Discount = totals.Discount + c.Discount;
            totals.Interest = totals.Interest + c.Interest;
        }
    for (const TPayCredit& c : credits)
        if (c.Marked)
            totals.Credits = totals.Credits + c.Usable;
    totals.Check = check;
    return totals;
}

std::vector<TPayLink> SettleCharges(const std::vector<TPayCharge>& charges, const std::vector<TPayCredit>& credits, Currency check,
                                    Currency interest, bool checkPaysInterest)
{
    std::vector<TPayLink> links;
    const Currency zero;
    const int chargeCount = int(charges.size());
    const int creditCount = int(credits.size());
    // Both cursors, with open and rest, carry over from one loop to the next, so a partly settled
    // charge or a partly used credit goes on where it stopped. Charges of 100 and 40 with a credit
    // of 120 and a check of 20 give 100 and 20 from the credit, then 20 from the check.
    int i = 0, j = 0;
    Currency open, rest;   // open amount of the current charge and of the current credit
    // Credits to charges.
    while (i < chargeCount && j < creditCount) {
        const bool chargeMarked = charges[i].Marked;
        const bool creditMarked = credits[j].Marked;
        if (open <= zero && chargeMarked)
            open = charges[i].Adjust;
        if (rest <= zero && creditMarked)
            rest = credits[j].Usable;
        const Currency x = std::min(open, rest);
        if (x != zero && chargeMarked && creditMarked)
            links.push_back({TPayLink::ChargeFromCredit, i, j, x});
        if (chargeMarked && creditMarked) {
            open = open - x;
            rest = rest - x;
        }
        // An unmarked or fully settled charge is passed. Both cursors move in one step when the
        // charge and the credit run out together.
        if (!(open > zero && chargeMarked))
            ++i;
        if (!(rest > zero && creditMarked))
            ++j;
    }
    // The check to what the credits left.
    Currency cheque = check;
    while (i < chargeCount && cheque > zero) {
        const bool marked = charges[i].Marked;
        if (open <= zero && marked)
            open = charges[i].Adjust;
        const Currency x = std::min(open, cheque);
        if (x != zero && marked) {
            links.push_back({TPayLink::ChargeFromCheck, i, -1, x});
            open = open - x;
            cheque = cheque - x;
        }
        if (!(open > zero && marked)) {
            ++i;
            open = zero;
        }
    }
    // The interest entry, by the remaining credits, then the check.
    Currency owed = interest;
    // Credits remain here only when the first loop ran out of charges, so a credit pays interest
    // only after the charges are settled.
    while (j < creditCount && owed > zero) {
        const bool marked = credits[j].Marked;
        if (rest <= zero && marked)
            rest = credits[j].Usable;
        const Currency x = std::min(owed, rest);
        if (x != zero && marked) {
            links.push_back({TPayLink::InterestFromCredit, -1, j, x});
            rest = rest - x;
            owed = owed - x;
        }
        if (!(rest > zero && marked)) {
            ++j;
            rest = zero;
        }
    }
    // A check larger than what is still owed is linked only up to that amount; the surplus gets no
    // link.
    if (checkPaysInterest && cheque > zero && owed > zero)
        links.push_back({TPayLink::InterestFromCheck, -1, -1, std::min(cheque, owed)});
    return links;
}
