#include "NotificatorFixture.h"

#include "notificator/IncorrectFile.h"
#include "notificator/Installer.h"
#include "notificator/SqlBatches.h"
#include "notificator/Update.h"
#include "platform/core/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using lw::notificator::LogLevel;
using lw::notificator::SplitSqlBatches;

QString Lines(std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* line : lines)
        text += QLatin1String(line) + QLatin1String("\r\n");
    return text;
}

TEST(SqlBatchesTest, GoSplitsOnlyBetweenSeparatorsOutsideQuotesAndComments)
{
    struct Case {
        const char* what;
        QString text;
        QStringList batches;
        QString rest;
    };
    const Case cases[] = {
        {"last go missing", Lines({"create table A (x int)", "go", "create table B (x int)"}),
         {"create table A (x int)\r\n"}, "\ncreate table B (x int)\r\n"},
        {"both closed", Lines({"create table A (x int)", "go", "create table B (x int)", "go"}),
         {"create table A (x int)\r\n", "\ncreate table B (x int)\r\n"}, "\n"},
        {"GO, at a line start", Lines({"select 1", "GO,", "select 2", "go"}), {"select 1\r\n", "\r\nselect 2\r\n"}, "\n"},
        {"go between spaces", QStringLiteral("select 1 go select 2 go "), {"select 1 ", "select 2 "}, ""},
        {"go; and go-tab", Lines({"select 1", "go;", "select 2", "go\t"}), {}, Lines({"select 1", "go;", "select 2", "go\t"})},
        {"category and ago", Lines({"select category from ago", "go"}), {"select category from ago\r\n"}, "\n"},
        {"line comment", Lines({"select 1 -- go here", "go"}), {"select 1 -- go here\r\n"}, "\n"},
        {"block comment", Lines({"select 1 /* a", "go", "*/", "go"}), {"select 1 /* a\r\ngo\r\n*/\r\n"}, "\n"},
        {"string", Lines({"select 'a", "go", "b'", "go"}), {"select 'a\r\ngo\r\nb'\r\n"}, "\n"},
        {"doubled quote", Lines({"select 'it''s", "go", "'", "go"}), {"select 'it''s\r\ngo\r\n'\r\n"}, "\n"},
        {"quoted names", Lines({"select [x", "go", "] , \" go \"", "go"}), {"select [x\r\ngo\r\n] , \" go \"\r\n"}, "\n"},
        {"string keeps comment markers", Lines({"select '--', '/*'", "go"}), {"select '--', '/*'\r\n"}, "\n"},
        {"blank batches skipped", Lines({"go", "go", "", "go", "select 1", "go"}), {"\nselect 1\r\n"}, "\n"},
    };
    for (const Case& c : cases) {
        const auto result = SplitSqlBatches(c.text);
        EXPECT_EQ(result.Batches, c.batches) << c.what;
        EXPECT_EQ(result.Rest, c.rest) << c.what;
    }
}

TEST(CopyTargetTest, TargetsMustLieBelowTheInstallationFolder)
{
    struct Case {
        const char* installPath;
        const char* lwDir;
        const char* target;   // nullptr: refused
    };
    const Case cases[] = {
        {"{$lwinstalldir}\\Reports", "/opt/lw", "/opt/lw/Reports"},
        {"{$LWInstallDir}\\Reports\\Sales", "/opt/lw", "/opt/lw/Reports/Sales"},
        {"{$LWINSTALLDIR}", "/opt/lw", "/opt/lw"},
        {"/opt/lw/Help", "/opt/lw", "/opt/lw/Help"},
        {"{$lwinstalldir}\\..\\etc", "/opt/lw", nullptr},
        {"{$lwinstalldir}\\Reports\\..\\..\\x", "/opt/lw", nullptr},
        {"/etc/cron.d", "/opt/lw", nullptr},
        {"/opt/lwx", "/opt/lw", nullptr},
        {"Reports", "/opt/lw", nullptr},
        {"{$lwinstalldir}\\Reports", "", nullptr},
        {"{$lwinstalldir}\\Reports", "relative/dir", nullptr},
    };
    for (const Case& c : cases) {
        const QString path = QLatin1String(c.installPath);
        if (c.target)
            EXPECT_EQ(TInstaller::CopyTarget(path, QLatin1String(c.lwDir)), QLatin1String(c.target)) << c.installPath;
        else
            EXPECT_THROW(TInstaller::CopyTarget(path, QLatin1String(c.lwDir)), lw::Exception) << c.installPath;
    }
}

class InstallerTest : public NotificatorTest {
protected:
    void Load(TUpdate& update, const QByteArray& manifest, const QList<QPair<QByteArray, QByteArray>>& files)
    {
        update.LoadPackage(WritePackage(Scratch() + QStringLiteral("/Update1.upd"), Package(manifest, files)));
    }
    void Apply(const QByteArray& manifest, const QList<QPair<QByteArray, QByteArray>>& files, const QString& filter = "SQL")
    {
        TUpdate update;
        Load(update, manifest, files);
        TInstaller installer;
        installer.SetConnection(&Connection());
        installer.ApplyUpdate(update, filter);
    }
};

