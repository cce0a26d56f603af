// Scheduled backup tasks and the list of connections ("bk_" procedures); the copies
// themselves are the back end's (schema/embedded/ for the embedded server). Only the
// server administrator ("sa") may use them.
#include "schema/admin/Backup.h"
#include "codes/LedgerCodes.h"
#include "schema/tables/SchemaHelpers.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/core/DateTime.h"
#include "platform/db/BackupCommands.h"
#include "platform/db/Command.h"
#include "platform/db/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace lw::schema {

using db::FieldDef;
using db::ResultTable;

// Callers carry on straight after this call, with no result to test, so they rely on Raise leaving
// the procedure. The name matches in any case and with blanks around it, so " SA " passes.
void RequireServerAdministrator(ProcContext& ctx)
{
    if (ctx.LoginName().trimmed().compare(QLatin1String("sa"), Qt::CaseInsensitive) != 0)
        ctx.Raise(QStringLiteral("Only the server administrator (sa) may run %1.").arg(ctx.ProcName()));
}

namespace {

// Takes the digits apart by division: 20240315 gives 2024, then 202403 % 100 = 3, then 15. The
// value 0, which stands for a missing date, gives an invalid QDate that NextBackupRun tests for.
QDate DateOf(int yyyymmdd) { return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100); }
// A number loses its leading zero without harm: 93005 gives 9, then 930 % 100 = 30, then 5, so
// 09:30:05. Unlike the date, 0 is valid here and means midnight.
QTime TimeOf(int hhmmss) { return QTime(hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100); }

// Starts an empty result with text columns of size 20; a caller with longer values widens its
// column afterwards.
ResultTable Table(const QStringList& names)
{
    ResultTable table;
    for (const QString& name : names)
        table.Fields.append(FieldDef{name, FieldType::String, 20});
    return table;
}

}  // namespace

// The five columns must stand in the order of TBackupSchedule's fields, because the result is
// filled by position. Null reads as 0, so a row without a start date has no next run.
TBackupSchedule ScheduleOf(const QVector<Variant>& row, int first)
{
    auto value = [&](int i) { return row[first + i].IsEmptyOrNull() ? 0 : row[first + i].ToInt(); };
    return {value(0), value(1), value(2), value(3), value(4)};
}

// Null also takes a task out of the agent's round, since RunDueBackupTasks selects rows whose
// NEXT_RUN is not null.
Variant NextRunValue(const TBackupSchedule& schedule, const QDateTime& after)
{
    const auto next = NextBackupRun(schedule, after);
    return next ? Variant::FromDate(DateTimeToSerial(*next)) : Variant::Null();
}

