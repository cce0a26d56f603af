/*
 * Runs the update service from two timers: the settings run re-reads the registry, decides whether
 * checks are enabled and starts or stops the updates timer, whose own run performs one check. The
 * two runs share FEnabled, FInterval and FParams, which the settings run alone writes, so a check
 * logs in with what the last settings run read. Checks and backups each open a connection for one
 * run and drop it afterwards. Their failures go to the service log, and the timers carry on.
 */
#include "notificator/frmLWNotificator.h"

#include "notificator/NotificatorEngine.h"
#include "notificator/ServiceLog.h"
#include "platform/core/Exception.h"
#include "platform/db/Connection.h"
#include "platform/db/StoredProc.h"
#include "platform/registry/Registry.h"

using lw::notificator::Log;
using lw::notificator::LogLevel;

TfrmLWNotificator::TfrmLWNotificator(std::shared_ptr<lw::db::Driver> driver, lw::notificator::ServiceClock& clock)
    : FDriver(std::move(driver)), FSettingsTimer(clock.CreateTimer()), FUpdatesTimer(clock.CreateTimer())
{
    // Only the settings timer gets its interval here; the updates timer gets one from the first
    // settings run that reads an interval above 0.
    FSettingsTimer->SetInterval(SettingsInterval);
    FSettingsTimer->OnTimer = [this] { SettingsTimerTimer(); };
    FUpdatesTimer->OnTimer = [this] { UpdatesTimerTimer(); };
}

TfrmLWNotificator::~TfrmLWNotificator() = default;

void TfrmLWNotificator::Start()
{
    FSettingsTimer->Start();
}

void TfrmLWNotificator::SettingsTimerTimer()
{
    // Stays false until the whole read succeeds, so a failure halfway disables the checks, even
    // though fields read before it already hold their new values.
    bool enabled = false;
    try {
        lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
        const QString key = QString::fromLatin1(lw::notificator::NotificatorKey);
        machine.OpenKey(key, true);
        // A missing value is created with its default and an existing one is left alone: a fresh
        // key ends up enabled, with an interval of 86400000 ms (24 hours) and the current time as
        // last date.
        if (!machine.ValueExists(QStringLiteral("Enabled")))
            machine.WriteBool(QStringLiteral("Enabled"), true);
        if (!machine.ValueExists(QStringLiteral("Interval")))
            machine.WriteInteger(QStringLiteral("Interval"), DefaultInterval);
        if (!machine.ValueExists(QStringLiteral("Last Date")))
            machine.WriteDateTime(QStringLiteral("Last Date"), lw::Now());
        enabled = machine.ReadBool(QStringLiteral("Enabled"), true);
        FInterval = machine.ReadInteger(QStringLiteral("Interval"), DefaultInterval);
        FLastDate = machine.ReadDateTime(QStringLiteral("Last Date"), 0);
        FParams.UserName = machine.ReadString(QStringLiteral("User Name"), QString());
        FParams.Password = lw::notificator::ReadProtected(key, QStringLiteral("psw")).value_or(QString());
        // The same Registry object moves on to a second key here, so every value of the service's
        // own key has to be read above this line.
        machine.OpenKey(QString::fromLatin1(lw::notificator::MachineKey), true);
        FParams.Server = machine.ReadString(QStringLiteral("SQL Server Machine Name"), QString());
        FParams.Database = machine.ReadString(QStringLiteral("Database Name"), QString());
        // An empty database name does not disable the checks; an empty login, password or server
        // does.
        if (FParams.UserName.isEmpty() || FParams.Password.isEmpty() || FParams.Server.isEmpty())
            enabled = false;
        // Forgetting the error after a good read lets the same message be logged again if the
        // failure returns later.
        FLastSettingsError.clear();
    } catch (const lw::Exception& e) {
        enabled = false;
        if (e.Message() != FLastSettingsError)   // once, not every 5 s
            Log(LogLevel::Error, QStringLiteral("The service's settings cannot be read: %1").arg(e.Message()));
        FLastSettingsError = e.Message();
    }
    FEnabled = enabled;
    // Scheduled backups run whether or not updates are enabled; only the server
    // administrator's login may run them (the procedure refuses any other), so the
    // service does not ask with another.
    const bool canBackUp = !FParams.Server.isEmpty() && !FParams.Password.isEmpty() &&
                           FParams.UserName.trimmed().compare(QLatin1String("sa"), Qt::CaseInsensitive) == 0;
    // The counter is tested before it grows, so the first settings run looks at the backups at
    // once and the next look is at run 12, about 60 s later at 5000 ms a run. It also advances
    // while canBackUp is false.
    if (FSettingsTicks++ % BackupTicks == 0 && canBackUp) {
        try {
            const int run = RunScheduledBackups();
            if (run > 0)
                Log(LogLevel::Info, QStringLiteral("Scheduled backups: %1 task(s) run").arg(run));
            FLastBackupError.clear();
        } catch (const std::exception& e) {
            const auto* own = dynamic_cast<const lw::Exception*>(&e);
            const QString message = own ? own->Message() : QString::fromLocal8Bit(e.what());
            if (message != FLastBackupError)   // once, not every minute
                Log(LogLevel::Error, QStringLiteral("Scheduled backups failed: %1").arg(message));
            FLastBackupError = message;
        }
    }
    // Setting the interval or starting restarts the countdown, so only on a change;
    // an interval of 0 or below leaves the timer off.
    const bool run = FEnabled && FInterval > 0;
    // For example, changing the registry value from 86400000 to 3600000 reaches the timer at the
    // next settings run; with an unchanged value neither call below is made and the countdown goes
    // on.
    if (FInterval > 0 && FUpdatesTimer->Interval() != FInterval)
        FUpdatesTimer->SetInterval(FInterval);
    if (run && !FUpdatesTimer->IsActive())
        FUpdatesTimer->Start();
    else if (!run && FUpdatesTimer->IsActive())
        FUpdatesTimer->Stop();
}