TEST_F(InstallerTest, ManifestEntriesAreReadAndRepeatedPathsKeepTheLastOne)
{
    TUpdate update;
    Load(update,
         "<update version=\"2.0.0.1\">\r\n"
         "<file type=\"SQL\" version=\"2.0.0.1\" installpath=\"\" path=\"\\a.sql\"/>\r\n"
         "<note/>\r\n"
         "<file type=\"copy\" version=\"2.0.0.1\" installpath=\"{$lwinstalldir}\" path=\"b.rpt\"/>\r\n"
         "<file type=\"copy\" version=\"2.0.0.2\" installpath=\"{$lwinstalldir}\" path=\"\\a.sql\"/>\r\n"
         "<file type=\"SQL\" path=\"c.sql\"/>\r\n"
         "</update>\r\n",
         {{"a.sql", "select 1"}, {"b.rpt", "B"}});
    EXPECT_TRUE(update.Version().Equals(2, 0, 0, 1));
    ASSERT_EQ(update.GetCount(), 3);
    EXPECT_EQ(update.GetFile(0).Path, QStringLiteral("b.rpt"));
    EXPECT_EQ(update.GetFile(1).Type, QStringLiteral("copy"));
    EXPECT_TRUE(update.GetFile(1).Version.Equals(2, 0, 0, 2));
    EXPECT_TRUE(update.GetFile(2).Version.Equals(0, 0, 0, 0));
    EXPECT_EQ(update.SourcePath(1), update.TempDir() + QStringLiteral("/a.sql"));
    EXPECT_TRUE(QFileInfo(update.SourcePath(1)).isFile());
    EXPECT_TRUE(QFileInfo(update.TempDir()).isDir());
    EXPECT_EQ(QFileInfo(update.TempDir()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

TEST_F(InstallerTest, InvalidManifestEntriesAreRefused)
{
    struct Case {
        const char* entry;
        const char* message;
    };
    const Case cases[] = {
        {"<file version=\"1.0.0.1\" path=\"a.sql\"/>", "Type is not defined"},
        {"<file type=\"SQL\" version=\"1.0.0.1\"/>", "Update path is not defined"},
        {"<file type=\"SQL\" path=\"..\\..\\etc\\passwd\"/>", "Update path is not valid: ..\\..\\etc\\passwd"},
    };
    for (const Case& c : cases) {
        TUpdate update;
        try {
            Load(update, QByteArray("<update>") + c.entry + "</update>", {});
            ADD_FAILURE() << c.entry;
        } catch (const EIncorrectFile& e) {
            EXPECT_EQ(e.Message(), QLatin1String(c.message));
        }
    }
    TUpdate noVersion;
    Load(noVersion, "<update/>", {});
    EXPECT_TRUE(noVersion.Version().Equals(1, 1, 1, 1));
}

TEST_F(InstallerTest, TemporaryFolderIsRemovedWithoutFollowingLinks)
{
    QString temp;
    const QString outside = Scratch() + QStringLiteral("/keep");
    QDir().mkpath(outside);
    QFile::copy(QStringLiteral("/dev/null"), outside + QStringLiteral("/precious"));
    {
        TUpdate update;
        temp = update.TempDir();
        QFile::link(outside, temp + QStringLiteral("/link"));
    }
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/precious")));
}

TEST_F(InstallerTest, ScriptBatchesRunAndOnlyRealErrorsAreLogged)
{
    OpenDatabase(true);
    TInstaller installer;
    installer.SetConnection(&Connection());
    const QString script = Scratch() + QStringLiteral("/s.sql");
    WritePackage(script, Lines({"create table T1 (ID INTEGER PRIMARY KEY, NAME VARCHAR(20))",
                                "go",
                                "insert into T1 (ID, NAME) values (1, 'go'); insert into T1 (ID, NAME) values (2, 'two')",
                                "go",
                                "create table T1 (ID int)",                     // already exists: tolerated
                                "go",
                                "insert into T1 (ID, NAME) values (1, 'again')",   // primary key taken: tolerated
                                "go",
                                "insert into NO_SUCH_TABLE values (1)",         // logged
                                "GO",
                                "create table T2 (ID int) -- the next batch still runs",
                                "go",
                                "create table T3 (ID int)"})
                             .toUtf8());
    installer.RunSqlScript(script);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM T1")).ToInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM T1 WHERE ID = 1")).ToString(), QStringLiteral("go"));
    EXPECT_TRUE(TableExists(QStringLiteral("T2")));
    EXPECT_FALSE(TableExists(QStringLiteral("T3")));
    const QStringList errors = Logged(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("OleException"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("NO_SUCH_TABLE"))) << errors[0].toStdString();
    const QStringList warnings = Logged(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("after the last \"go\"")));
}

