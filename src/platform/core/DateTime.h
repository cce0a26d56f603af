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

// The text of a date value: "mm/dd/yyyy" for a whole day, "mm/dd/yyyy hh:nn:ss"
// with a time; parsing also takes "mm/dd/yyyy hh:nn". EConvertError otherwise.
QString FormatDateTimeText(TDateTime serial);
TDateTime ParseDateTimeText(const QString& text);

}  // namespace lw