void TfrmLWNotificator::UpdatesTimerTimer()
{
    if (!FEnabled)
        return;
    // Both timers rest while the check runs, so no settings run replaces FParams under it. All
    // exceptions are caught below, because one that escaped would skip the restart and leave the
    // service idle.
    FSettingsTimer->Stop();
    FUpdatesTimer->Stop();
    try {
        RunCheck();
    } catch (const std::exception& e) {
        const auto* own = dynamic_cast<const lw::Exception*>(&e);
        Log(LogLevel::Error, QStringLiteral("Update check failed: %1").arg(own ? own->Message() : QString::fromLocal8Bit(e.what())));
    } catch (...) {
        Log(LogLevel::Error, QStringLiteral("Update check failed"));
    }
    FSettingsTimer->Start();
    // The countdown begins again after the check: with a 24-hour interval, a check of 10 minutes
    // puts the next one 24 hours and 10 minutes after the start of this one.
    if (FEnabled && FInterval > 0)
        FUpdatesTimer->Start();
}

void TfrmLWNotificator::RunCheck()
{
    lw::db::Connection connection(FDriver);
    connection.Open(FParams);
    // The engine works on the connection by reference, so it is declared after it and destroyed
    // before it.
    TNotificatorEngine engine(connection);
    engine.RunCheck();
}

namespace {
// Writes what the backup tasks report to the service log.
class BackupLog : public lw::db::ConnectionListener {
public:
    void InfoMessage(const lw::db::ErrorInfo& info) override { Log(LogLevel::Info, info.Description); }
};
}  // namespace

int TfrmLWNotificator::RunScheduledBackups()
{
    // Declared before the connection so that it outlives it: if a call below throws,
    // RemoveListener is skipped and the connection is destroyed while its listener still exists.
    BackupLog log;
    lw::db::Connection connection(FDriver);
    connection.AddListener(&log);
    connection.Open(FParams);
    lw::db::StoredProc proc(connection);
    proc.SetProcedureName(QStringLiteral("bk_run_due_tasks"));
    proc.Refresh();
    proc.ExecProc();
    const Variant run = proc.ReturnValue();
    connection.RemoveListener(&log);
    // No return value counts as no task run, and the caller then logs nothing.
    return run.IsEmptyOrNull() ? 0 : run.ToInt();
}