// Works from the start date and `after` alone, not from the last run, so runs that were missed are
// skipped and the rhythm stays tied to the start. Dates and times are local. A run exactly at
// `after` does not count, which lets a task that has just run move on.
std::optional<QDateTime> NextBackupRun(const TBackupSchedule& s, const QDateTime& after)
{
    const QDate start = DateOf(s.StartDate);
    const QTime time = TimeOf(s.StartTime);
    if (!start.isValid() || !time.isValid())
        return std::nullopt;
    const auto at = [&](const QDate& d) { return QDateTime(d, time); };
    switch (s.FreqType) {
    case codes::BackupDaily: {
        // An interval of 0 or less counts as 1; it would otherwise divide by zero below or keep
        // the loop from advancing.
        const int every = qMax(1, s.FreqInterval);
        QDate d = start;
        // Jumps to the last run day on or before the date of `after` instead of stepping there
        // from the start. With start January 1, every 3 days at 22:00 and `after` January 9 10:00,
        // 8 / 3 * 3 = 6 gives January 7; that has passed, so the loop below moves to January 10.
        if (at(d) <= after)
            d = start.addDays(start.daysTo(after.date()) / every * every);
        while (at(d) <= after)
            d = d.addDays(every);
        return at(d);
    }
    case codes::BackupWeekly: {
        // Keeps the seven day bits. With none set no day could match, so there is no next run.
        const int bits = s.FreqInterval & 0x7F;
        if (bits == 0)
            return std::nullopt;
        const int every = qMax(1, s.RecurrenceFactor);
        // Weeks are counted from the Sunday on or before the start. Qt numbers Monday 1 to Sunday
        // 7, so % 7 turns Sunday into 0 and leaves the other days as they are; the same value
        // picks the day's bit below.
        const QDate firstSunday = start.addDays(-(start.dayOfWeek() % 7));
        QDate d = qMax(start, after.date());
        // Looks day by day through a whole cycle of `every` weeks and one week more, so a schedule
        // whose day has just passed in this cycle still finds that day in the next one.
        for (int i = 0; i <= 7 * every + 7; ++i, d = d.addDays(1)) {
            // For a start on Wednesday January 3, 2024, the first Sunday is December 31. With
            // every 2 weeks on Friday (32) at 22:00 and `after` January 5 23:00, January 5 is in
            // week 0 but past, January 12 is in week 12 / 7 = 1 and skipped, and January 19 is in
            // week 2 and is the answer.
            const bool inWeek = firstSunday.daysTo(d) / 7 % every == 0;
            if (inWeek && (bits & (1 << (d.dayOfWeek() % 7))) && at(d) > after)
                return at(d);
        }
        return std::nullopt;
    }
    case codes::BackupMonthly: {
        if (s.FreqInterval < 1 || s.FreqInterval > 31)
            return std::nullopt;
        // Months are stepped from their first day, so adding a month cannot be shortened by a
        // month with fewer days; the day of the run is worked out anew for each month.
        QDate month(start.year(), start.month(), 1);
        const QDate from(after.date().year(), after.date().month(), 1);
        // An old start is brought forward to the month before `after`, so the three months tried
        // below reach the month after it, whose run is certainly later.
        if (month < from)
            month = from.addMonths(-1);
        for (int i = 0; i < 3; ++i, month = month.addMonths(1)) {
            // A day the month lacks becomes its last day. For day 31 at 22:00 and `after` January
            // 31, 2024 23:00, December 31 and January 31 have passed and the answer is February
            // 29.
            const QDate d(month.year(), month.month(), qMin(s.FreqInterval, month.daysInMonth()));
            // The start is tested as well, because its own month may hold an earlier run day: a
            // start on January 20 with day 15 first runs on February 15.
            if (d >= start && at(d) > after)
                return at(d);
        }
        return std::nullopt;
    }
    // An unknown frequency is not an error; the task simply has no next run.
    default: return std::nullopt;
    }
}

// NEXT_RUN is Null for a task with no run to come. LAST_RUN and LAST_OUTCOME stay Null until the
// agent's first round with the task. The schedule is kept as the agent's integers, which
// ScheduleOf reads back.
void CreateBackupTables(db::Connection& connection)
{
    db::Command command(connection);
    // A scheduled backup task: what the server agent keeps of a job, its step and schedule.
    command.SetCommandText(QStringLiteral(
        "CREATE TABLE AE_BK_TASKS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(128) NOT NULL UNIQUE,"
        " CATEGORY VARCHAR(128) NOT NULL, COMMAND VARCHAR(4000) NOT NULL, DATABASE_NAME VARCHAR(128) NOT NULL,"
        " FREQ_TYPE INT NOT NULL, FREQ_INTERVAL INT NOT NULL, ACTIVE_START_DATE INT NOT NULL, ACTIVE_START_TIME INT NOT NULL,"
        " FREQ_RECURRENCE_FACTOR INT NOT NULL, NEXT_RUN DATETIME NULL, LAST_RUN DATETIME NULL, LAST_OUTCOME INT NULL)"));
    command.Execute();
}

