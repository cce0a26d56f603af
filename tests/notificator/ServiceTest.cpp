/*
 * Runs the notificator service on a clock moved by hand and checks when its update check fires,
 * which registry settings arm or stop it and what it logs on failure. The settings timer ticks
 * every 5000 ms and rereads the registry, and it is this tick that arms the updates timer, so a
 * first check comes one tick plus one interval after Start. Most timing tests replace the check
 * with a counter, while one lets the real check run against an embedded database and a fake web
 * server. The remaining tests cover the command-line switches, the systemd unit that is written
 * and removed, and the real program's answer to SIGTERM.
 */
#include "NotificatorFixture.h"

#include "notificator/NotificatorEngine.h"
#include "notificator/ServiceClock.h"
#include "notificator/ServiceInstaller.h"
#include "notificator/frmLWNotificator.h"
#include "platform/core/Exception.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/db/StoredProc.h"
#include "platform/registry/Registry.h"
#include "platform/registry/SecretStore.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/net/FakeRoutingServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <functional>

namespace {

namespace n = lw::notificator;
using n::LogLevel;

// Timers driven by hand: Advance moves the time and fires what is due, in time order.
class FakeClock : public n::ServiceClock {
public:
    // A timer whose due time is a point on the owning clock, so it fires only from within
    // FakeClock::Advance.
    class Timer : public n::ServiceTimer {
    public:
        explicit Timer(FakeClock& clock) : FClock(clock) {}
        // Setting the interval of an active timer starts the countdown afresh, even when the value
        // is unchanged. Set to 7000 at time 10000, it is due at 17000. The restart also raises
        // Starts, which is how a needless call is noticed.
        void SetInterval(int ms) override
        {
            FInterval = ms;
            if (FActive)
                Start();
        }
        int Interval() const override { return FInterval; }
        // Starting an active timer again pushes its due time back to a full interval from now.
        void Start() override
        {
            FActive = true;
            FDue = FClock.FNow + FInterval;
            ++Starts;
        }
        void Stop() override { FActive = false; }
        bool IsActive() const override { return FActive; }
        qint64 Due() const { return FDue; }
        // Counts starts made by the code under test. Advance takes its own rearming out again.
        int Starts = 0;

    private:
        FakeClock& FClock;
        int FInterval = 0;
        bool FActive = false;
        qint64 FDue = 0;
    };

    // The caller owns the timer and the clock keeps a bare pointer to it that is not removed
    // later. The clock must therefore not be advanced once a service that got its timers here is
    // gone.
    std::unique_ptr<n::ServiceTimer> CreateTimer() override
    {
        auto timer = std::make_unique<Timer>(*this);
        FTimers.push_back(timer.get());
        return timer;
    }

