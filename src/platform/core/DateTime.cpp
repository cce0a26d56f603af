/*
 * Converts between day serials, Qt dates and month-first text. Split takes a serial apart and Join
 * builds one, and the conversions that carry a time of day go through this pair, so they agree on
 * how the fraction of a negative serial is read. Unusable input to a conversion or formatter gives
 * 0, an invalid date or an empty text, whereas the two parsers raise EConvertError.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Exception.h"

#include <QRegularExpression>
#include <cmath>

namespace lw {

namespace {

constexpr qint64 MSecsPerDay = 86400000;

QDate Epoch()
{
    return QDate(1899, 12, 30);
}

// Splits a serial into whole days (toward zero) and milliseconds of the day
// (the fraction's magnitude), rounding to the millisecond.
bool Split(TDateTime serial, qint64& days, qint64& msecs)
{
    // Rejecting NaN, infinities and huge values first keeps the cast to qint64 below in range.
    if (!std::isfinite(serial) || std::fabs(serial) > 1e8)
        return false;
    const double whole = std::trunc(serial);
    days = static_cast<qint64>(whole);
    // The fraction counts forward from midnight even on negative serials: -1.25 gives day -1 and
    // 21600000 ms, which is 06:00 on 1899-12-29.
    msecs = std::llround(std::fabs(serial - whole) * MSecsPerDay);
    // Rounding can fill a whole day: 1.999999999999 yields 86400000 ms, which becomes day 2 at
    // midnight. The carry moves away from zero, so negative serials go one day further back.
    if (msecs >= MSecsPerDay) {
        msecs -= MSecsPerDay;
        days += serial < 0 ? -1 : 1;
    }
    return true;
}

TDateTime Join(qint64 days, qint64 msecs)
{
    const double frac = static_cast<double>(msecs) / MSecsPerDay;
    // Mirrors Split: day -1 at 06:00 must become -1.25, because -0.75 would be read back as day 0
    // at 18:00.
    return days < 0 ? static_cast<double>(days) - frac : static_cast<double>(days) + frac;
}

[[noreturn]] void RaiseInvalidDate(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
}

// The date of a match whose first groups are month, day and year; raises for no match
// or a day that does not exist.
QDate MatchedDate(const QRegularExpressionMatch& m, const QString& text)
{
    if (!m.hasMatch())
        RaiseInvalidDate(text);
    const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!date.isValid())
        RaiseInvalidDate(text);
    return date;
}

}  // namespace

TDateTime DateToSerial(const QDate& date)
{
    if (!date.isValid())
        return 0;
    return static_cast<double>(Epoch().daysTo(date));
}

TDateTime DateTimeToSerial(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return 0;
    // Times in another zone are moved to local time first, which can also change the day.
    const QDateTime local = dateTime.timeSpec() == Qt::LocalTime ? dateTime : dateTime.toLocalTime();
    return Join(Epoch().daysTo(local.date()), local.time().msecsSinceStartOfDay());
}

QDate SerialToDate(TDateTime serial)
{
    qint64 days = 0, msecs = 0;
    if (!Split(serial, days, msecs))
        return QDate();
    return Epoch().addDays(days);
}

QDateTime SerialToDateTime(TDateTime serial)
{
    qint64 days = 0, msecs = 0;
    if (!Split(serial, days, msecs))
        return QDateTime();
    return QDateTime(Epoch().addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

TDateTime Now()
{
    return DateTimeToSerial(QDateTime::currentDateTime());
}

TDateTime Today()
{
    return DateToSerial(QDate::currentDate());
}

QString FormatMDY(TDateTime serial)
{
    // Serial 0 gets no special treatment and is written as 12/30/1899.
    const QDate date = SerialToDate(serial);
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

TDateTime ParseMDY(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = re.match(text);
    const QDate date = MatchedDate(m, text);
    // MatchedDate has already raised for a bad date, so a 0 here can only mean 12/30/1899.
    return DateToSerial(date);
}

QString FormatDateTimeText(TDateTime serial)
{
    qint64 days = 0, msecs = 0;
    if (!Split(serial, days, msecs))
        return QString();
    // Uses the day after Split's carry, so a time that rounds up to midnight shows the next day
    // without a time.
    QString text = FormatMDY(Join(days, 0));
    if (msecs != 0)
        text += QLatin1Char(' ') + QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)).toString(QStringLiteral("HH:mm:ss"));
    return text;
}

TDateTime ParseDateTimeText(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(text);
    const QDate date = MatchedDate(m, text);
    QTime time(0, 0);
    if (m.hasCaptured(4)) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                     m.hasCaptured(6) ? m.captured(6).toInt() : 0);
        // The pattern lets 25:61 through; QTime is what refuses it.
        if (!time.isValid())
            RaiseInvalidDate(text);
    }
    // Join handles dates before the epoch: "12/29/1899 06:00" gives -1.25.
    return Join(Epoch().daysTo(date), time.msecsSinceStartOfDay());
}

}  // namespace lw