namespace {
// The other open connections to a database: hostname, program and process.
void BkGetConnections(ProcContext& ctx)
{
    RequireServerAdministrator(ctx);
    ResultTable table = Table({QStringLiteral("hostname"), QStringLiteral("program_name"), QStringLiteral("connection")});
    // A Null db_name is handed on as an empty text, so Others decides which connections that
    // covers.
    for (const db::ConnectionInfo& e : ctx.Connections().Others(ctx.IsNull("db_name") ? QString() : ctx.Param("db_name").ToString()))
        table.Rows.append({e.Host, e.Program, e.Text()});
    ctx.AddResultSet(std::move(table));
}

// The tasks of a category: JOB_ID, NAME, NEXT_RUN_DATE (yyyymmdd), NEXT_RUN_TIME (hhmmss); empty texts without a next run.
void BkGetScheduledTasks(ProcContext& ctx)
{
    RequireServerAdministrator(ctx);
    // A Null category equals nothing in SQL, so it lists no tasks rather than all of them.
    const ResultTable rows = ctx.Query(
        QStringLiteral("SELECT ID, NAME, NEXT_RUN FROM AE_BK_TASKS WHERE CATEGORY = ? COLLATE NOCASE ORDER BY NAME, ID"),
        {ctx.Param("category_name")});
    ResultTable table = Table({QStringLiteral("JOB_ID"), QStringLiteral("NAME"), QStringLiteral("NEXT_RUN_DATE"),
                               QStringLiteral("NEXT_RUN_TIME")});
    // NAME holds up to 128 characters in AE_BK_TASKS, more than the 20 Table gives a column.
    table.Fields[1].Size = 128;
    for (const auto& row : rows.Rows) {
        QString date, time;
        if (!row[2].IsEmptyOrNull()) {
            // The stored serial number is split into two texts that keep their leading zeros:
            // 09:30:05 on March 15, 2024 becomes "20240315" and "093005".
            const QDateTime next = SerialToDateTime(row[2].ToDate());
            date = next.date().toString(QStringLiteral("yyyyMMdd"));
            time = next.time().toString(QStringLiteral("HHmmss"));
        }
        table.Rows.append({row[0].ToString(), row[1], date, time});
    }
    ctx.AddResultSet(std::move(table));
}

// Files a backup task under "Accounting Backup"; the command must be a scheduled backup
// of the connected database, and the name a new one.
void BkScheduleTask(ProcContext& ctx)
{
    RequireServerAdministrator(ctx);
    // Null and blank names are refused alike, and the trimmed name is the one stored.
    const QString name = ctx.IsNull("job_name") ? QString() : ctx.Param("job_name").ToString().trimmed();
    if (name.isEmpty())
        ctx.Raise(QStringLiteral("A backup task needs a name."));
    const QString command = ctx.IsNull("command") ? QString() : ctx.Param("command").ToString();
    // The command is parsed here so that a bad one is refused while the user is present; the agent
    // parses the stored text again at each run and takes the database and file from it.
    const auto parsed = TBackupCommands::ParseScheduledBackup(command);
    if (!parsed || !ctx.Connections().IsConnectedDatabase(parsed->Database))
        ctx.Raise(QStringLiteral("The task's command is not a backup of this database."));
    // Names are compared without regard to case because the info, step and delete procedures look
    // them up that way; "Weekly" and "weekly" side by side would both answer to one name.
    if (!ctx.Scalar(QStringLiteral("SELECT ID FROM AE_BK_TASKS WHERE NAME = ? COLLATE NOCASE"), {name}).IsNull())
        ctx.Raise(QStringLiteral("A task named '%1' already exists.").arg(name));
    // A Null start date becomes 0, which is no valid date: the task is stored, but with a Null
    // NEXT_RUN.
    const TBackupSchedule schedule{ctx.Param("freq_type").ToInt(), ctx.Param("freq_interval").ToInt(),
                                   ctx.IsNull("active_start_date") ? 0 : ctx.Param("active_start_date").ToInt(),
                                   ctx.Param("active_start_time").ToInt(), ctx.Param("freq_recurrence_factor").ToInt()};
    // One second is taken off the current time because NextBackupRun wants a strictly later run. A
    // task filed during the second 22:00:00 for 22:00 today thus gets today's run instead of
    // waiting for the next one.
    ctx.Execute(QStringLiteral("INSERT INTO AE_BK_TASKS (NAME, CATEGORY, COMMAND, DATABASE_NAME, FREQ_TYPE, FREQ_INTERVAL,"
                               " ACTIVE_START_DATE, ACTIVE_START_TIME, FREQ_RECURRENCE_FACTOR, NEXT_RUN)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {name, QString::fromLatin1(codes::BackupCategory), command, ctx.Param("database_name"), schedule.FreqType,
                 schedule.FreqInterval, schedule.StartDate, schedule.StartTime, schedule.RecurrenceFactor,
                 NextRunValue(schedule, QDateTime::currentDateTime().addSecs(-1))});
    ctx.SetReturnValue(0);
}

// Hands back the stored integers unchanged, under the parameter names of bk_schedule_task. An
// unknown name gives an empty result, not an error.
void BkGetTaskInfo(ProcContext& ctx)
{
    RequireServerAdministrator(ctx);
    ctx.Select(QStringLiteral("SELECT ACTIVE_START_DATE AS active_start_date, ACTIVE_START_TIME AS active_start_time,"
                              " FREQ_TYPE AS freq_type, FREQ_INTERVAL AS freq_interval,"
                              " FREQ_RECURRENCE_FACTOR AS freq_recurrence_factor FROM AE_BK_TASKS WHERE NAME = ? COLLATE NOCASE"),
               {ctx.Param("job_name")});
}

void BkGetStepInfo(ProcContext& ctx)
{
    RequireServerAdministrator(ctx);
    ctx.Select(QStringLiteral("SELECT COMMAND AS command FROM AE_BK_TASKS WHERE NAME = ? COLLATE NOCASE"), {ctx.Param("job_name")});
}

// Deleting a name that is not there removes nothing and still answers 0.
void BkDeleteTask(ProcContext& ctx)
{
    RequireServerAdministrator(ctx);
    ctx.Execute(QStringLiteral("DELETE FROM AE_BK_TASKS WHERE NAME = ? COLLATE NOCASE"), {ctx.Param("task_name")});
    ctx.SetReturnValue(0);
}
}  // namespace

