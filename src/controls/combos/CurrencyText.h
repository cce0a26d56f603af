#pragma once

#include "platform/core/Currency.h"

#include <QString>

// The value in the system's currency format with the system's number of currency
// decimals; every digit of the value is kept ("$1,234,567.89", negative "($5.00)").
QString FormatCurrencyText(const Currency& value);
