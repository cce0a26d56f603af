#pragma once

// What the bill dialog decides over plain values: the refusal of its OK, the period
// numbers of a schedule and the credit line's effective account.

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QString>
#include <optional>
#include <vector>

struct TBillLine {
    Variant AccountID;
    Variant Value;
};

struct TBillValues {
    QString Number{};
    bool HasPerson = false;
    bool NeedsPayerAccount = false;   // a payee without its account
    lw::TDateTime Date = 0;
    std::vector<TBillLine> Lines{};
    Currency AmountDue{};
    bool Scheduled = false;
    QChar Period{};                   // "D", "W", "M" or "Y"
    QString PeriodNumbers{};
};

// The first refusal of the values, in the dialog's order; none when they can be stored.
std::optional<QString> BillRefusal(const TBillValues& values);
// The checked days as two digits and a semicolon each, from 1: Monday and Friday give "01;05;".
QString PeriodNumbersText(const std::vector<bool>& checked);
// The account of the only line of a bill of one line; Null otherwise.
Variant CreditLineEffectiveAccount(const std::vector<TBillLine>& lines);
