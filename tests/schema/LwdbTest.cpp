#include "platform/core/ProgramInfo.h"
#include "platform/registry/Registry.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr const char* DemoPassword = "lwdb-test-secret";

struct ToolRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

class LwdbTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FConfig.isValid()); }

    ToolRun Lwdb(const QStringList& args, const char* password = DemoPassword)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LEDGERWICK_CONFIG_DIR"), FConfig.path());
        env.insert(QStringLiteral("LEDGERWICK_DEMO_PASSWORD"), QString::fromLatin1(DemoPassword));
        env.insert(QStringLiteral("LEDGERWICK_DB_PASSWORD"), QString::fromLatin1(password));
        process.setProcessEnvironment(env);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral(LWDB_PATH), args);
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
    const QRegularExpressionMatch key = QRegularExpression(QStringLiteral("^Return value: (\\d+)$"),
                                                           QRegularExpression::MultilineOption)
                                            .match(opened.Out);
    ASSERT_TRUE(key.hasMatch()) << opened.Out.toStdString();

    const ToolRun read = Lwdb({"call", "ae_rg_RegReadValue", "KeyID=" + key.captured(1), "ValueName=Major"});
    ASSERT_EQ(read.ExitCode, 0) << read.Err.toStdString();
    EXPECT_TRUE(read.Out.contains(QStringLiteral("Output @Value: %1\n").arg(lw::ProgramVersion().Major))) << read.Out.toStdString();

    const ToolRun keys = Lwdb({"call", "ae_rg_RegEnumKeys"});
    EXPECT_TRUE(keys.Out.contains(QStringLiteral("Result set 1: 2 row(s)\nID\tKEY_NAME\tSUB_COUNT\n"))) << keys.Out.toStdString();

    const ToolRun sql = Lwdb({"sql", "SELECT TAG_VALUE FROM SYS_APPLICATION_INFO WHERE TAG_NAME = 'PRODUCT_NAME'"});
    EXPECT_TRUE(sql.Out.contains(QStringLiteral("TAG_VALUE\nLedgerwick\n"))) << sql.Out.toStdString();
}

TEST_F(LwdbTest, RefusesWrongPasswordUnknownParameterAndASecondCreate)
{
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
    qputenv("LEDGERWICK_CONFIG_DIR", FConfig.path().toUtf8());
    lw::registry::Registry reg(lw::registry::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("SQL Server Machine Name"), QString()), QStringLiteral("local"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Database Name"), QString()), QStringLiteral("Books"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("User Name"), QString()), QStringLiteral("clerk"));
    qunsetenv("LEDGERWICK_CONFIG_DIR");
}

}  // namespace
