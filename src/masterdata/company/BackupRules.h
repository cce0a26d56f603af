#pragma once

// What the backup task dialog decides, over plain values (QtCore only).
#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <optional>

// The dialog's values. Days are in the list's order, Monday first.
struct TBackupTaskValues {
    enum TPeriod { Days, Week, Month };
    QString Description;
    QString Directory;
    QString FileName;
    QDate StartDate;
    QTime StartTime;
    TPeriod Period = Month;
    int EveryDays = 1;
    std::array<bool, 7> WeekDays{};
    int EveryWeeks = 1;
};

struct TBackupRefusal {
    QString Text;
    QString Title;
    const char* Focus = nullptr;   // objectName of the control to focus
};

// The first refusal of the values, none when the task can be scheduled. A directory
// on this machine counts only when the server runs on it (serverIsLocal); directoryExists
// answers for the directory as given.
std::optional<TBackupRefusal> CheckBackupTask(const TBackupTaskValues& values, bool serverIsLocal, bool directoryExists);

// The server agent's schedule values of a task.
struct TAgentSchedule {
    int FreqType = 0;
    int FreqInterval = 0;
    int RecurrenceFactor = 0;
    int StartDate = 0;   // yyyymmdd
    int StartTime = 0;   // hhmmss
};
TAgentSchedule AgentScheduleOf(const TBackupTaskValues& values);
// Sets the period, days and start of the values from a stored schedule.
void ApplyAgentSchedule(const TAgentSchedule& schedule, TBackupTaskValues& values);

// Day bits (Sunday 1, Monday 2, ... Saturday 64) of the list's days, and back.
int WeekDayBits(const std::array<bool, 7>& days);
std::array<bool, 7> WeekDaysOfBits(int bits);

// The task list's texts: "mm/dd/yyyy" of a yyyymmdd value and "hh:mm:ss" of an hhmmss
// value; "Unknown" for any value of another length.
QString NextRunDateText(const QString& yyyymmdd);
QString NextRunTimeText(const QString& hhmmss);
