#pragma once

// What the check register and its filter dialog decide, over plain values: the flags
// of each "Show:" word, the filter mode, the pop-up menu's enabling, the person kinds.

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The "Show:" words, in the list's order ("All Checks" first).
const QStringList& CheckRegisterShowWords();
// The register filter's show flags of a "Show:" word by its position; 127 out of range.
unsigned ShowFlagsOf(int selection);
// The flag added when non-check entries are listed too.
constexpr unsigned ShowNonChecksFlag = 512;

// The window's filter values; Null is no condition.
struct TCheckRegisterValues {
    Variant DateFrom = Variant::Null();
    Variant DateTo = Variant::Null();
    Variant EffectiveAccountID = Variant::Null();
    Variant CheckNumber = Variant::Null();
    Variant PersonID = Variant::Null();
    Variant PersonType = Variant::Null();
    Variant Deposit = Variant::Null();
    Variant Payment = Variant::Null();
    Variant SourceType = Variant::Null();
    bool ShowNonChecks = true;
};

// Filter mode (the register's procedure, no balance) when a value other than the dates
// is set or the "Show:" word is not the first.
bool IsFilterMode(const TCheckRegisterValues& values, int selection);
// "Filtered" is shown (and the filter can be removed) unless every value is Null and
// non-check entries are shown.
bool IsFiltered(const TCheckRegisterValues& values);

// The row under the pop-up menu.
struct TCheckRegisterRow {
    bool Present = false;
    int Posted = 0;
    QString OprDesc;
    QString OperationType;
};
struct TCheckRegisterMenu {
    bool View = false, Edit = false, Print = false, Void = false, Undeposit = false, Refresh = false;
};
// The menu items enabled for the row; undepositAllowed is asked only for an unposted deposit.
TCheckRegisterMenu CheckRegisterMenu(const TCheckRegisterRow& row, int selection, const std::function<bool()>& undepositAllowed);

// "V", "C", "E" or "O" for a person's class name; Null for any other.
Variant PersonTypeOfClass(const QString& className);

// A date edit's text when it is left: nothing to test (blanks and "/" only), a date, or
// not a date (nullopt).
struct TDateText {
    bool Empty = false;
    lw::TDateTime Date = 0;
};
std::optional<TDateText> ReadDateText(const QString& text);

// A date outside the active year is replaced by the year's start (from-date) or end
// (to-date); the message says so. Nothing for a date inside, or an empty one.
struct TDateReplacement {
    lw::TDateTime Date = 0;
    QString Text;
};
std::optional<TDateReplacement> ReplaceOutOfYear(lw::TDateTime date, bool isFrom, lw::TDateTime yearStart, lw::TDateTime yearEnd);
