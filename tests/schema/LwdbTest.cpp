/*
 * Runs the lwdb command-line tool as a separate process and checks its exit code, its printed text
 * and the state it leaves behind. Each test has its own temporary configuration folder, handed to
 * the tool through the environment, so runs within one test work on the same databases and
 * registry while tests share no files. Tests that query therefore start with a create and build on
 * it; the register test reads the result back in the test process itself.
 */
#include "platform/core/ProgramInfo.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Serves as the demo password at creation and as the default login password afterwards; the two
// must stay equal for queries to log in.
constexpr const char* DemoPassword = "lwdb-test-secret";

struct ToolRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

class LwdbTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FConfig.isValid()); }

    // Starts the tool with a changed copy of the environment and collects what it printed.
    // `password` replaces only the login password, so a case can log in wrongly to a database that
    // was made correctly.
    ToolRun Lwdb(const QStringList& args, const char* password = DemoPassword)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LEDGERWICK_CONFIG_DIR"), FConfig.path());
        env.insert(QStringLiteral("LEDGERWICK_DEMO_PASSWORD"), QString::fromLatin1(DemoPassword));
        env.insert(QStringLiteral("LEDGERWICK_DB_PASSWORD"), QString::fromLatin1(password));
        process.setProcessEnvironment(env);
        // With the null device as input, a prompt would read end of file at once instead of
        // waiting for a person.
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral(LWDB_PATH), args);
        // A run that takes over 60 seconds gives false here, so a hung tool fails the test instead
        // of blocking the suite.
        EXPECT_TRUE(process.waitForFinished(60000));
        ToolRun run{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
        EXPECT_FALSE(run.Out.contains(QLatin1String(DemoPassword)));
        EXPECT_FALSE(run.Err.contains(QLatin1String(DemoPassword)));
        return run;
    }

    QTemporaryDir FConfig;
};

TEST_F(LwdbTest, CreateDemoThenCallPrintsTheOutputParameter)
{
    const ToolRun created = Lwdb({"create", "--demo"});
    ASSERT_EQ(created.ExitCode, 0) << created.Err.toStdString();

    const ToolRun opened = Lwdb({"call", "ae_rg_RegOpenKey", "strRootKey=HKEY_SERVER",
                             "strKey=SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Version", "CanCreate=-1"});
    ASSERT_EQ(opened.ExitCode, 0) << opened.Err.toStdString();
    // Multiline mode lets ^ and $ match around one line of a longer output. The captured digits go
    // to the next call as KeyID.
    const QRegularExpressionMatch key = QRegularExpression(QStringLiteral("^Return value: (\\d+)$"),
                                                           QRegularExpression::MultilineOption)
                                            .match(opened.Out);
    ASSERT_TRUE(key.hasMatch()) << opened.Out.toStdString();

    const ToolRun read = Lwdb({"call", "ae_rg_RegReadValue", "KeyID=" + key.captured(1), "ValueName=Major"});
    ASSERT_EQ(read.ExitCode, 0) << read.Err.toStdString();
    // The closing newline makes the whole value count: without it an expected 1 would also be
    // found in 12.
    EXPECT_TRUE(read.Out.contains(QStringLiteral("Output @Value: %1\n").arg(lw::ProgramVersion().Major))) << read.Out.toStdString();

    const ToolRun keys = Lwdb({"call", "ae_rg_RegEnumKeys"});
    EXPECT_TRUE(keys.Out.contains(QStringLiteral("Result set 1: 2 row(s)\nID\tKEY_NAME\tSUB_COUNT\n"))) << keys.Out.toStdString();

    const ToolRun sql = Lwdb({"sql", "SELECT TAG_VALUE FROM SYS_APPLICATION_INFO WHERE TAG_NAME = 'PRODUCT_NAME'"});
    EXPECT_TRUE(sql.Out.contains(QStringLiteral("TAG_VALUE\nLedgerwick\n"))) << sql.Out.toStdString();
}

