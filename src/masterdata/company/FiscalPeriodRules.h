// What the fiscal periods window decides, over plain values: status texts and
// colours, the buttons a status allows, new years, period generation, and the
// status changes of closing, re-opening and activating.
#pragma once

#include "platform/core/DateTime.h"

#include <QColor>
#include <QString>
#include <QVector>
#include <optional>

namespace fiscal {

// The status codes of years and periods ("A" for a year only).
inline const QString Closed = QStringLiteral("C");
inline const QString Open = QStringLiteral("O");
inline const QString Current = QStringLiteral("A");

// "Closed", "Open", "Current"; empty for another code.
QString StatusText(const QString& status);
// Blue, teal and maroon; the list's text colour (invalid) for another code.
QColor StatusColor(const QString& status);

// The entries of "&Total Periods:".
const QVector<int>& TotalPeriodsEntries();
// The entry whose number plus one equals the year's number of periods; -1 when none.
int TotalPeriodsEntryFor(int periodCount);
// "12", the entry a year without periods proposes.
int DefaultTotalPeriodsEntry();

// The year buttons a selected year's status sets; a status not listed leaves them (nullopt).
struct TYearButtons {
    bool Close = false;
    bool Reopen = false;
    bool Activate = false;
};
std::optional<TYearButtons> YearButtons(const QString& status);
// The period buttons: Close, Re-open; nullopt leaves them.
std::optional<std::pair<bool, bool>> PeriodButtons(const QString& status);

struct TSpan {
    lw::TDateTime Start = 0;
    lw::TDateTime End = 0;
    bool operator==(const TSpan&) const = default;
};

// The first year from its start: a year less a day.
TSpan FirstYear(lw::TDateTime start);
// The year after the latest end of the given ends: from the next day to a year after it.
TSpan NextYear(const QVector<lw::TDateTime>& ends);
// The first year's start is refused when empty or more than 500 years after today.
bool AcceptableFirstStart(lw::TDateTime start, lw::TDateTime today);
inline const QString BadStartDate = QStringLiteral("Cannot save changes.\r\nYou should select correct date.");

// The periods of a year from start to end, count of them (1, 2, 3, 4, 6, 12: whole
// months each; 26, 52: 14 or 7 days each, a period ending on the day the next one
// starts), and one more of a day when the last ends before the year's end.
QVector<TSpan> GeneratePeriods(lw::TDateTime start, lw::TDateTime end, int count);

// Status changes on the statuses of a list in its order, at the selected index.
// Re-opening a year opens it and every later year.
void ReopenYears(QVector<QString>& statuses, int selected);
// The selected year becomes current and any other current year open.
void ActivateYear(QVector<QString>& statuses, int selected);
// Closing a period closes it and every earlier one; re-opening opens it and every later one.
void ClosePeriods(QVector<QString>& statuses, int selected);
void ReopenPeriods(QVector<QString>& statuses, int selected);

// OK's checks of the years (their statuses and period counts): the warning text, none
// when they pass. The check of unposted entries in closed years is the window's.
struct TYearState {
    QString Status;
    int PeriodCount = 0;
};
std::optional<QString> CheckYears(const QVector<TYearState>& years);

// The texts naming a year by its two days.
QString YearName(const TSpan& year);
QString CannotCloseText(const TSpan& year);
QString CloseQuestion(const TSpan& year);
QString DeleteQuestion(const TSpan& year);

}  // namespace fiscal
