// The backup job texts: values enter only as literals or quoted identifiers, and
// read back unchanged.
#include "platform/db/BackupCommands.h"

#include <gtest/gtest.h>

// Builds a command from three values, then reads them back by two routes: the first literal split
// into directory and file, and the parse of the whole command. The values carry quotes, statement
// ends and comment marks, which must come back as plain data.
TEST(BackupCommands, ValuesAreQuotedAndReadBack)
{
    struct Case {
        const char* directory;
        const char* file;
        const char* database;
    } const cases[] = {
        {"\\\\host\\share", "Backup", "Ledgerwick"},
        {"C:\\Backups\\O'Brien's", "it's", "Bob's Books"},
        {"/home/ann/backups", "x'; drop table T; --", "db'--"},
        {"\\\\host\\share", "", "Ledgerwick"},
    };
    for (const Case& c : cases) {
        const QString directory = QString::fromUtf8(c.directory);
        const QString file = QString::fromUtf8(c.file);
        const QString database = QString::fromUtf8(c.database);
        const QString command = TBackupCommands::ScheduledBackup(directory, file, database);
        // Every quote inside a value is doubled, so the text has an even number of them.
        EXPECT_EQ(command.count(QLatin1Char('\'')) % 2, 0) << c.file;
        // A fatal check, because the next step dereferences the optional.
        ASSERT_TRUE(TBackupCommands::FirstLiteral(command)) << c.file;
        QString readDirectory, readFile;
        // The split is at the last backslash, so "\\host\share\Backup" gives "\\host\share" and
        // "Backup". With an empty file name the target ends in the backslash, and the file reads
        // back empty.
        TBackupCommands::SplitTarget(*TBackupCommands::FirstLiteral(command), readDirectory, readFile);
        EXPECT_EQ(readDirectory, directory) << c.file;
        EXPECT_EQ(readFile, file) << c.file;
        const auto parsed = TBackupCommands::ParseScheduledBackup(command);
        ASSERT_TRUE(parsed) << c.file;
        // The joining character is a backslash even when the directory itself is written with
        // forward slashes.
        EXPECT_EQ(parsed->Target, directory + QLatin1Char('\\') + file);
        EXPECT_EQ(parsed->Database, database);
    }

    EXPECT_EQ(TBackupCommands::Literal(QStringLiteral("a'b''c")), QStringLiteral("'a''b''''c'"));
    // Only the closing bracket is doubled, as it alone could end the identifier; the opening one
    // stays single.
    EXPECT_EQ(TBackupCommands::Identifier(QStringLiteral("Books]; drop [x")), QStringLiteral("[Books]]; drop [x]"));
    EXPECT_EQ(TBackupCommands::KillSteps(QStringLiteral("O'Neil")), QStringLiteral("exec bk_add_kill_steps 'O''Neil'"));
    // One value is needed in both forms: the path goes in as a literal and the database name as a
    // bracketed identifier.
    const QString restore = TBackupCommands::DoRestore(QStringLiteral("My]DB"), QStringLiteral("\\\\h\\s\\it's.bak"));
    EXPECT_TRUE(restore.contains(QStringLiteral("'AccountingBak', '\\\\h\\s\\it''s.bak'"))) << restore.toStdString();
    EXPECT_TRUE(restore.contains(QStringLiteral("restore database [My]]DB] from AccountingBak"))) << restore.toStdString();
    // Without a literal there is no target; a text of another shape is no scheduled backup.
    EXPECT_FALSE(TBackupCommands::FirstLiteral(QStringLiteral("exec bk_do_backup")));
    // The parser must match the text to its end; a further statement after the second literal
    // makes it return nothing.
    EXPECT_FALSE(TBackupCommands::ParseScheduledBackup(QStringLiteral("exec bk_do_backup 'x', 'Books'; delete from T")));
    QString directory, file;
    // With no backslash the whole text counts as the directory.
    TBackupCommands::SplitTarget(QStringLiteral("NoSeparator"), directory, file);
    EXPECT_EQ(directory, QStringLiteral("NoSeparator"));
    EXPECT_EQ(file, QString());
    // The date and time parts are added without leading zeros, so March is 3 and not 03.
    EXPECT_EQ(TBackupCommands::RunFileName(QStringLiteral("D:\\b\\Backup"), QDateTime(QDate(2027, 3, 4), QTime(5, 6, 7))),
              QStringLiteral("D:\\b\\Backup2027_3_4_5_6_7.bak"));
}

// Outer blanks are trimmed before the host is put in quotes. A quote or a tab inside the name, or
// nothing left after trimming, gives an empty optional instead of a command.
TEST(BackupCommands, HostNamesThatCannotBeOneArgumentGetNoWarning)
{
    struct Case {
        const char* host;
        const char* command;   // nullptr: no step
    } const cases[] = {
        {"  ACCT-PC ", "net send \"ACCT-PC\" \"Achtung! The database will be restored in 5 minutes. Close all programs that use it.\""},
        {"bad\"host", nullptr},
        {"tab\thost", nullptr},
        {"   ", nullptr},
    };
    for (const Case& c : cases) {
        const auto command = TBackupCommands::NetSend(QString::fromLatin1(c.host));
        if (!c.command) {
            EXPECT_FALSE(command) << c.host;
            // Skips the dereference below, since there is no command to compare.
            continue;
        }
        ASSERT_TRUE(command) << c.host;
        EXPECT_EQ(*command, QString::fromLatin1(c.command));
    }
}
