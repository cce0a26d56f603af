#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The T-SQL texts of the backup jobs (job steps of a server's agent, and the command
// a scheduled backup task keeps), and their reverse. Values enter a command only as
// string literals or as a quoted identifier, so a name can never change what the
// command does. The embedded server reads a task's command back through this class
// too, and runs only commands of exactly this shape.
class TBackupCommands {
public:
    // 'text' with every single quote doubled.
    static QString Literal(const QString& text);
    // [name] with every closing bracket doubled.
    static QString Identifier(const QString& name);

    // The command of a scheduled backup: "<directory>\<file name>" followed by the run's
    // year, month, day, hour, minute and second (no leading zeros, "_" between) and
    // ".bak", backed up with "bk_do_backup" into the database named.
    static QString ScheduledBackup(const QString& directory, const QString& fileName, const QString& database);
    // A step's first string literal, its doubled quotes made single; none without one.
    static std::optional<QString> FirstLiteral(const QString& command);
    // The literal split at its last backslash; without one it is all directory.
    static void SplitTarget(const QString& target, QString& directory, QString& fileName);

    // What a scheduled-backup command names; none for any other text.
    struct TScheduledBackup {
        QString Target;     // "<directory>\<file name>", before the run's date and time
        QString Database;
    };
    static std::optional<TScheduledBackup> ParseScheduledBackup(const QString& command);
    // The file one run writes: target + "Y_M_D_h_m_s.bak".
    static QString RunFileName(const QString& target, const QDateTime& at);

    // The steps of a scheduled restore on a server.
    static QString ScheduleRestore();
    static QString KillSteps(const QString& database);
    static QString StartRestore();
    static QString DoRestore(const QString& database, const QString& fileName);
    // The "net send" command line warning a host; none for a host name that holds a
    // double quote or a control character (it could not be one argument).
    static std::optional<QString> NetSend(const QString& host);
    static constexpr const char* RestoreWarning =
        "Achtung! The database will be restored in 5 minutes. Close all programs that use it.";
};