TEST_F(LwdbTest, RefusesWrongPasswordUnknownParameterAndASecondCreate)
{
    // The database has to exist first: the first three cases address it, and the last needs it in
    // the way.
    ASSERT_EQ(Lwdb({"create", "--demo"}).ExitCode, 0);
    struct Case { QStringList args; const char* password; const char* error; };
    const Case cases[] = {
        {{"sql", "SELECT 1"}, "not-the-password", "Login failed for user 'admin'."},
        {{"call", "ae_rg_RegOpenKey", "Nope=1"}, DemoPassword, "Parameter '@Nope' not found"},
        {{"call", "ae_rg_RegOpenKey"}, DemoPassword, "expects parameter '@strRootKey'"},
        {{"create", "--demo"}, DemoPassword, "already exists"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Lwdb(c.args, c.password);
        EXPECT_EQ(run.ExitCode, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains(QLatin1String(c.error))) << run.Err.toStdString();
    }
}

TEST_F(LwdbTest, RegisterPointsTheProgramsAtTheDatabase)
{
    const ToolRun run = Lwdb({"-S", "local", "-d", "Books", "-U", "clerk", "register"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The tool got the folder only in its own environment; the registry opened here in the test
    // process needs the same variable, set beforehand.
    qputenv("LEDGERWICK_CONFIG_DIR", FConfig.path().toUtf8());
    lw::registry::Registry reg(lw::registry::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("SQL Server Machine Name"), QString()), QStringLiteral("local"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Database Name"), QString()), QStringLiteral("Books"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("User Name"), QString()), QStringLiteral("clerk"));
    qunsetenv("LEDGERWICK_CONFIG_DIR");
}

// scripts/run's start: a demo database of this version stays; one recorded by another
// version is kept as a backup and made anew, with this version recorded.
TEST_F(LwdbTest, ReplaceOutdatedRemakesOnlyADemoDatabaseOfAnotherVersion)
{
    const QStringList create = {"create", "--demo", "--replace-outdated"};
    ASSERT_EQ(Lwdb(create).ExitCode, 0);
    const ToolRun kept = Lwdb(create);
    ASSERT_EQ(kept.ExitCode, 0) << kept.Err.toStdString();
    EXPECT_TRUE(kept.Out.contains(QStringLiteral("is up to date"))) << kept.Out.toStdString();

    const QString folder = FConfig.path() + QStringLiteral("/servers/local");
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.bak")}, QDir::Files).size(), 0);
    // A marker row tells the old file from the new one.
    ASSERT_EQ(Lwdb({"sql", "UPDATE SYS_APPLICATION_INFO SET TAG_VALUE = 'old' WHERE TAG_NAME = 'PRODUCT_NAME'"}).ExitCode, 0);
    const lw::Version program = lw::ProgramVersion();
    // Records a build one above the program's, say 8 when the program is 7. A newer record must
    // count as outdated too: any difference does.
    ASSERT_EQ(Lwdb({"sql", QStringLiteral("UPDATE AE_RG_VALUES SET DATA_VALUE = '%1' WHERE NAME = 'Build'"
                                          " AND KEY_ID = (SELECT ID FROM AE_RG_KEYS WHERE KEY_NAME = 'Version')")
                               .arg(program.Build + 1)})
                  .ExitCode,
              0);

    const ToolRun remade = Lwdb(create);
    ASSERT_EQ(remade.ExitCode, 0) << remade.Err.toStdString();
    const QStringList backups = QDir(folder).entryList({QStringLiteral("*.bak")}, QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    // The backup is named after the version the old file recorded, so the altered build is
    // expected here, not the program's.
    const lw::Version old{program.Major, program.Minor, program.Release, program.Build + 1};
    EXPECT_EQ(backups.first(), QStringLiteral("Ledgerwick.lwdb.%1.bak").arg(old.Text()));
    EXPECT_TRUE(remade.Out.contains(backups.first())) << remade.Out.toStdString();
    const ToolRun product = Lwdb({"sql", "SELECT TAG_VALUE FROM SYS_APPLICATION_INFO WHERE TAG_NAME = 'PRODUCT_NAME'"});
    EXPECT_TRUE(product.Out.contains(QStringLiteral("TAG_VALUE\nLedgerwick\n"))) << product.Out.toStdString();
    // A further run keeps the new file, which shows that the remade database recorded the
    // program's own version.
    EXPECT_TRUE(Lwdb(create).Out.contains(QStringLiteral("is up to date")));
}

}  // namespace