// The tests run from the path to the folder to the file, and the first that fails gives the
// answer. The texts are fragments without a capital or full stop because AnswerBackupCall and
// RunDueBackupTasks set them into a sentence.
QString BackupTargetRefusal(const QString& target)
{
    const QFileInfo info(target);
    if (target.isEmpty() || !info.isAbsolute())
        return QStringLiteral("the file name is not a full path");
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return QStringLiteral("the folder %1 is missing or cannot be written").arg(info.absolutePath());
    // An existing regular file is accepted, since NameCopy replaces it; a folder of that name is
    // not.
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 is not a file").arg(target);
    return QString();
}

void SyncPath(const QString& path)
{
    // Opened for reading because a folder cannot be opened for writing, and fsync works on such a
    // descriptor too. A path that cannot be opened is passed over.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The order matters: the contents reach the disk before the name does, so a power cut cannot leave
// target naming a half-written copy.
QString NameCopy(const QString& part, const QString& target)
{
    SyncPath(part);
    const QFileInfo info(target);
    // rename puts the copy in place of an existing target in one step, so the old backup stays
    // whole until then. It works within one file system, so part must lie on the same one as
    // target. On failure part is left where it is, for the caller to deal with.
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        return QStringLiteral("the copy cannot be named %1").arg(target);
    // The new name is an entry of the folder, so the folder has to be flushed as well for it to
    // last.
    SyncPath(info.absolutePath());
    return QString();
}

// Walks down the key tree one level per query, carrying the id of the key found, then reads the
// four numbers below the last key. Everything goes through `column`, so it works on any database
// the caller can query, not just the connected one.
std::optional<Version> RecordedVersion(const ColumnReader& column)
{
    const auto roots = column(QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID IS NULL AND KEY_NAME = 'HKEY_SERVER'"), QString());
    // A failed query, a missing key and a duplicate all end the search, here and at each level
    // below, since none of them points to one certain key.
    if (!roots || roots->size() != 1)
        return std::nullopt;
    QString key = roots->first();
    for (const char* name : {"SOFTWARE", "Brindlecote, Inc.", "Ledgerwick", "Settings", "Version"}) {
        // The reader takes a single value for "?", which the key name needs, so the parent's id is
        // put into the text itself; toLongLong makes sure that it is a number.
        const auto next = column(QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID = %1 AND KEY_NAME = ? AND OWNER_LOGIN = ''")
                                     .arg(key.toLongLong()),
                                 QString::fromLatin1(name));
        if (!next || next->size() != 1)
            return std::nullopt;
        key = next->first();
    }
    Version version;
    // The two arrays run in parallel: parts[i] receives the value called names[i], so their order
    // must stay the same.
    int* parts[] = {&version.Major, &version.Minor, &version.Release, &version.Build};
    const char* names[] = {"Major", "Minor", "Release", "Build"};
    for (int i = 0; i < 4; ++i) {
        const auto value = column(QStringLiteral("SELECT DATA_VALUE FROM AE_RG_VALUES WHERE KEY_ID = %1 AND NAME = ?").arg(key.toLongLong()),
                                  QString::fromLatin1(names[i]));
        // A failed query gives no version, but a value that is absent or not a number counts as 0:
        // Major "7", Minor " 2 " and no Release or Build give 7.2.0.0.
        if (!value)
            return std::nullopt;
        *parts[i] = value->isEmpty() ? 0 : value->first().trimmed().toInt();
    }
    return version;
}

void RegisterBackupCopyProcedures(db::ProcCatalog& catalog, db::BackendKind backend, const BackupCopyProcedures& procedures)
{
    // Each entry is limited to the one back end, so that another can register its own routines
    // under the same procedure names.
    const db::BackendSet only = db::BackendBit(backend);
    catalog.Register(QStringLiteral("bk_do_backup"),
                     {InParam("@targetName", FieldType::String, Variant::Null()), InParam("@db_name", FieldType::String, Variant::Null())},
                     procedures.DoBackup, true).Backends = only;
    catalog.Register(QStringLiteral("bk_restore"),
                     {InParam("@file_name", FieldType::String, Variant::Null()), InParam("@db_name", FieldType::String, Variant::Null())},
                     procedures.Restore, true).Backends = only;
    catalog.Register(QStringLiteral("bk_run_due_tasks"), {}, procedures.RunDueTasks, true).Backends = only;
}

namespace {

// A static inside a function is created on first use, so the hook exists whatever order the
// program's globals are set up in. There is one for the whole process.
std::function<void(int)>& RestoreHook()
{
    static std::function<void(int)> hook;
    return hook;
}

}  // namespace

void SetRestoreStepHook(std::function<void(int)> hook)
{
    // An empty function removes the hook again; a test that sets one should do so, or later
    // restores will still call it.
    RestoreHook() = std::move(hook);
}

void RunRestoreStepHook(int step)
{
    // Without a hook a step costs just this test. An exception from the hook passes through to the
    // restore, which is how a test makes a chosen step fail.
    if (RestoreHook())
        RestoreHook()(step);
}

void AnswerBackupCall(ProcContext& ctx, bool ownDatabase, const std::function<QString(const QString& target)>& backUp)
{
    if (!ownDatabase) {
        ctx.Info(QStringLiteral("Only the connected database can be backed up."));
        ctx.SetReturnValue(1);
        return;
    }
    // A Null target becomes an empty text, so it is for backUp to choose a file or refuse.
    const QString why = backUp(ctx.Param("targetName").IsEmptyOrNull() ? QString() : ctx.Param("targetName").ToString());
    if (!why.isEmpty())
        ctx.Info(QStringLiteral("The backup failed: %1.").arg(why));
    // A failure is an answer of 1 with an information message, not a raised error, so the caller
    // must look at the return value.
    ctx.SetReturnValue(why.isEmpty() ? 0 : 1);
}

int RunDueBackupTasks(ProcContext& ctx, const BackupRoutine& backUp)
{
    // One moment serves the whole round: it picks the tasks, moves their next runs, stamps
    // LAST_RUN and goes into the file names, so these agree however long the copies take.
    const QDateTime now = QDateTime::currentDateTime();
    // A task is due once however many runs it missed. If a daily 22:00 task was due on January 5
    // and the round comes on January 8 at 09:00, it makes one backup and moves on to January 8
    // 22:00.
    const ResultTable due = ctx.Query(
        QStringLiteral("SELECT ID, NAME, COMMAND, FREQ_TYPE, FREQ_INTERVAL, ACTIVE_START_DATE, ACTIVE_START_TIME,"
                       " FREQ_RECURRENCE_FACTOR FROM AE_BK_TASKS WHERE NEXT_RUN IS NOT NULL AND NEXT_RUN <= ? ORDER BY NEXT_RUN, ID"),
        {Variant::FromDate(DateTimeToSerial(now))});
    int run = 0;
    for (const auto& row : due.Rows) {
        // Column 3 is FREQ_TYPE, after ID, NAME and COMMAND; a column added before it in the query
        // must shift this number.
        const TBackupSchedule schedule = ScheduleOf(row, 3);
        // The next run moves on first: a task that fails is not retried every minute.
        ctx.Execute(QStringLiteral("UPDATE AE_BK_TASKS SET NEXT_RUN = ?, LAST_RUN = ? WHERE ID = ?"),
                    {NextRunValue(schedule, now), Variant::FromDate(DateTimeToSerial(now)), row[0]});
        QString why;
        // A command that no longer parses counts as a failed run, and the round goes on with the
        // next task.
        if (const auto parsed = TBackupCommands::ParseScheduledBackup(row[2].ToString()); !parsed) {
            why = QStringLiteral("its command is not a backup of this database");
        } else {
            QString directory, fileName;
            TBackupCommands::SplitTarget(TBackupCommands::RunFileName(parsed->Target, now), directory, fileName);
            // backUp has to answer its failures as text. An exception would leave the loop, with
            // this task's outcome unwritten and the later tasks not run in this round.
            why = backUp(parsed->Database, QDir(directory).filePath(fileName));
        }
        // Written after the copy, so while one is running LAST_RUN is already new and LAST_OUTCOME
        // still tells of the run before.
        ctx.Execute(QStringLiteral("UPDATE AE_BK_TASKS SET LAST_OUTCOME = ? WHERE ID = ?"), {why.isEmpty() ? codes::BackupRunSucceeded : codes::BackupRunFailed, row[0]});
        ctx.Info(why.isEmpty() ? QStringLiteral("Backup task '%1' ran.").arg(row[1].ToString())
                               : QStringLiteral("Backup task '%1' failed: %2.").arg(row[1].ToString(), why));
        // Failed tasks are counted too.
        ++run;
    }
    return run;
}

void RegisterBackupProcedures(db::ProcCatalog& catalog)
{
    // The procedures that just read are registered as readers; those that change AE_BK_TASKS use
    // Register.
    catalog.RegisterReader(QStringLiteral("bk_get_connections"),
                           {InParam("@db_name", FieldType::String, Variant::Null()), InParam("@type", FieldType::Integer, 1)},
                           BkGetConnections);

    catalog.RegisterReader(QStringLiteral("bk_get_scheduled_tasks"), {InParam("@category_name", FieldType::String, Variant::Null())},
                           BkGetScheduledTasks);

    // The texts default to Null so that BkScheduleTask can refuse a missing one in its own words.
    // The numbers default to daily (4), every 1 day, at midnight.
    catalog.Register(QStringLiteral("bk_schedule_task"),
                     {InParam("@job_name", FieldType::String, Variant::Null()), InParam("@command", FieldType::String, Variant::Null()),
                      InParam("@database_name", FieldType::String, Variant::Null()), InParam("@freq_type", FieldType::Integer, 4),
                      InParam("@freq_interval", FieldType::Integer, 1), InParam("@active_start_date", FieldType::Integer, Variant::Null()),
                      InParam("@active_start_time", FieldType::Integer, 0), InParam("@freq_recurrence_factor", FieldType::Integer, 0)},
                     BkScheduleTask);

    catalog.RegisterReader(QStringLiteral("bk_get_task_info"), {InParam("@job_name", FieldType::String, Variant::Null())}, BkGetTaskInfo);

    catalog.RegisterReader(QStringLiteral("bk_get_step_info"), {InParam("@job_name", FieldType::String, Variant::Null())}, BkGetStepInfo);

    catalog.Register(QStringLiteral("bk_delete_task"), {InParam("@task_name", FieldType::String, Variant::Null())}, BkDeleteTask);
}


// Needs the employee, login and group tables as well as AE_BK_TASKS to exist already. The task is
// inserted directly, so the checks of BkScheduleTask do not apply to it.
void AddBackupDemoData(db::Connection& connection)
{
    // The server administrator: an administrator employee with its own login, the one
    // login the backup procedures serve.
    RunAll(connection,
           {"INSERT INTO V_EMPLOYEES (COMPANY_ID, NAME, LOGIN_NAME, FIRST_NAME, LAST_NAME, IS_ADMIN, STATUS)"
            " VALUES (1, 'Server Administrator', 'sa', 'Server', 'Administrator', 1, 1)",
            "INSERT INTO AE_SE_LOGINS (LOGIN_NAME, EMPLOYEE_ID) SELECT LOGIN_NAME, ID FROM V_EMPLOYEES WHERE LOGIN_NAME = 'sa'",
            "INSERT INTO AE_SE_EMPLOYEE_GROUPS (EMPLOYEE_ID, GROUP_ID) SELECT e.ID, g.ID FROM V_EMPLOYEES e, AE_SE_GROUPS g"
            " WHERE e.LOGIN_NAME = 'sa' AND g.NAME = 'Accounting Admins'"});
    // A weekly backup every Friday night into the user's home folder.
    const QString directory = QDir::homePath();
    // 32 is Friday's bit (1 << 5) and 220000 is 22:00. The year times 10000 plus 101 is January 1
    // of the current year, 20240101 in 2024, so the schedule has already begun and the next Friday
    // is found at once.
    const TBackupSchedule schedule{codes::BackupWeekly, 32, QDate::currentDate().year() * 10000 + 101, 220000, 1};
    db::Command command(connection);
    command.SetCommandText(QStringLiteral("INSERT INTO AE_BK_TASKS (NAME, CATEGORY, COMMAND, DATABASE_NAME, FREQ_TYPE, FREQ_INTERVAL,"
                                          " ACTIVE_START_DATE, ACTIVE_START_TIME, FREQ_RECURRENCE_FACTOR, NEXT_RUN)"
                                          " VALUES (:Name, :Category, :Command, :Database, :Type, :Interval, :Date, :Time, :Factor, :Next)"));
    // The values are bound by position, so they must follow the order of the placeholders in the
    // statement above.
    const QVector<Variant> values{QStringLiteral("Weekly backup"), QString::fromLatin1(codes::BackupCategory),
                                  TBackupCommands::ScheduledBackup(directory, QStringLiteral("Backup"), QStringLiteral("Ledgerwick")),
                                  QStringLiteral("Ledgerwick"), schedule.FreqType, schedule.FreqInterval, schedule.StartDate,
                                  schedule.StartTime, schedule.RecurrenceFactor,
                                  NextRunValue(schedule, QDateTime::currentDateTime())};
    for (int i = 0; i < values.size(); ++i)
        command.Params(i).Value = values[i];
    command.Execute();
}

}  // namespace lw::schema
