/*
 * Checks update installation from the text helpers up to whole runs. Table-driven tests feed batch
 * splitting, the search for transaction statements and copy-target resolution with plain strings
 * and need no database. The fixture tests write a package to the scratch folder, load it into a
 * TUpdate and let a TInstaller apply it over the fixture's connection. Outcomes are read back from
 * tables, copied files, the recorded version and the captured log. A test that installs has to
 * call OpenDatabase first, because the version stored there decides which entries are taken.
 */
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

// Every line gets a CRLF, the last one too, so a closing "go" is still followed by a line break:
// {"select 1", "go"} becomes "select 1\r\ngo\r\n".
QString Lines(std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* line : lines)
        text += QLatin1String(line) + QLatin1String("\r\n");
    return text;
}

// A separator is "go" in either case with a suitable character on both sides, and it swallows
// exactly one character after itself. In "go\r\ncreate" that character is the "\r", so the next
// batch starts with "\n"; in "GO,\r\nselect 2" it is the comma, and the next batch keeps the whole
// "\r\n".
TEST(SqlBatchesTest, GoSplitsOnlyBetweenSeparatorsOutsideQuotesAndComments)
{
    struct Case {
        const char* what;
        QString text;
        QStringList batches;
        // Text after the last separator is handed back apart from the batches, even when it is a
        // complete statement, as in the first case.
        QString rest;
    };
    // Inside strings, quoted names and comments "go" is plain text, and comment markers inside a
    // string open no comment. A doubled quote keeps the string open: in 'it''s the string runs on
    // over the next "go" until the lone quote. "go;" and "go" before a tab do not separate, so
    // that case yields no batch and the whole text as rest. Batches holding only white space are
    // dropped, which leaves one batch out of four separators in the last case.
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
        // The comparison is exact down to the line breaks, so a splitter that trims its batches
        // would fail here.
        EXPECT_EQ(result.Batches, c.batches) << c.what;
        EXPECT_EQ(result.Rest, c.rest) << c.what;
    }
}

// CopyTarget turns a manifest's install path into a local path and throws when the result is not
// the installation folder or something below it.
TEST(CopyTargetTest, TargetsMustLieBelowTheInstallationFolder)
{
    struct Case {
        const char* installPath;
        const char* lwDir;
        const char* target;   // nullptr: refused
    };
    // The placeholder matches in any letter case and backslashes become slashes. Containment is
    // judged on the resolved path: "Reports\..\..\x" climbs from /opt/lw/Reports to /opt/x and is
    // refused. It also goes by whole folder names, so /opt/lwx does not count as below /opt/lw
    // although the text starts the same. An empty or relative installation folder refuses even a
    // harmless target, as there is no fixed place to measure from.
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

// Adds the two steps the tests share, loading a package and applying it; database, folders and log
// come from the base fixture.
class InstallerTest : public NotificatorTest {
protected:
    // The package always has the same name, so a second call within one test overwrites the first
    // package. The files need not match the manifest, which lets tests list paths that the archive
    // does not contain.
    void Load(TUpdate& update, const QByteArray& manifest, const QList<QPair<QByteArray, QByteArray>>& files)
    {
        update.LoadPackage(WritePackage(Scratch() + QStringLiteral("/Update1.upd"), Package(manifest, files)));
    }
    // Each call uses a fresh TUpdate and TInstaller, so two calls in one test share only the
    // database, the registry and the files on disk. Exceptions pass through to the caller. The
    // filter names the entry type that is also installed when its version equals the recorded one;
    // other types need a higher version.
    void Apply(const QByteArray& manifest, const QList<QPair<QByteArray, QByteArray>>& files, const QString& filter = "SQL")
    {
        TUpdate update;
        Load(update, manifest, files);
        TInstaller installer;
        installer.SetConnection(&Connection());
        installer.ApplyUpdate(update, filter);
    }
};

// Of the five child elements three entries remain: "note" is passed over, and the second "\a.sql"
// replaces the first. The survivor sits at the later position, so the order is b.rpt, a.sql,
// c.sql.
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
    // c.sql has no version attribute and reads as zeros. It is not in the archive either, and
    // loading still lists it.
    EXPECT_TRUE(update.GetFile(2).Version.Equals(0, 0, 0, 0));
    // The leading backslash of the manifest path leads to no doubled slash and no absolute path;
    // the file lies directly in the temporary folder.
    EXPECT_EQ(update.SourcePath(1), update.TempDir() + QStringLiteral("/a.sql"));
    EXPECT_TRUE(QFileInfo(update.SourcePath(1)).isFile());
    EXPECT_TRUE(QFileInfo(update.TempDir()).isDir());
    // The mask keeps only the read bits of group and others, so an empty result means that only
    // the owner can read the unpacked files.
    EXPECT_EQ(QFileInfo(update.TempDir()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

// The packages hold nothing but the manifest, so the refusal has to come from reading the entries.
// The path is quoted in the message as written, with its backslashes.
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
            // Reached only when Load accepts the entry. An exception of another type is not caught
            // below and fails the test as well.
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
        // The inner scope ends the TUpdate, whose destructor removes the folder; the path is kept
        // outside because the object is gone by the time of the checks.
        TUpdate update;
        temp = update.TempDir();
        // The link points at a folder with a file in it. A recursive removal that entered the link
        // would delete "precious", while a correct one removes just the link.
        QFile::link(outside, temp + QStringLiteral("/link"));
    }
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/precious")));
}

// Covers what RunSqlScript lets pass. An "already exists" or duplicate key error costs the batch
// it occurs in, and the script goes on and commits.
TEST_F(InstallerTest, ScriptRunsWholeAndToleratedErrorsSkipOnlyTheirBatch)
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
                                // primary key taken: tolerated, and the whole batch is undone
                                "insert into T1 (ID, NAME) values (3, 'three'); insert into T1 (ID, NAME) values (1, 'again')",
                                "go",
                                "create table T2 (ID int) -- the next batch still runs",
                                "go",
                                "create table T3 (ID int)"})
                             .toUtf8());
    installer.RunSqlScript(script);
    // Two rows, not three: row 3 was inserted without error, but it shares a batch with the
    // duplicate key and is undone with it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM T1")).ToInt(), 2);
    // The quoted 'go' reached the table as data, so the batch was not cut at that point.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM T1 WHERE ID = 1")).ToString(), QStringLiteral("go"));
    EXPECT_TRUE(TableExists(QStringLiteral("T2")));
    // No "go" follows the statement for T3, so it is left over as rest and never run.
    EXPECT_FALSE(TableExists(QStringLiteral("T3")));
    EXPECT_FALSE(Connection().InTransaction());
    EXPECT_TRUE(Logged(LogLevel::Error).isEmpty()) << Logged(LogLevel::Error).join('\n').toStdString();
    const QStringList warnings = Logged(LogLevel::Warning);
    // The single warning is about the leftover text, which also shows that the two tolerated
    // errors raise no warnings of their own.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("after the last \"go\"")));
}

