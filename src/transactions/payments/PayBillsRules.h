#pragma once

// What the pay-bills window decides over plain rows: the totals and when paying is
// possible, the checks of an edited row, and which amount settles which charge.

#include "platform/core/Currency.h"
#include "platform/core/Exception.h"
#include "platform/core/Variant.h"

#include <QString>
#include <optional>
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

// A charge row's amounts as stored, and the warning shown on the way (empty for none).
struct TChargeCheck {
    Currency Adjust, Discount, Interest;
    QString Warning;
};
// Null amounts count 0; a negative ADJUST becomes 0 and one above the most settleable
// is capped to it ("... for this bill"); negative DISCOUNT and INTEREST become 0; a
// DISCOUNT above ADJUST is cut to it, since the rest to settle cannot go below 0.
TChargeCheck CheckChargeRow(const Variant& adjust, const Variant& discount, const Variant& interest, Currency most);
// A credit's USABLE_AMOUNT: Null or negative 0, above the most capped with the warning.
struct TCreditCheck {
    Currency Usable;
    QString Warning;
};
TCreditCheck CheckCreditRow(const Variant& usable, Currency most);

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

// A discount or interest as typed: "5%" is that percent of the charges (only the text
// before the first "%" counts), anything else an amount in the currency format as
// shown. None when the text reads as neither.
std::optional<Currency> PercentEntry(const QString& text, Currency charges);