    // Repeatedly picks the earliest active timer due no later than the end time, sets the clock to
    // that moment and fires it. Timers that a callback starts or changes are considered in the
    // next round, so one call can cover many ticks and runs.
    void Advance(qint64 ms)
    {
        const qint64 end = FNow + ms;
        while (true) {
            Timer* next = nullptr;
            // A timer with an interval of 0 would be due again at the same moment and keep this
            // loop from ending, so it is passed over. The strict comparison lets the timer created
            // first win when two are due together.
            for (Timer* t : FTimers)
                if (t->IsActive() && t->Interval() > 0 && t->Due() <= end && (!next || t->Due() < next->Due()))
                    next = t;
            if (!next)
                break;
            // The time is set before the restart, because Start counts from FNow, and before the
            // callback, which may ask for Now().
            FNow = next->Due();
            next->Start();   // a window timer goes on counting from when it fired
            --next->Starts;
            // The timer is already rearmed at this point, so a Stop or SetInterval made inside the
            // callback has the last word.
            if (next->OnTimer)
                next->OnTimer();
        }
        // The rest of the span passes even if no timer was due in it.
        FNow = end;
    }
    qint64 Now() const { return FNow; }

private:
    qint64 FNow = 0;
    std::vector<Timer*> FTimers;
};

// The service with its check replaced by a counter (and an optional failure).
class CountingService : public TfrmLWNotificator {
public:
    CountingService(FakeClock& clock) : TfrmLWNotificator(lw::schema::MakeDriver(), clock) {}
    int Runs = 0;
    std::vector<qint64> RunTimes;
    bool Fail = false;
    // Run times are recorded only when a test sets this.
    FakeClock* Clock = nullptr;
    // Starts as true and turns false for good once a run finds either timer active.
    bool TimersOffDuringRun = true;

protected:
    // Counts the run and notes its time before the optional failure, so failed runs are included
    // in Runs.
    void RunCheck() override
    {
        ++Runs;
        if (Clock)
            RunTimes.push_back(Clock->Now());
        TimersOffDuringRun = TimersOffDuringRun && !SettingsTimer().IsActive() && !UpdatesTimer().IsActive();
        if (Fail)
            throw lw::Exception(QStringLiteral("database unreachable"));
    }
};

// Writes what the service needs to log in: the user and server as plain registry values and the
// password to the secret store. The database name is fixed as Books. An empty argument counts as a
// missing value for the service.
void SetLogin(const QString& user, const QString& password, const QString& server)
{
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    machine.OpenKey(QString::fromLatin1(n::NotificatorKey), true);
    machine.WriteString(QStringLiteral("User Name"), user);
    lw::registry::SecretStore().Write(lw::registry::HKEY_LOCAL_MACHINE, QString::fromLatin1(n::NotificatorKey),
                                      QStringLiteral("psw"), password);
    machine.OpenKey(QString::fromLatin1(n::MachineKey), true);
    machine.WriteString(QStringLiteral("SQL Server Machine Name"), server);
    machine.WriteString(QStringLiteral("Database Name"), QStringLiteral("Books"));
}

// Changes take effect at the service's next settings tick, so a test has to advance the clock
// afterwards.
void SetNotificatorValue(const char* name, int value)
{
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    machine.OpenKey(QString::fromLatin1(n::NotificatorKey), true);
    machine.WriteInteger(QLatin1String(name), value);
}

class ServiceTest : public NotificatorTest {
protected:
    FakeClock FClock;
};

// The first tick fills in the missing registry defaults. Without a user, password and server the
// updates timer stays off, and it starts at the first tick after all three are there.
TEST_F(ServiceTest, FreshMachineGetsDefaultsAndStaysIdleWithoutLogin)
{
    CountingService service(FClock);
    service.Start();
    FClock.Advance(5000);
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(machine.OpenKey(QString::fromLatin1(n::NotificatorKey), false));
    EXPECT_EQ(machine.ReadBool(QStringLiteral("Enabled")), std::optional<bool>(true));
    EXPECT_EQ(machine.ReadInteger(QStringLiteral("Interval")), std::optional<qint32>(86400000));
    EXPECT_TRUE(machine.ReadDateTime(QStringLiteral("Last Date")).has_value());
    // The registry value is true, yet the service reports itself as not enabled while the login is
    // incomplete.
    EXPECT_FALSE(service.Enabled());
    EXPECT_FALSE(service.UpdatesTimer().IsActive());

    // Each of the three log-in values missing keeps it idle.
    for (int missing = 0; missing < 3; ++missing) {
        // Round 0 leaves out the user, round 1 the password and round 2 the server, with the other
        // two values filled in.
        SetLogin(missing == 0 ? QString() : QStringLiteral("clerk"), missing == 1 ? QString() : QStringLiteral("pw"),
                 missing == 2 ? QString() : QStringLiteral("local"));
        FClock.Advance(5000);
        EXPECT_FALSE(service.UpdatesTimer().IsActive()) << missing;
    }
    SetLogin(QStringLiteral("clerk"), QStringLiteral("pw"), QStringLiteral("local"));
    FClock.Advance(5000);
    EXPECT_TRUE(service.UpdatesTimer().IsActive());
    EXPECT_EQ(service.UserName(), QStringLiteral("clerk"));
    EXPECT_EQ(service.ServerName(), QStringLiteral("local"));
    EXPECT_EQ(service.DatabaseName(), QStringLiteral("Books"));
    // The default interval of 86400000 ms is 24 hours, and the clock has only reached 25000, so
    // the timer is armed but not yet due.
    EXPECT_EQ(service.Runs, 0);
}

// Each settings tick rereads the interval. If it set an unchanged value again, the countdown would
// start over every 5000 ms and a 12000 ms interval would never run out.
TEST_F(ServiceTest, SettingsTicksDoNotRestartTheCountdown)
{
    SetLogin(QStringLiteral("clerk"), QStringLiteral("pw"), QStringLiteral("local"));
    SetNotificatorValue("Interval", 12000);
    CountingService service(FClock);
    service.Clock = &FClock;
    service.Start();
    FClock.Advance(5000);   // armed at 5000: the first run is due at 17000
    // The cast holds because FakeClock::CreateTimer makes no other kind of timer.
    const int startsAfterArming = static_cast<FakeClock::Timer&>(service.UpdatesTimer()).Starts;
    // Stops one millisecond short of the due time, with the ticks at 10000 and 15000 behind it.
    FClock.Advance(16999 - 5000);
    EXPECT_EQ(service.Runs, 0);
    EXPECT_EQ(static_cast<FakeClock::Timer&>(service.UpdatesTimer()).Starts, startsAfterArming);
    FClock.Advance(1);
    EXPECT_EQ(service.Runs, 1);
    EXPECT_TRUE(service.TimersOffDuringRun);
    // The next countdown begins at the run itself, so the second run falls at 17000 + 12000 =
    // 29000.
    FClock.Advance(12000);
    EXPECT_EQ(service.Runs, 2);
    EXPECT_EQ(service.RunTimes, (std::vector<qint64>{17000, 29000}));
}

// A changed interval replaces a countdown already under way, and switching Enabled off stops it.
TEST_F(ServiceTest, IntervalAndEnabledChangesApplyAtTheNextTick)
{
    SetLogin(QStringLiteral("clerk"), QStringLiteral("pw"), QStringLiteral("local"));
    SetNotificatorValue("Interval", 60000);
    CountingService service(FClock);
    service.Start();
    FClock.Advance(5000);
    SetNotificatorValue("Interval", 7000);
    FClock.Advance(5000);                     // the tick at 10000 sees 7000
    EXPECT_EQ(service.UpdatesTimer().Interval(), 7000);
    // The tick at 10000 restarted the countdown with 7000, so the run comes at 17000 and not at
    // 65000 as first armed.
    FClock.Advance(7000);
    EXPECT_EQ(service.Runs, 1);

    SetNotificatorValue("Enabled", 0);
    FClock.Advance(5000);
    EXPECT_FALSE(service.UpdatesTimer().IsActive());
    // Eight intervals of 7000 would fit in here, so a timer left on would raise the count.
    FClock.Advance(60000);
    EXPECT_EQ(service.Runs, 1);

    // An interval of 0 or below leaves the updates timer off.
    SetNotificatorValue("Enabled", 1);
    for (const int interval : {0, -5}) {
        SetNotificatorValue("Interval", interval);
        FClock.Advance(5000);
        EXPECT_FALSE(service.UpdatesTimer().IsActive()) << interval;
    }
    // The last value written is -5, and a long wait with it still brings no run.
    FClock.Advance(60000);
    EXPECT_EQ(service.Runs, 1);
}

// A check that throws must neither end the service nor stop its schedule. Armed at 5000, the runs
// fall at 15000 and 25000, and each leaves one error line.
TEST_F(ServiceTest, FailedRunIsLoggedAndRunsGoOn)
{
    SetLogin(QStringLiteral("clerk"), QStringLiteral("pw"), QStringLiteral("local"));
    SetNotificatorValue("Interval", 10000);
    CountingService service(FClock);
    service.Fail = true;
    service.Start();
    FClock.Advance(5000 + 10000 + 10000);
    EXPECT_EQ(service.Runs, 2);
    ASSERT_EQ(Logged(LogLevel::Error).size(), 2);
    EXPECT_EQ(Logged(LogLevel::Error)[0], QStringLiteral("Update check failed: database unreachable"));
    // The password must not find its way into the log.
    EXPECT_FALSE(Logged(LogLevel::Error).join('\n').contains(QStringLiteral("pw")));
    // Both timers are off while a check runs, so finding them active shows that they are turned on
    // again after an exception too.
    EXPECT_TRUE(service.SettingsTimer().IsActive());
    EXPECT_TRUE(service.UpdatesTimer().IsActive());
}

// The real path: the service logs in to the embedded database named by the registry,
// with the password from the secret store, and stores the fetched messages.
TEST_F(ServiceTest, OneTimedRunStoresMessagesInTheConfiguredDatabase)
{
    // This folder serves as the server's name throughout: in the registry for the service and as
    // the Data Source in the test's own connections.
    const QString serverFolder = Scratch() + QStringLiteral("/server");
    lw::db::embedded::EmbeddedServer::CreateServer(serverFolder);
    lw::schema::CreateOptions options;
    options.Demo = true;
    options.AdminPassword = QStringLiteral("Adm1n pass");
    lw::schema::CreateDatabase(serverFolder, QStringLiteral("Books"), options);
    SetLogin(QStringLiteral("admin"), QStringLiteral("Adm1n pass"), serverFolder);
    // Armed by the tick at 5000, the one run of this test comes at 6000.
    SetNotificatorValue("Interval", 1000);

    lw::test::FakeRoutingServer web;
    // The message is itself XML and is escaped so that it travels as plain text within the c
    // element. The last check of the test expects it unescaped again.
    web.SetMethodAnswer(QStringLiteral("getMessages"),
                        QStringLiteral("<r><m><a/><b/><c>%1</c></m></r>").arg(QStringLiteral("<text id=\"4\">Hello</text>").toHtmlEscaped()));
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    machine.OpenKey(QString::fromLatin1(n::NotificatorKey), true);
    for (const char* name : {"Web Service Name", "Web Port Name", "Web Name", "Web Login"})
        machine.WriteString(QLatin1String(name), QStringLiteral("x"));
    machine.WriteString(QStringLiteral("Web WSDL Location"), web.Url());
    machine.WriteString(QStringLiteral("Web Password"), QStringLiteral("clear text still read"));

    {   // the demo database has an empty share: an administrator sets one
        lw::db::Connection admin(lw::schema::MakeDriver());
        admin.Open(QStringLiteral("Data Source=%1;Initial Catalog=Books;User ID=admin;Password=Adm1n pass").arg(serverFolder));
        lw::db::StoredProc open(admin);
        // Each procedure here is used in the same order: name, Refresh, parameters, execution.
        // This one gives the key's id as its return value, which the write below needs as @KeyID.
        open.SetProcedureName(QStringLiteral("ae_rg_RegOpenKey"));
        open.Refresh();
        open.ParamByName(QStringLiteral("@strRootKey")).Value = "HKEY_SERVER";
        open.ParamByName(QStringLiteral("@strKey")).Value = QString::fromLatin1(n::UpdatesKey);
        open.ParamByName(QStringLiteral("@CanCreate")).Value = 0;
        open.ExecProc();
        // Without a positive id there is no key to write the share under, so the test stops here.
        ASSERT_GT(open.ReturnValue().ToInt(), 0);
        lw::db::StoredProc write(admin);
        write.SetProcedureName(QStringLiteral("ae_rg_RegWriteValue"));
        write.Refresh();
        write.ParamByName(QStringLiteral("@KeyID")).Value = open.ReturnValue();
        write.ParamByName(QStringLiteral("@Name")).Value = "Updates Share";
        write.ParamByName(QStringLiteral("@Value")).Value = Scratch();
        write.ExecProc();
    }

    TfrmLWNotificator service(lw::schema::MakeDriver(), FClock);
    service.Start();
    // One tick and one interval: enough for a single run and too short for a second.
    FClock.Advance(5000 + 1000);
    EXPECT_TRUE(Logged(LogLevel::Error).isEmpty()) << Logged(LogLevel::Error).join('\n').toStdString();
    ASSERT_EQ(web.Requests().size(), 1);
    // The password written to the registry as clear text above has to arrive at the web service
    // unchanged.
    EXPECT_EQ(web.Requests()[0].ClientParams.value(1).second, QStringLiteral("clear text still read"));

    // A connection of the test's own reads the result, so the message must really have been stored
    // in the database.
    lw::db::Connection reader(lw::schema::MakeDriver());
    reader.Open(QStringLiteral("Data Source=%1;Initial Catalog=Books;User ID=admin;Password=Adm1n pass").arg(serverFolder));
    lw::db::StoredProc messages(reader);
    messages.SetProcedureName(QStringLiteral("upd_get_messages"));
    messages.Refresh();
    // A date far in the past keeps the new message from being filtered out as old.
    messages.ParamByName(QStringLiteral("@last_date")).Value = Variant::FromDate(lw::DateToSerial(QDate(2000, 1, 1)));
    lw::db::RecordSetPtr set = messages.Open();
    ASSERT_FALSE(set->Eof());
    EXPECT_EQ(set->FieldByName(QStringLiteral("xml")).Value().ToString(), QStringLiteral("<text id=\"4\">Hello</text>"));
}

// A switch counts with one slash or one dash before it, in upper or lower case. A bare word or a
// double dash sets nothing, and switches can be combined.
TEST(ServiceSwitchesTest, SlashOrDashInAnyCase)
{
    struct Case {
        QStringList args;
        bool install, uninstall, silent;
    };
    const Case cases[] = {
        {{"/INSTALL"}, true, false, false},      {{"-install"}, true, false, false},
        {{"/Uninstall", "-SILENT"}, false, true, true}, {{"install", "--install"}, false, false, false},
        {{}, false, false, false},
    };
    for (const Case& c : cases) {
        const n::ServiceSwitches s = n::ParseServiceSwitches(c.args);
        EXPECT_EQ(s.Install, c.install) << c.args.join(' ').toStdString();
        EXPECT_EQ(s.Uninstall, c.uninstall) << c.args.join(' ').toStdString();
        EXPECT_EQ(s.Silent, c.silent) << c.args.join(' ').toStdString();
    }
}

// Goes through install and uninstall once for a user and once system-wide, with systemctl replaced
// by a recorder, so the machine's own services are not touched.
TEST(ServiceInstallTest, InstallWritesTheUnitAndUninstallRemovesIt)
{
    QTemporaryDir units;
    for (const bool systemWide : {false, true}) {
        QStringList calls;
        n::ServiceInstallOptions options;
        options.SystemWide = systemWide;
        options.UserName = QStringLiteral("dana");
        // Neither subfolder exists yet, as the temporary directory is empty, so the install has to
        // create the one it is given.
        options.UnitDir = units.path() + (systemWide ? QStringLiteral("/system") : QStringLiteral("/user"));
        options.ConfigDir = QStringLiteral("/home/dana/.config/ledger wick");
        options.Executable = QStringLiteral("/opt/lw/LWNotificator");
        // Records the arguments as one line per call and returns 0, the exit code for success.
        options.Systemctl = [&](const QStringList& args) {
            calls << args.join(' ');
            return 0;
        };
        n::InstallService(options);
        QFile unit(options.UnitDir + QStringLiteral("/frmLWNotificator.service"));
        ASSERT_TRUE(unit.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(unit.readAll());
        unit.close();
        EXPECT_TRUE(text.contains(QStringLiteral("Description=LWNotificator\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("ExecStart=\"/opt/lw/LWNotificator\"\n")));
        // The folder has a space in its name. systemd splits an Environment line at unquoted
        // spaces, so the quotes must enclose the whole assignment.
        EXPECT_TRUE(text.contains(QStringLiteral("Environment=\"LEDGERWICK_CONFIG_DIR=/home/dana/.config/ledger wick\"\n")));
        // Only the system-wide unit names a user, since a user unit already runs as its owner.
        EXPECT_EQ(text.contains(QStringLiteral("User=dana\n")), systemWide);
        const QString scope = systemWide ? QString() : QStringLiteral("--user ");
        // systemd must reload its units before it can enable the one just written. The calls carry
        // --user unless the install is system-wide.
        EXPECT_EQ(calls, (QStringList{scope + "daemon-reload", scope + "enable frmLWNotificator.service"}));

        calls.clear();
        n::UninstallService(options);
        EXPECT_FALSE(QFile::exists(unit.fileName()));
        // Disabling with --now also stops a running service, and the reload afterwards makes
        // systemd forget the unit.
        EXPECT_EQ(calls, (QStringList{scope + "disable --now frmLWNotificator.service", scope + "daemon-reload"}));
    }
}

TEST(ServiceInstallTest, ThePackagedUnitIsTheUserUnitTheInstallSwitchWritesForTheDefaultConfiguration)
{
    // The package's unit leaves the configuration folder to the daemon's default, which is
    // what a user's own /INSTALL writes into its Environment line.
    QFile packaged(QStringLiteral(LW_SOURCE_DIR "/src/apps/install/frmLWNotificator.service.in"));
    ASSERT_TRUE(packaged.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(packaged.readAll());
    // Fills in the path that the template leaves open, with the same executable as in the options
    // below.
    text.replace(QStringLiteral("@LW_NOTIFICATOR_PATH@"), QStringLiteral("/usr/bin/LWNotificator"));
    n::ServiceInstallOptions options;
    options.ConfigDir = QStringLiteral("/home/dana/.config/ledgerwick");
    options.Executable = QStringLiteral("/usr/bin/LWNotificator");
    QString written = n::UnitText(options);
    // This line is the one difference allowed. If either text changes in any other way, the
    // comparison fails, so the template and UnitText have to be edited together.
    written.remove(QStringLiteral("Environment=\"LEDGERWICK_CONFIG_DIR=/home/dana/.config/ledgerwick\"\n"));
    EXPECT_EQ(text, written);
}

TEST(ServiceInstallTest, RootInstallNeedsAnInstallingUserOtherThanRoot)
{
    QTemporaryDir units;
    // An empty name, root itself, and a name with a line break, which would add a User line of its
    // own to the unit.
    for (const char* user : {"", "root", "bad\nUser=root"}) {
        n::ServiceInstallOptions options;
        options.SystemWide = true;
        options.UserName = QLatin1String(user);
        options.UnitDir = units.path();
        options.ConfigDir = QStringLiteral("/home/x/.config/ledgerwick");
        options.Executable = QStringLiteral("/opt/lw/LWNotificator");
        EXPECT_THROW(n::InstallService(options), lw::Exception) << user;
        // The refusal has to come before anything is written. The folder is shared by the three
        // cases, so a leftover from one would also fail the next.
        EXPECT_TRUE(QDir(units.path()).isEmpty());
    }
}

// Starts the built program as a process of its own and expects SIGTERM to end it in an orderly way
// with exit code 0.
TEST(ServiceProgramTest, StopsCleanlyOnSigterm)
{
    QProcess program;
    program.setProgram(QStringLiteral(LWNOTIFICATOR_PATH));
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000));
    // Wait until it catches SIGTERM (bit 15 of SigCgt), however slow the machine is.
    const QString status = QStringLiteral("/proc/%1/status").arg(program.processId());
    bool catching = false;
    // At most 600 rounds of 50 ms, about 30 seconds, and fewer if the program ends early.
    for (int i = 0; i < 600 && !catching && program.state() == QProcess::Running; ++i) {
        // Opened anew in each round, because the kernel produces the text at the time of reading.
        QFile file(status);
        // The mask is a hexadecimal number after the seven characters of the label, and signal n
        // has bit n - 1. SIGTERM is 15, so a mask of 4000 shifted right by 14 gives 1.
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (line.startsWith("SigCgt:"))
                    catching = (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
        if (!catching)
            QThread::msleep(50);
    }
    ASSERT_TRUE(catching) << program.readAllStandardError().toStdString();
    QThread::msleep(200);   // into its event loop
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    // Without a handler the signal itself would kill the process, and Qt would report that as
    // CrashExit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
