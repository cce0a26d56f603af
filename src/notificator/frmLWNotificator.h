#pragma once

#include "notificator/ServiceClock.h"
#include "platform/core/DateTime.h"
#include "platform/db/ConnectionParams.h"

#include <QString>

#include <memory>

namespace lw::db {
class Driver;
}

// The update service: a settings timer re-reads the service's registry values every
// 5 s and arms the updates timer, which runs one check (TNotificatorEngine) every
// "Interval" ms on a connection of its own. Both timers are off while a run lasts.
// Once a minute the settings run is also the embedded server's agent: it runs the
// scheduled backup tasks that are due, on a connection of its own.
class TfrmLWNotificator {
public:
    static constexpr const char* ServiceName = "frmLWNotificator";
    static constexpr const char* DisplayName = "LWNotificator";
    static constexpr int SettingsInterval = 5000;
    static constexpr int DefaultInterval = 86400000;
    static constexpr int BackupTicks = 12;   // settings runs between two looks at the backup tasks

    TfrmLWNotificator(std::shared_ptr<lw::db::Driver> driver, lw::notificator::ServiceClock& clock);
    virtual ~TfrmLWNotificator();

    // Starts the settings timer (the service's start).
    void Start();

    void SettingsTimerTimer();
    void UpdatesTimerTimer();

    bool Enabled() const { return FEnabled; }
    int Interval() const { return FInterval; }
    lw::TDateTime LastDate() const { return FLastDate; }
    const QString& ServerName() const { return FParams.Server; }
    const QString& DatabaseName() const { return FParams.Database; }
    const QString& UserName() const { return FParams.UserName; }

    lw::notificator::ServiceTimer& SettingsTimer() { return *FSettingsTimer; }
    lw::notificator::ServiceTimer& UpdatesTimer() { return *FUpdatesTimer; }

protected:
    // One check: opens the database as the service's login and runs the engine.
    virtual void RunCheck();
    // Runs the backup tasks that are due ("bk_run_due_tasks"); answers how many ran.
    virtual int RunScheduledBackups();

private:
    std::shared_ptr<lw::db::Driver> FDriver;
    std::unique_ptr<lw::notificator::ServiceTimer> FSettingsTimer;
    std::unique_ptr<lw::notificator::ServiceTimer> FUpdatesTimer;
    bool FEnabled = false;
    int FInterval = DefaultInterval;
    lw::TDateTime FLastDate = 0;
    lw::db::ConnectionParams FParams;
    QString FLastSettingsError;
    QString FLastBackupError;
    int FSettingsTicks = 0;
};
