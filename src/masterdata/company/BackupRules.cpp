/*
 * Decides, over plain values, whether a backup task can be scheduled, and translates it to and
 * from the integers of a server agent's schedule. CheckBackupTask runs before scheduling and stops
 * at the first refusal, which carries the text, the title and the control to focus.
 * AgentScheduleOf and ApplyAgentSchedule are a pair: one packs period, days and start into
 * numbers, the other reads them back into the dialog's values, both using the same weekday bits.
 * The functions share no state.
 */
#include "masterdata/company/BackupRules.h"

namespace {
const QString RestoreTitle = QStringLiteral("Restore operation");
const QString ScheduleTitle = QStringLiteral("Schedule operation");
}  // namespace

// The order decides which message a task with several mistakes gets, and a control is named so
// that the caller can put the focus there. A blank description wins over a wrong folder, and a
// wrong folder over a week without days.
std::optional<TBackupRefusal> CheckBackupTask(const TBackupTaskValues& v, bool serverIsLocal, bool directoryExists)
{
    if (v.Description.trimmed().isEmpty())
        return TBackupRefusal{QStringLiteral("The task description cannot be empty."), RestoreTitle, "edDescription"};
    if (!serverIsLocal && !v.Directory.startsWith(QLatin1String("\\\\")))
        return TBackupRefusal{QStringLiteral("The file must be on a network drive. Try again."), RestoreTitle, "edBackupDir"};
    if (!directoryExists)
        return TBackupRefusal{QStringLiteral("Invalid name of directory."), RestoreTitle, "edBackupDir"};
    if (v.Period == TBackupTaskValues::Week && WeekDayBits(v.WeekDays) == 0)
        return TBackupRefusal{QStringLiteral("You must select at least one day in a week."), ScheduleTitle, "CheckListBox1"};
    if (v.FileName.isEmpty())
        return TBackupRefusal{QStringLiteral("Invalid name of file."), ScheduleTitle, "edFileName"};
    if (v.Directory.isEmpty())
        return TBackupRefusal{QStringLiteral("Invalid name of directory."), ScheduleTitle, "edBackupDir"};
    return std::nullopt;
}

// Monday is index 0 and gives 1 << 1 = 2, while Sunday is index 6 and wraps through 7 % 7 to bit
// 0. Monday and Friday together make 2 + 32 = 34.
int WeekDayBits(const std::array<bool, 7>& days)
{
    // The list runs Monday to Sunday; the bits run Sunday (1) to Saturday (64).
    int bits = 0;
    for (int i = 0; i < 7; ++i)
        if (days[size_t(i)])
            bits |= 1 << ((i + 1) % 7);
    return bits;
}

std::array<bool, 7> WeekDaysOfBits(int bits)
{
    std::array<bool, 7> days{};
    for (int i = 0; i < 7; ++i)
        days[size_t(i)] = (bits & (1 << ((i + 1) % 7))) != 0;
    return days;
}

TAgentSchedule AgentScheduleOf(const TBackupTaskValues& v)
{
    TAgentSchedule s;
    switch (v.Period) {
    case TBackupTaskValues::Days:
        // The meaning of FreqInterval depends on the period: a number of days here, the weekday
        // bits for a week, the day of the month for a month.
        s = {4, v.EveryDays, -1};
        break;
    case TBackupTaskValues::Week:
        s = {8, WeekDayBits(v.WeekDays), v.EveryWeeks};
        break;
    case TBackupTaskValues::Month:
        s = {16, v.StartDate.day(), 1};
        break;
    }
    // The start is taken from the date and time values, never from their texts.
    s.StartDate = v.StartDate.year() * 10000 + v.StartDate.month() * 100 + v.StartDate.day();
    // As a number the time loses its leading zero: 09:05:00 becomes 90500. ApplyAgentSchedule pads
    // it back to six digits before cutting it up.
    s.StartTime = v.StartTime.hour() * 10000 + v.StartTime.minute() * 100 + v.StartTime.second();
    return s;
}

void ApplyAgentSchedule(const TAgentSchedule& s, TBackupTaskValues& v)
{
    // 20240305 splits into 2024, 20240305 / 100 % 100 = 3 and 20240305 % 100 = 5.
    v.StartDate = QDate(s.StartDate / 10000, s.StartDate / 100 % 100, s.StartDate % 100);
    // The time as hhmmss: hours from the first two characters, minutes from the next two, seconds from the last two.
    const QString time = QStringLiteral("%1").arg(s.StartTime, 6, 10, QLatin1Char('0'));
    v.StartTime = QTime(time.left(2).toInt(), time.mid(2, 2).toInt(), time.right(2).toInt());
    switch (s.FreqType) {
    case 4:
        v.Period = TBackupTaskValues::Days;
        v.EveryDays = s.FreqInterval;
        break;
    case 8:
        v.Period = TBackupTaskValues::Week;
        v.EveryWeeks = s.RecurrenceFactor;
        v.WeekDays = WeekDaysOfBits(s.FreqInterval);
        break;
    // The day of the month needs no reading here, since AgentScheduleOf takes it from the start
    // date. An unknown frequency type leaves the period as it was.
    case 16: v.Period = TBackupTaskValues::Month; break;
    default: break;
    }
}

// Only the length is tested, not that the characters are digits: "20240305" gives "03/05/2024".
QString NextRunDateText(const QString& v)
{
    if (v.size() != 8)
        return QStringLiteral("Unknown");
    return v.mid(4, 2) + QLatin1Char('/') + v.mid(6, 2) + QLatin1Char('/') + v.left(4);
}

// Needs the padded form: "090500" gives "09:05:00", but "90500" has five characters and gives
// "Unknown".
QString NextRunTimeText(const QString& v)
{
    if (v.size() != 6)
        return QStringLiteral("Unknown");
    return v.left(2) + QLatin1Char(':') + v.mid(2, 2) + QLatin1Char(':') + v.mid(4, 2);
}
