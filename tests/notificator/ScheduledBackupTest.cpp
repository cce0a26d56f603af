// The service as the embedded server's agent: a due backup task runs once and moves on.
#include "NotificatorFixture.h"

#include "notificator/NotificatorEngine.h"
#include "notificator/ServiceClock.h"
#include "notificator/frmLWNotificator.h"
#include "platform/core/DateTime.h"
#include "platform/db/BackupCommands.h"
#include "platform/registry/Registry.h"
#include "platform/registry/SecretStore.h"

#include <QDir>

namespace {

namespace n = lw::notificator;

// Timers that never fire: the test runs the settings tick by hand.
class StillClock : public n::ServiceClock {
    // This timer just remembers its interval and whether it is active. Nothing in it calls
    // OnTimer, so the service can arm and query its timers as usual while time stands still.
    class Timer : public n::ServiceTimer {
    public:
        void SetInterval(int ms) override { FInterval = ms; }
        int Interval() const override { return FInterval; }
        void Start() override { FActive = true; }
        void Stop() override { FActive = false; }
        bool IsActive() const override { return FActive; }

    private:
        int FInterval = 0;
        bool FActive = false;
    };

public:
    std::unique_ptr<n::ServiceTimer> CreateTimer() override { return std::make_unique<Timer>(); }
};

// SetUp leaves a database the service can log in to through the registry and the secret store. The
// test then makes a task due and ticks the service by hand, and Backups() counts the resulting
// files in the scratch folder.
class ScheduledBackupTest : public NotificatorTest {
protected:
    void SetUp() override
    {
        NotificatorTest::SetUp();
        // The call is qualified because the OpenDatabase of NotificatorTest hides this one. The
        // database is kept out of memory since the service finds it by the folder and name written
        // to the registry below.
        lw::test::DatabaseTest::OpenDatabase({.InMemory = false, .Login = QStringLiteral("sa")});
        lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
        machine.OpenKey(QString::fromLatin1(n::NotificatorKey), true);
        machine.WriteString(QStringLiteral("User Name"), QStringLiteral("sa"));
        machine.WriteBool(QStringLiteral("Enabled"), false);   // backups run without the update check
        lw::registry::SecretStore().Write(lw::registry::HKEY_LOCAL_MACHINE, QString::fromLatin1(n::NotificatorKey),
                                          QStringLiteral("psw"), QString::fromLatin1(lw::test::TestPassword));
        // The same object moves on to another key here, so the two writes that follow land under
        // MachineKey and not under NotificatorKey.
        machine.OpenKey(QString::fromLatin1(n::MachineKey), true);
        machine.WriteString(QStringLiteral("SQL Server Machine Name"), Db().Folder());
        machine.WriteString(QStringLiteral("Database Name"), Db().DatabaseName());
    }
    QStringList Backups() const { return QDir(Scratch()).entryList({QStringLiteral("Nightly*.bak")}, QDir::Files); }
};

TEST_F(ScheduledBackupTest, ADueTaskRunsOnceAndItsNextRunMovesOn)
{
    // The start date is ten days back, written as a yyyyMMdd number, so the schedule has already
    // begun when the test runs.
    Db().Call(QStringLiteral("bk_schedule_task"),
              {{"@job_name", "Nightly"},
               {"@command", TBackupCommands::ScheduledBackup(Scratch(), QStringLiteral("Nightly"), Db().DatabaseName())},
               {"@database_name", Db().DatabaseName()}, {"@freq_type", 4}, {"@freq_interval", 1},
               {"@active_start_date", QDate::currentDate().addDays(-10).toString(QStringLiteral("yyyyMMdd")).toInt()},
               {"@active_start_time", 0}, {"@freq_recurrence_factor", -1}});
    // A TDateTime counts in days, so 1.0 / 24 is one hour. Writing this over NEXT_RUN makes the
    // task overdue whatever the time of day.
    const lw::TDateTime due = lw::Now() - 1.0 / 24;
    Exec(QStringLiteral("UPDATE AE_BK_TASKS SET NEXT_RUN = :Due"), {Variant::FromDate(due)});

    StillClock clock;
    TfrmLWNotificator service(Db().Driver(), clock);
    service.SettingsTimerTimer();
    ASSERT_EQ(Backups().size(), 1) << Logged(n::LogLevel::Error).join(QLatin1Char('\n')).toStdString();
    const lw::TDateTime next = Scalar(QStringLiteral("SELECT NEXT_RUN FROM AE_BK_TASKS")).ToDate();
    EXPECT_GT(next, lw::Now());
    // The 0.01 day on top of one day is a margin of about 14 minutes.
    EXPECT_LT(next, lw::Now() + 1.01);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LAST_OUTCOME FROM AE_BK_TASKS")).ToInt(), 0);
    EXPECT_TRUE(Logged(n::LogLevel::Info).contains(QStringLiteral("Backup task 'Nightly' ran.")));

    // Later looks find nothing due: the task is not run again.
    for (int tick = 0; tick < TfrmLWNotificator::BackupTicks * 2; ++tick)
        service.SettingsTimerTimer();
    // A second run would show up as a second file matching the Nightly pattern.
    EXPECT_EQ(Backups().size(), 1);
}

}  // namespace
