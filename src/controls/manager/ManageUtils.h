#pragma once

#include <QString>
#include <QStringList>

// Small operations of the application manager that windows of every subsystem use.

// Fills the mask's "*" places from the right with the digits (more digits than places
// go in front); places left over become "0".
void ApplyMask(const QString& digits, const QString& mask, QString& text);
// A plausible mail address: one "@", letters, digits, ".", "_" and "-" only, a domain
// of at least five characters with a dot not among its last two.
bool IsValidEMail(const QString& text);
// The days of a pay period by its code ("W" 7, "M" this month, "Q" 92, "Y" this year,
// "B" 730, others 0; -1 for no code); list (when given) receives "1" up to that number.
int PeriodDayCount(const QString& code, QStringList* list);

#include "platform/core/Variant.h"

// The "Account ID" of the current company's default account of that label (settings
// "Companies" \ company \ "DefaultAccount" \ label); Null when unset or without a log-in.
Variant CompanyDefaultAccount(const QString& label);
