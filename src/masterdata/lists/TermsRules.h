#pragma once

#include <QString>
#include <optional>

// The terms editor's decisions over the typed texts (widget-free).
struct TTermsValues {
    QString Name, DaysToPay, Discount, EarlyDays, Charge, LateDays;
};

// A refused input: the text shown and the objectName of the control at fault.
struct TRefusal {
    QString Text;
    const char* Focus = nullptr;
};

// The first of the eleven checks that refuses the values, none when they can be saved.
std::optional<TRefusal> CheckTerms(const TTermsValues& values);
// A key the discount/credit or charge/fee edit drops: a minus sign, or in percent
// mode a digit after which the text would read above 100.
bool DropAmountKey(const QString& text, QChar key, bool percent);
// A key the day edits drop: ",", "-" and ".".
bool DropDayKey(QChar key);
