#pragma once

// What the pay-bills window decides over plain rows: the checks of an edited row and
// how a typed discount or interest reads (the rows and their walks are the engine's).

#include "engine/actions/PaymentRows.h"
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <QString>
#include <optional>
#include <vector>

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

// A discount or interest as typed: "5%" is that percent of the charges (only the text
// before the first "%" counts), anything else an amount in the currency format as
// shown. None when the text reads as neither.
std::optional<Currency> PercentEntry(const QString& text, Currency charges);