TEST_F(InstallerTest, EntriesInstallByVersionAndTheHighestIsRecorded)
{
    OpenDatabase(true, TVersionInfo(1, 0, 0, 5));
    Apply("<update version=\"1.0.0.7\">"
          "<file type=\"SQL\" version=\"1.0.0.4\" path=\"lower.sql\"/>"
          "<file type=\"copy\" version=\"1.0.0.5\" installpath=\"{$lwinstalldir}\\Same\" path=\"same.rpt\"/>"
          "<file type=\"SQL\" version=\"1.0.0.5\" path=\"same.sql\"/>"
          "<file type=\"copy\" version=\"1.0.0.7\" installpath=\"{$LWINSTALLDIR}\\Reports\" path=\"\\higher.rpt\"/>"
          "<file type=\"SQL\" version=\"1.0.0.6\" path=\"higher.sql\"/>"
          "</update>",
          {{"lower.sql", "create table LOWER_T (x int)\r\ngo\r\n"},
           {"same.rpt", "S"},
           {"same.sql", "create table SAME_T (x int)\r\ngo\r\n"},
           {"higher.rpt", "H"},
           {"higher.sql", "create table HIGHER_T (x int)\r\ngo\r\n"}});
    EXPECT_FALSE(TableExists(QStringLiteral("LOWER_T")));
    EXPECT_FALSE(QFileInfo::exists(LWDirectory() + QStringLiteral("/Same/same.rpt")));
    EXPECT_TRUE(TableExists(QStringLiteral("SAME_T")));
    QFile copied(LWDirectory() + QStringLiteral("/Reports/higher.rpt"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("H"));
    EXPECT_TRUE(TableExists(QStringLiteral("HIGHER_T")));
    // The last entry (1.0.0.6) installed after the higher one: the version never goes down.
    ASSERT_TRUE(RecordedVersion());
    EXPECT_EQ(RecordedVersion()->Text(), QStringLiteral("1.0.0.7"));
}

TEST_F(InstallerTest, FilterAnyInstallsEqualVersionsOfEveryType)
{
    OpenDatabase(true, TVersionInfo(1, 0, 0, 5));
    Apply("<update><file type=\"copy\" version=\"1.0.0.5\" installpath=\"{$lwinstalldir}\" path=\"same.rpt\"/></update>",
          {{"same.rpt", "S"}}, QStringLiteral("any"));
    EXPECT_TRUE(QFileInfo::exists(LWDirectory() + QStringLiteral("/same.rpt")));
}

TEST_F(InstallerTest, CopyOutsideTheInstallationFolderEndsTheInstallationUnrecorded)
{
    OpenDatabase(true, TVersionInfo(1, 0, 0, 5));
    const QString outside = Scratch() + QStringLiteral("/outside");
    const QByteArray manifest = "<update>"
                                "<file type=\"SQL\" version=\"1.0.0.6\" path=\"first.sql\"/>"
                                "<file type=\"copy\" version=\"1.0.0.9\" installpath=\"" + outside.toUtf8() + "\" path=\"evil.sh\"/>"
                                "<file type=\"SQL\" version=\"1.0.0.9\" path=\"after.sql\"/>"
                                "</update>";
    EXPECT_THROW(Apply(manifest, {{"first.sql", "create table FIRST_T (x int)\r\ngo\r\n"},
                                  {"evil.sh", "rm -rf ~"},
                                  {"after.sql", "create table AFTER_T (x int)\r\ngo\r\n"}}),
                 lw::Exception);
    EXPECT_TRUE(TableExists(QStringLiteral("FIRST_T")));
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/evil.sh")));
    EXPECT_FALSE(TableExists(QStringLiteral("AFTER_T")));
    EXPECT_EQ(RecordedVersion()->Text(), QStringLiteral("1.0.0.6"));
    ASSERT_EQ(Logged(LogLevel::Error).size(), 1);
    EXPECT_TRUE(Logged(LogLevel::Error)[0].contains(QStringLiteral("evil.sh")));
}

TEST_F(InstallerTest, MissingVersionKeyIsCreatedWithZerosThenRecorded)
{
    OpenDatabase(false);
    ASSERT_FALSE(RecordedVersion());
    Apply("<update><file type=\"copy\" version=\"0.0.0.0\" installpath=\"{$lwinstalldir}\" path=\"zero.rpt\"/>"
          "<file type=\"SQL\" version=\"1.2.0.3\" path=\"a.sql\"/></update>",
          {{"zero.rpt", "0"}, {"a.sql", "create table A_T (x int)\r\ngo\r\n"}});
    EXPECT_FALSE(QFileInfo::exists(LWDirectory() + QStringLiteral("/zero.rpt")));   // equal to 0.0.0.0, not SQL
    EXPECT_TRUE(TableExists(QStringLiteral("A_T")));
    ASSERT_TRUE(RecordedVersion());
    EXPECT_EQ(RecordedVersion()->Text(), QStringLiteral("1.2.0.3"));
}

}  // namespace
