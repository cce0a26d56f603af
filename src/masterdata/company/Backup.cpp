/*
 * Backs up and restores the connected database by calling bk_ procedures through the gateway, with
 * the user's file choice and consent first. A restore takes one of two paths: embedded and
 * PostgreSQL databases are restored during the call, while for other backends a chain of server
 * jobs is set up to do it later. ChooseFile leaves the path in FFileName, which the later steps
 * read, so it must have succeeded before them. A true answer from DoRestore means the restore is
 * done or scheduled and the user has been told that the program will close.
 */
#include "masterdata/company/Backup.h"

#include "controls/manager/IManage.h"
#include "engine/operations/AEDataProvider.h"
#include "platform/core/Exception.h"
#include "platform/db/BackupCommands.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/pg/PgAddress.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QSysInfo>

namespace {

const QString BackupTitle = QStringLiteral("Bakup operation");
const QString RestoreTitle = QStringLiteral("Restore operation");
// Used both to create the restore jobs and to look for existing ones. The two must agree, or a
// restore already scheduled would not be noticed.
const QString Uncategorized = QStringLiteral("[Uncategorized (Local)]");

bool Ask(const QString& text, QWidget* owner)
{
    // Only Yes counts as consent; closing the box in another way is a refusal.
    return lw::ui::MessageBox::Show(QString(), text, mtConfirmation, lw::mbYes | lw::mbNo, std::nullopt, owner) == mrYes;
}

void Tell(const QString& title, const QString& text, MsgDlgType icon, QWidget* owner)
{
    lw::ui::MessageBox::Show(title, text, icon, lw::mbOK, std::nullopt, owner);
}

// The first column of every row of a procedure's result.
QStringList Column(TAEDataProvider& gateway, const QString& proc, const QString& params, const QVector<Variant>& values,
                   const QString& field)
{
    lw::db::RecordSetPtr rows;
    Variant result;
    gateway.OpenProc(rows, proc, params, values, result);
    QStringList found;
    // A procedure that yields no record set gives an empty list, the same as one with no rows.
    if (!rows)
        return found;
    for (rows->First(); !rows->Eof(); rows->Next())
        found << rows->FieldByName(field).AsString();
    return found;
}

}  // namespace

namespace {

// Asking for the backend can raise a database error. The errors are then cleared and the
// enumeration's zero value answered, so the callers still get a kind to decide by; other
// exceptions pass through.
lw::db::BackendKind KindOf(lw::db::Connection& connection)
{
    try {
        return connection.Backend();
    } catch (const lw::db::DatabaseError&) {
        connection.ClearErrors();
        return lw::db::BackendKind{};
    }
}

}  // namespace

// Decides the path in DoRestore and also makes ServerIsLocal true. A backend added here must
// therefore be able to restore through a single bk_restore call.
bool RestoresAtOnce(lw::db::Connection& connection)
{
    const lw::db::BackendKind kind = KindOf(connection);
    return kind == lw::db::BackendKind::Embedded || kind == lw::db::BackendKind::PostgreSql;
}

bool IsSharedServer(lw::db::Connection& connection)
{
    return KindOf(connection) == lw::db::BackendKind::PostgreSql;
}

