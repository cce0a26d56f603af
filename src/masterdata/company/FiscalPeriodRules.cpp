/*
 * Holds the rules for fiscal years and their periods: date spans, status changes, display texts
 * and the checks on a list of years. Dates come and go as serial day numbers, and calendar
 * arithmetic is done on QDate through Day and Serial. FirstYear and NextYear produce a year's
 * span, and GeneratePeriods divides a start and end into periods. The status functions change the
 * caller's vector in place by index, so the order of its entries decides which years or periods
 * are affected.
 */
#include "masterdata/company/FiscalPeriodRules.h"

#include <algorithm>
#include <cmath>

namespace fiscal {

namespace {

QDate Day(lw::TDateTime serial)
{
    return lw::SerialToDate(serial);
}

lw::TDateTime Serial(const QDate& date)
{
    return lw::DateToSerial(date);
}

}  // namespace

QString StatusText(const QString& status)
{
    if (status == Closed)
        return QStringLiteral("Closed");
    if (status == Open)
        return QStringLiteral("Open");
    if (status == Current)
        return QStringLiteral("Current");
    // An unknown status gives an empty text here and an invalid colour in StatusColor.
    return QString();
}

QColor StatusColor(const QString& status)
{
    if (status == Closed)
        return QColor(0, 0, 255);
    if (status == Open)
        return QColor(0, 128, 128);
    if (status == Current)
        return QColor(128, 0, 0);
    return QColor();
}

const QVector<int>& TotalPeriodsEntries()
{
    static const QVector<int> entries = {1, 2, 3, 4, 6, 12, 26, 52};
    return entries;
}

int TotalPeriodsEntryFor(int periodCount)
{
    const QVector<int>& entries = TotalPeriodsEntries();
    // The count is matched against the entry plus one: 13 answers index 5, the entry 12, while 12
    // itself answers -1.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i] + 1 == periodCount)
            return i;
    return -1;
}

int DefaultTotalPeriodsEntry()
{
    return int(TotalPeriodsEntries().indexOf(12));
}

std::optional<TYearButtons> YearButtons(const QString& status)
{
    if (status == Open)
        return TYearButtons{true, false, true};
    if (status == Current)
        return TYearButtons{true, false, false};
    if (status == Closed)
        return TYearButtons{false, true, false};
    return std::nullopt;
}

// Current has no case here, unlike in YearButtons, and answers nullopt just as an unknown status
// does.
std::optional<std::pair<bool, bool>> PeriodButtons(const QString& status)
{
    if (status == Open)
        return std::pair{true, false};
    if (status == Closed)
        return std::pair{false, true};
    return std::nullopt;
}

TSpan FirstYear(lw::TDateTime start)
{
    const QDate first = Day(start);
    // The end is the last day inside the year: a start on 1 January 2023 ends on 31 December 2023.
    return {Serial(first), Serial(first.addYears(1).addDays(-1))};
}

TSpan NextYear(const QVector<lw::TDateTime>& ends)
{
    // Needs at least one end, since the maximum of an empty list is dereferenced. The ends may
    // come in any order, and floor drops a time of day so the new year starts on a whole day.
    const lw::TDateTime latest = std::floor(*std::max_element(ends.begin(), ends.end()));
    return {latest + 1, Serial(Day(latest).addYears(1))};
}

bool AcceptableFirstStart(lw::TDateTime start, lw::TDateTime today)
{
    return start != 0 && start <= Serial(Day(today).addYears(500));
}

QVector<TSpan> GeneratePeriods(lw::TDateTime start, lw::TDateTime end, int count)
{
    QVector<TSpan> periods;
    // Also protects the division by count and the call to last() below.
    if (count <= 0)
        return periods;
    const QDate first = Day(start);
    // Counts that divide 12 give periods of whole months; others, such as 26 and 52, are cut by
    // days.
    const bool byMonths = 12 % count == 0;
    for (int i = 0; i < count; ++i) {
        if (byMonths) {
            const int months = 12 / count;
            // Each border is reckoned from the first day, not from the previous border, so a short
            // month does not shift later ones: from 31 January the borders are 28 February (29 in
            // a leap year), then 31 March.
            periods.append({Serial(first.addMonths(i * months)), Serial(first.addMonths((i + 1) * months).addDays(-1))});
        } else {
            const int days = 365 / count;
            periods.append({Serial(first.addDays(qint64(i) * days)), Serial(first.addDays(qint64(i + 1) * days))});
        }
    }
    const lw::TDateTime last = periods.last().End;
    // With 26 periods of 14 days the last one ends 364 days after the start, which is the last day
    // of a 365-day year. A leap year ends one day later, so a 27th period is added to reach it.
    if (last < std::floor(end))
        periods.append({last, last + 1});
    return periods;
}

void ReopenYears(QVector<QString>& statuses, int selected)
{
    // A negative selection reopens the whole list. A Current year in the range becomes Open as
    // well, after which CheckYears reports that none is activated until ActivateYear is called.
    for (int i = std::max(selected, 0); i < statuses.size(); ++i)
        statuses[i] = Open;
}

// Leaves at most one Current year. The former one becomes Open, other Closed years stay closed,
// and an index outside the list leaves no year Current.
void ActivateYear(QVector<QString>& statuses, int selected)
{
    for (int i = 0; i < statuses.size(); ++i)
        if (i == selected)
            statuses[i] = Current;
        else if (statuses[i] == Current)
            statuses[i] = Open;
}

void ClosePeriods(QVector<QString>& statuses, int selected)
{
    // Closes the selected period and those before it; a negative selection changes nothing.
    // ReopenPeriods works the other way, from the selection to the end.
    for (int i = 0; i <= selected && i < statuses.size(); ++i)
        statuses[i] = Closed;
}

void ReopenPeriods(QVector<QString>& statuses, int selected)
{
    for (int i = std::max(selected, 0); i < statuses.size(); ++i)
        statuses[i] = Open;
}

std::optional<QString> CheckYears(const QVector<TYearState>& years)
{
    // Must come first, because none_of is true for an empty list and would give the wrong message.
    // The first failed check decides the text, and nullopt means the list passed.
    if (years.isEmpty())
        return QStringLiteral("No fiscal year exists. Please specify.");
    if (std::none_of(years.begin(), years.end(), [](const TYearState& y) { return y.Status == Current; }))
        return QStringLiteral("No fiscal year has been activated. Please specify one.");
    if (std::any_of(years.begin(), years.end(), [](const TYearState& y) { return y.PeriodCount == 0; }))
        return QStringLiteral("There are years without periods. Please specify one.");
    return std::nullopt;
}

QString YearName(const TSpan& year)
{
    return lw::FormatMDY(year.Start) + QStringLiteral(" - ") + lw::FormatMDY(year.End);
}

QString CannotCloseText(const TSpan& year)
{
    return QStringLiteral("Cannot Close  ") + YearName(year) + QStringLiteral(" Fiscal Year.\r\n")
           + QStringLiteral("There are some not posted entries for this year.");
}

QString CloseQuestion(const TSpan& year)
{
    return QStringLiteral("Close  ") + YearName(year) + QStringLiteral(" Fiscal Year?");
}

QString DeleteQuestion(const TSpan& year)
{
    return QStringLiteral("Delete ") + YearName(year) + QStringLiteral(" Fiscal Year?");
}

}  // namespace fiscal
