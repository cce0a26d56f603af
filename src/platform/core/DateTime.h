#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace lw {

// Dates are day serials: days since 1899-12-30, the time of day as the
// fraction. 0 is the "empty" date.
using TDateTime = double;

TDateTime DateToSerial(const QDate& date);
TDateTime DateTimeToSerial(const QDateTime& dateTime);   // local wall-clock time, millisecond exact
QDate SerialToDate(TDateTime serial);                    // the day part (negative serials as the original: day part toward zero, time part absolute)
QDateTime SerialToDateTime(TDateTime serial);
TDateTime Now();
TDateTime Today();

QString FormatMDY(TDateTime serial);                     // "mm/dd/yyyy"
TDateTime ParseMDY(const QString& text);                 // EConvertError for anything else

}  // namespace lw