// Asks where the server runs, unlike TBackup::ServerIsLocal, which is about where the backup file
// may be and is true for a PostgreSQL server on another machine.
bool ServerIsThisMachine(lw::db::Connection& connection, const QString& serverName)
{
    switch (KindOf(connection)) {
    case lw::db::BackendKind::Embedded:
        return true;
    case lw::db::BackendKind::PostgreSql:
        if (const auto address = lw::db::pg::PgAddress::Parse(serverName)) {
            const QString host = address->Host;
            // A host beginning with a slash is the directory of a Unix socket, which reaches only
            // this machine. Beyond that, the loopback names and this machine's host name match;
            // its own network address does not.
            return host.startsWith(QLatin1Char('/')) || host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
                   host == QLatin1String("::1") || host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
        }
        // A name that cannot be parsed counts as another machine.
        return false;
    }
    return serverName.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

// The owner becomes the parent of the dialogs and message boxes, so it has to outlive this
// object's operations.
TBackup::TBackup(QWidget* owner) : FOwner(owner) {}

TAEDataProvider& TBackup::Gateway() const
{
    TAEDataProvider* gateway = Manage() ? Manage()->Gateway() : nullptr;
    // Raised here so that the callers can use the reference without a test of their own.
    if (!gateway)
        throw lw::Exception(QStringLiteral("Not connected to a database."));
    return *gateway;
}

QString TBackup::DatabaseName() const
{
    // Needs a manager to be present, which is not tested here. In the backup and restore paths
    // ChooseFile has already gone through Gateway(), which raises without one.
    return Manage()->DatabaseName();
}

bool TBackup::ServerIsLocal() const
{
    // The embedded server is a folder of this machine; a PostgreSQL backup is written by
    // this machine's pg_dump, wherever the server is.
    if (RestoresAtOnce(Gateway().Connection()))
        return true;
    return Manage()->ServerName().compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

// Repeats the dialog until the file is acceptable or the user gives up. After a cancel FFileName
// may still hold a path refused in an earlier round, so callers must go by the answer and not by
// the field.
bool TBackup::ChooseFile(bool forBackup)
{
    for (;;) {
        QFileDialog dialog(FOwner, forBackup ? QStringLiteral("Save Backup As") : QStringLiteral("Open Backup"), QString(),
                           QStringLiteral("Backup files (*.bak);;All files (*)"));
        dialog.setObjectName(forBackup ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (forBackup) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setOption(QFileDialog::DontConfirmOverwrite);   // asked below, as the operation's own question
            dialog.setFileMode(QFileDialog::AnyFile);
            // The time down to the second keeps proposed names apart: at 14:07:09 the name ends in
            // "_140709.bak".
            dialog.selectFile(QStringLiteral("Ledgerwick_") + QDateTime::currentDateTime().toString(QStringLiteral("MMddyyyy_HHmmss")) +
                              QStringLiteral(".bak"));
        } else {
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        // A server on another machine cannot use this machine's local paths, so the dialog starts
        // at this machine's network name.
        if (!ServerIsLocal())
            dialog.setDirectory(QStringLiteral("\\\\") + QSysInfo::machineHostName());
        if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        FFileName = dialog.selectedFiles().first();
        if (forBackup && !FFileName.contains(QLatin1Char('.')))
            FFileName += QStringLiteral(".bak");
        // For a remote server the path must begin with two backslashes. Only the form is tested,
        // not whether the server can reach the share.
        if (ServerIsLocal() || FFileName.startsWith(QLatin1String("\\\\")))
            return true;
        Tell(forBackup ? BackupTitle : RestoreTitle, QStringLiteral("The file must be on a network drive. Try again."), mtError, FOwner);
    }
}

void TBackup::DoBackup()
{
    if (!ChooseFile(true))
        return;
    if (!Ask(QStringLiteral("The DB Backup will be started now. Do you want to proceed?"), FOwner))
        return;
    // Asked after the general consent and only when the file exists; a refusal ends the operation
    // without going back to the file dialog.
    if (QFileInfo::exists(FFileName) && !Ask(QStringLiteral("The file is already exists. Do you want to proceed?"), FOwner))
        return;
    Variant result;
    Gateway().ExecProc(QStringLiteral("bk_do_backup"), QStringLiteral("targetName;db_name"), {FFileName, DatabaseName()}, result);
    // Only an explicit 0 is success; a missing result is reported as a failure. An exception from
    // the procedure is not caught here and goes on to the caller.
    if (!result.IsEmptyOrNull() && result.ToInt() == 0)
        Tell(BackupTitle, QStringLiteral("The backup operation has been completed successfully."), mtInformation, FOwner);
    else
        Tell(BackupTitle, QStringLiteral("Bakup operation failed."), mtError, FOwner);
}

bool TBackup::DoRestore()
{
    if (!ChooseFile(false))
        return false;
    if (!Ask(QStringLiteral("The DB Restore will be started now. The DB must be free from connections. Do you want to proceed?"), FOwner))
        return false;
    TAEDataProvider& gateway = Gateway();
    const QStringList jobs = Column(gateway, QStringLiteral("bk_get_scheduled_tasks"), QStringLiteral("category_name"), {Uncategorized},
                                    QStringLiteral("NAME"));
    // A single one of the three jobs is enough to refuse, since ScheduleServerRestore creates jobs
    // under these same names.
    for (const char* job : {"Restore Alarm", "Restore Operation", "Kill Processes"})
        if (jobs.contains(QLatin1String(job))) {
            Tell(BackupTitle, QStringLiteral("The restore is already scheduled."), mtError, FOwner);
            return false;
        }
    // Both paths list the connections but read different columns: here the text that names the
    // programs to the user, below the host names to which warnings are sent.
    if (RestoresAtOnce(gateway.Connection()))
        return RestoreNow(Column(gateway, QStringLiteral("bk_get_connections"), QStringLiteral("db_name;type"),
                                         {DatabaseName(), 1}, QStringLiteral("connection")));
    return ScheduleServerRestore(
        Column(gateway, QStringLiteral("bk_get_connections"), QStringLiteral("db_name;type"), {DatabaseName(), 1}, QStringLiteral("hostname")));
}

bool TBackup::RestoreNow(const QStringList& connections)
{
    // No message can reach the other programs: they must be closed first.
    if (!connections.isEmpty()) {
        Tell(RestoreTitle, QStringLiteral("Other programs use the database: %1. Close them and try again.").arg(connections.join(QStringLiteral(", "))),
             mtError, FOwner);
        return false;
    }
    try {
        Variant result;
        Gateway().ExecProc(QStringLiteral("bk_restore"), QStringLiteral("file_name;db_name"), {FFileName, DatabaseName()}, result);
    } catch (const lw::EAbort&) {
        // An abort is passed on without a message. This handler stands first so that the wider one
        // below cannot report it as a failed restore.
        throw;
    } catch (const lw::Exception& e) {
        Tell(RestoreTitle, e.Message(), mtError, FOwner);
        return false;
    }
    Tell(RestoreTitle, QStringLiteral("The database has been restored. The program will close now."), mtInformation, FOwner);
    return true;
}

// Builds three jobs: one warns the users and schedules the restore, one clears the connections and
// starts the restore, one does it. Nothing has been restored yet when this returns true.
bool TBackup::ScheduleServerRestore(const QStringList& hosts)
{
    TAEDataProvider& gateway = Gateway();
    const QString database = DatabaseName();
    Variant result;
    // The jobs come before their steps because the steps refer to them by name.
    for (const char* job : {"Restore Alarm", "Kill Processes", "Restore Operation"})
        gateway.ExecProc(QStringLiteral("bk_add_job"),
                         QStringLiteral("job_name;category_name;description;enabled;notify_level_email;notify_level_page;"
                                        "notify_level_netsend;notify_level_eventlog;delete_level"),
                         {QString::fromLatin1(job), Uncategorized, QString(), 1, 0, 0, 0, 0, 3}, result);
    // The last argument is 3 for a step that has another after it in its job and 1 for the job's
    // last step; a step added or moved must keep to this.
    const auto step = [&](const QString& job, const QString& name, const QString& command, const QString& db,
                          const QString& subsystem, int onSuccess) {
        gateway.ExecProc(QStringLiteral("bk_add_jobstep"),
                         QStringLiteral("job_name;step_name;command;database_name;subsystem;on_success_action"),
                         {job, name, command, db, subsystem, onSuccess}, result);
    };
    // A host for which NetSend gives no command gets no step. The warnings are added before
    // "Schedule Restore" so that they come first in the job.
    for (const QString& host : hosts)
        if (const auto command = TBackupCommands::NetSend(host))
            step(QStringLiteral("Restore Alarm"), QStringLiteral("net send ") + host.trimmed(), *command, database,
                 QStringLiteral("CmdExec"), 3);
    step(QStringLiteral("Restore Alarm"), QStringLiteral("Schedule Restore"), TBackupCommands::ScheduleRestore(), database,
         QStringLiteral("TSQL"), 1);
    step(QStringLiteral("Kill Processes"), QStringLiteral("Kill steps"), TBackupCommands::KillSteps(database), database,
         QStringLiteral("TSQL"), 3);
    step(QStringLiteral("Kill Processes"), QStringLiteral("Start Restore"), TBackupCommands::StartRestore(), database,
         QStringLiteral("TSQL"), 1);
    // Runs in master, because a step connected to the database being restored would itself keep it
    // in use.
    step(QStringLiteral("Restore Operation"), QStringLiteral("Do Restore"), TBackupCommands::DoRestore(database, FFileName),
         QStringLiteral("master"), QStringLiteral("TSQL"), 1);
    // Comes last, when all jobs and steps exist. Only the first job of the chain is started here.
    gateway.ExecProc(QStringLiteral("bk_start_job"), QStringLiteral("job_name"), {QStringLiteral("Restore Alarm")}, result);
    Tell(RestoreTitle, QStringLiteral("Restore operation will start in 5 minutes. The program will close now."), mtInformation, FOwner);
    return true;
}
