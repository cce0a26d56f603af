#pragma once

// The rows the payment actions work over: a person's charges and the credits that
// settle them, their totals, and which amount settles which charge.

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"

#include <QString>
#include <vector>

// A refusal found before anything is written (a default account not set): shown as a
// warning, not as an error.
class ERefusal : public lw::Exception {
public:
    using lw::Exception::Exception;
};
// "Cannot save changes.\r\nThe company has no default account '<label>'."
[[noreturn]] void RefuseMissingDefaultAccount(const QString& label);

// A charge row as the walks read it: ADJUST is what is left to settle after its discount.
struct TPayCharge {
    bool Marked = false;
    Currency Adjust;
    Currency Discount;
    Currency Interest;
};
struct TPayCredit {
    bool Marked = false;
    Currency Usable;
};

// The running totals of the marked rows and the check.
struct TPayTotals {
    Currency Adjust, Interest, Discount, Credits, Check;
    Currency Subtotal() const { return Adjust + Interest; }
    Currency ChargesTotal() const { return Adjust + Interest - Discount; }
    Currency PaymentsTotal() const { return Credits + Check; }
    Currency Difference() const { return ChargesTotal() - PaymentsTotal(); }
    // Something is marked to settle and the payments do not exceed the charges.
    bool CanPay() const { return Difference() >= Currency() && (Adjust > Currency() || Credits > Currency()); }
    // What the check offers to pay: the Difference, never below 0.
    Currency CheckToOffer() const { return Difference() >= Currency() ? Difference() : Currency(); }
};
TPayTotals SumMarked(const std::vector<TPayCharge>& charges, const std::vector<TPayCredit>& credits, Currency check);

// One amount that settles a charge (or the interest entry) from a credit or the check.
struct TPayLink {
    enum Kind { ChargeFromCredit, ChargeFromCheck, InterestFromCredit, InterestFromCheck };
    Kind What;
    int Charge = -1;   // row of the charge, -1 for the interest entry
    int Credit = -1;   // row of the credit, -1 for the check
    Currency Amount;
};
// The marked credits settle the marked charges in grid order, the check what they
// leave; then the interest entry is paid by what remains of the credits, then of the
// check. Charges' ADJUST must already be lowered by their discounts.
std::vector<TPayLink> SettleCharges(const std::vector<TPayCharge>& charges, const std::vector<TPayCredit>& credits, Currency check,
                                    Currency interest, bool checkPaysInterest = true);

// The rows an action settles, in grid order, with their entries' ids, and its date.
struct TPaymentChoice {
    lw::TDateTime Date = 0;
    std::vector<TPayCharge> Charges;
    std::vector<int> ChargeEntries;
    std::vector<TPayCredit> Credits;
    std::vector<int> CreditEntries;
};
