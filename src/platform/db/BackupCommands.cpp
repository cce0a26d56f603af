/*
 * Builds the T-SQL and command-line texts of backup and restore jobs, and reads a scheduled
 * backup's command back into its target and database. Building and parsing share one template, so
 * a command is recognised by rebuilding it from its own literals and comparing the texts. A change
 * to the template therefore makes commands stored earlier unrecognised.
 */
#include "platform/db/BackupCommands.h"

#include <QStringList>

namespace {

// Continues the "set @f =" expression after the target literal. The casts are needed because +
// between a number and a string would add instead of concatenate. RunFileName must give the same
// name.
const QString Timestamp = QStringLiteral(
    " + cast(year(@d) as varchar(4)) + '_' + cast(month(@d) as varchar(2)) + '_' + cast(day(@d) as varchar(2))"
    " + '_' + cast(datepart(hh,@d) as varchar(2)) + '_' + cast(datepart(mi,@d) as varchar(2))"
    " + '_' + cast(datepart(ss,@d) as varchar(2)) + '.bak'; ");

// The date is read once into @d, so the parts of one file name cannot come from different moments.
QString ScheduledBackupOf(const QString& target, const QString& database)
{
    return QStringLiteral("declare @d datetime; declare @f nvarchar(4000); set @d = getdate(); set @f = ") +
           TBackupCommands::Literal(target) + Timestamp + QStringLiteral("exec bk_do_backup @f, ") +
           TBackupCommands::Literal(database);
}

// Every string literal of a text, in order, unquoted.
QStringList Literals(const QString& text)
{
    QStringList found;
    int i = 0;
    while ((i = text.indexOf(QLatin1Char('\''), i)) >= 0) {
        QString value;
        ++i;
        for (;; ++i) {
            if (i >= text.size())
                return found;   // an unterminated literal counts as none
            if (text[i] == QLatin1Char('\'')) {
                // A doubled quote is one quote of the value: 'it''s' yields it's. This step and
                // the loop's own pass both characters.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\'')) {
                    value += QLatin1Char('\'');
                    ++i;
                    continue;
                }
                break;
            }
            value += text[i];
        }
        // Steps past the closing quote; otherwise the next search would take it for an opening
        // one.
        ++i;
        found << value;
    }
    return found;
}

}  // namespace

QString TBackupCommands::Literal(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString TBackupCommands::Identifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + quoted + QLatin1Char(']');
}

QString TBackupCommands::ScheduledBackup(const QString& directory, const QString& fileName, const QString& database)
{
    return ScheduledBackupOf(directory + QLatin1Char('\\') + fileName, database);
}

std::optional<QString> TBackupCommands::FirstLiteral(const QString& command)
{
    const QStringList literals = Literals(command);
    if (literals.isEmpty())
        return std::nullopt;
    return literals.first();
}

// Undoes the join in ScheduledBackup as long as the file name holds no backslash: C:\bak\acc gives
// C:\bak and acc.
void TBackupCommands::SplitTarget(const QString& target, QString& directory, QString& fileName)
{
    const int slash = target.lastIndexOf(QLatin1Char('\\'));
    if (slash < 0) {
        directory = target;
        fileName.clear();
        return;
    }
    directory = target.left(slash);
    fileName = target.mid(slash + 1);
}

std::optional<TBackupCommands::TScheduledBackup> TBackupCommands::ParseScheduledBackup(const QString& command)
{
    const QStringList literals = Literals(command);
    if (literals.size() < 2)
        return std::nullopt;
    // The target is the first literal and the database the last; those between are the template's
    // '_' and '.bak' pieces.
    TScheduledBackup parsed{literals.first(), literals.last()};
    // Only the text this class builds is a scheduled backup.
    if (ScheduledBackupOf(parsed.Target, parsed.Database) != command)
        return std::nullopt;
    return parsed;
}

QString TBackupCommands::RunFileName(const QString& target, const QDateTime& at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    // The target is joined on after the numbers are filled in, so a "%1" inside it stays as it is.
    return target + QStringLiteral("%1_%2_%3_%4_%5_%6.bak").arg(d.year()).arg(d.month()).arg(d.day()).arg(t.hour()).arg(t.minute()).arg(t.second());
}

// The start is packed into integers: 7 March 2024, 09:05:30 becomes 20240307 and 90530. Both come
// from the one @dt, so they agree across midnight. The five minutes match those RestoreWarning
// announces.
QString TBackupCommands::ScheduleRestore()
{
    return QStringLiteral(
        "declare @d int; declare @t int; declare @dt datetime; set @dt = dateadd(mi,5,getdate());set @d = year(@dt)*10000 + "
        "month(@dt)*100 + day(@dt); set @t = datepart(hh,@dt)*10000 + datepart(mi,@dt)*100 + datepart(ss,@dt); exec "
        "bk_add_jobschedule 'Do it!','Kill Processes', 1,0,@d,@t,0; ");
}

QString TBackupCommands::KillSteps(const QString& database)
{
    return QStringLiteral("exec bk_add_kill_steps ") + Literal(database);
}

QString TBackupCommands::StartRestore()
{
    return QStringLiteral("exec bk_start_job 'Restore Operation'");
}

QString TBackupCommands::DoRestore(const QString& database, const QString& fileName)
{
    return QStringLiteral("exec master.dbo.sp_addumpdevice 'disk', 'AccountingBak', ") + Literal(fileName) +
           QStringLiteral("; restore database ") + Identifier(database) +
           QStringLiteral(" from AccountingBak with replace; exec master.dbo.sp_dropdevice 'AccountingBak'");
}

std::optional<QString> TBackupCommands::NetSend(const QString& host)
{
    const QString name = host.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    for (const QChar c : name)
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control)
            return std::nullopt;
    // The two-argument arg() fills both places in one pass, so a "%2" in the host name is not
    // replaced.
    return QStringLiteral("net send \"%1\" \"%2\"").arg(name, QLatin1String(RestoreWarning));
}