// A script is all or nothing: a failing batch undoes the batches before it, and a script
// that manages transactions itself is refused before anything runs.
TEST_F(InstallerTest, FailingOrSelfCommittingScriptLeavesNothing)
{
    struct Case {
        const char* what;
        QString script;
        const char* logged;
    };
    // T4 is created ahead of the offending statement in each case, so its absence shows that the
    // earlier work was undone or never started. T5 comes after it or is missing from the script.
    const Case cases[] = {
        {"failing batch",
         Lines({"create table T4 (ID int)", "go", "insert into NO_SUCH_TABLE values (1)", "GO", "create table T5 (ID int)", "go"}),
         "NO_SUCH_TABLE"},
        {"own commit", Lines({"create table T4 (ID int)", "go", "commit", "go", "create table T5 (ID int)", "go"}), "\"COMMIT\""},
        {"own transaction", Lines({"create table T4 (ID int); BEGIN TRANSACTION; create table T5 (ID int)", "go"}), "\"BEGIN\""},
        {"vacuum", Lines({"create table T4 (ID int)", "go", "vacuum", "go"}), "\"VACUUM\""},
    };
    // One database serves all cases. That works because each must leave nothing behind; a T4
    // surviving one case would spoil the next.
    OpenDatabase(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TInstaller installer;
        installer.SetConnection(&Connection());
        const QString script = Scratch() + QStringLiteral("/bad.sql");
        WritePackage(script, c.script.toUtf8());
        bool afterCommit = false;
        // The second argument is a callback for work that belongs after the commit; a script that
        // throws must not trigger it.
        EXPECT_THROW(installer.RunSqlScript(script, [&] { afterCommit = true; }), lw::Exception);
        EXPECT_FALSE(afterCommit);
        EXPECT_FALSE(TableExists(QStringLiteral("T4")));
        EXPECT_FALSE(TableExists(QStringLiteral("T5")));
        EXPECT_FALSE(Connection().InTransaction());
        const QString errors = Logged(LogLevel::Error).join('\n');
        // The server's own text names the table as it keeps it (PostgreSQL in lower case).
        EXPECT_TRUE(errors.contains(QLatin1String(c.logged), Qt::CaseInsensitive)) << errors.toStdString();
        // A leading quote in the expected text marks the cases refused for a statement of their
        // own; there the log has to name the script file too.
        if (c.logged[0] == '"') {
            EXPECT_TRUE(errors.contains(QStringLiteral("bad.sql"))) << errors.toStdString();
        }
    }
}

// The function returns the first such keyword in upper case, or an empty text if there is none:
// "savepoint a; release a" gives SAVEPOINT. A keyword counts only at the start of a statement, so
// the END that closes a CASE does not. A trigger body runs from its BEGIN to the matching END, and
// the semicolons inside start no new statement. If the CASE's END closed the body too early, the
// trigger's own END would be reported; after the real end, "commit" is found again.
TEST(SqlBatchesTest, TransactionStatementsAreFoundOnlyWhereTheyRun)
{
    const struct {
        const char* batch;
        const char* found;
    } cases[] = {
        {"begin transaction", "BEGIN"},
        {"insert into T values (1);\r\n  Commit", "COMMIT"},
        {"end", "END"},
        {"ROLLBACK", "ROLLBACK"},
        {"SAVE TRAN x", "SAVE"},
        {"savepoint a; release a", "SAVEPOINT"},
        {"vacuum", "VACUUM"},
        {"select 1; begin", "BEGIN"},
        {"insert into T values ('; commit')", ""},
        {"-- commit\r\ninsert into T values (1)", ""},
        {"/* rollback; */ select 1", ""},
        {"select [begin] from T; update T set \"end\" = 1", ""},
        {"update T set A = CASE WHEN B = 1 THEN 2 END", ""},
        {"CREATE TRIGGER tr AFTER INSERT ON T BEGIN UPDATE T SET A = CASE WHEN 1 THEN 2 END; DELETE FROM U; END; select 1", ""},
        {"create temp trigger tr after insert on T begin delete from U; end;\r\ncommit", "COMMIT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lw::notificator::TransactionStatement(QString::fromUtf8(c.batch)), QString::fromUtf8(c.found)) << c.batch;
}

// A failed entry leaves its own rows and the recorded version as they were; the
// entries before it stay installed.
TEST_F(InstallerTest, FailedScriptEntryRecordsNoVersion)
{
    OpenDatabase(true, TVersionInfo(1, 0, 0, 5));
    Exec(QStringLiteral("create table FIX_T (ID int)"));
    EXPECT_THROW(Apply("<update>"
                       "<file type=\"SQL\" version=\"1.0.0.6\" path=\"first.sql\"/>"
                       "<file type=\"SQL\" version=\"1.0.0.8\" path=\"second.sql\"/>"
                       "</update>",
                       {{"first.sql", "insert into FIX_T values (6)\r\ngo\r\n"},
                        {"second.sql", "insert into FIX_T values (8)\r\ngo\r\ninsert into FIX_T values (8, 'x')\r\ngo\r\n"}}),
                 lw::Exception);
    // The first batch of second.sql had inserted 8 before the second failed with two values for
    // one column; the rollback covers the entry's whole script.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM FIX_T WHERE ID = 8")).ToInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM FIX_T WHERE ID = 6")).ToInt(), 1);
    // The version is recorded entry by entry, not at the end of the run, so the finished first
    // entry counts.
    EXPECT_EQ(RecordedVersion()->Text(), QStringLiteral("1.0.0.6"));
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

// A link planted in "LW Directory" is never written through: one at the file's name is
// replaced by the copy, a linked folder ends the installation with nothing written.
TEST_F(InstallerTest, CopiesNeverFollowLinksInTheInstallationFolder)
{
    OpenDatabase(true, TVersionInfo(1, 0, 0, 5));
    const QString outside = Scratch() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    const QString victim = outside + QStringLiteral("/victim.rpt");
    WritePackage(victim, "precious");
    QDir().mkpath(LWDirectory() + QStringLiteral("/Reports"));
    // The two links cover different cases: this one stands where the copied file itself goes, the
    // next one is a folder on the way to the target.
    ASSERT_TRUE(QFile::link(victim, LWDirectory() + QStringLiteral("/Reports/Sales.rpt")));
    ASSERT_TRUE(QFile::link(outside, LWDirectory() + QStringLiteral("/Help")));

    Apply("<update><file type=\"copy\" version=\"1.0.0.6\" installpath=\"{$lwinstalldir}\\Reports\" path=\"Sales.rpt\"/></update>",
          {{"Sales.rpt", "new layout"}});
    const QString copied = LWDirectory() + QStringLiteral("/Reports/Sales.rpt");
    // Checked before reading, because opening a link would show the content of its target and hide
    // a copy written through it.
    EXPECT_FALSE(QFileInfo(copied).isSymLink());
    QFile layout(copied);
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    EXPECT_EQ(layout.readAll(), QByteArray("new layout"));

    // Both targets lead through the linked Help folder, and the second would also need a new
    // subfolder there.
    EXPECT_THROW(Apply("<update><file type=\"copy\" version=\"1.0.0.7\" installpath=\"{$lwinstalldir}\\Help\" path=\"victim.rpt\"/>"
                       "<file type=\"copy\" version=\"1.0.0.7\" installpath=\"{$lwinstalldir}\\Help\\Sub\" path=\"x.rpt\"/></update>",
                       {{"victim.rpt", "evil"}, {"x.rpt", "evil"}}),
                 lw::Exception);
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // This covers both runs: neither the replaced link nor the linked folder let new content reach
    // the file.
    EXPECT_EQ(kept.readAll(), QByteArray("precious"));
    // The listing includes folders, so a "Sub" created through the link would show up as well.
    EXPECT_EQ(QDir(outside).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"victim.rpt"});
    EXPECT_EQ(RecordedVersion()->Text(), QStringLiteral("1.0.0.6"));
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
