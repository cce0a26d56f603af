/*
 * Exercises Registry, Hive and SecretStore on real files in a temporary directory: names matched
 * without regard to case, typed values, file modes, and changes made by other processes. The
 * fixture points LEDGERWICK_CONFIG_DIR at a fresh path for each test and puts the old setting back
 * afterwards, so every test starts with empty hives. A Registry works from a current key that
 * OpenKey moves, so the order of opens matters. Hive objects of their own, raw file bytes and
 * forked children give a second view of what was really stored.
 */
#include "platform/registry/ConfigDir.h"
#include "platform/registry/ERegistryException.h"
#include "platform/registry/Registry.h"
#include "platform/registry/SecretStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lw::registry;

namespace {

// Has no leading backslash, so it counts from the root while no key is open. Tests that already
// have a key open put a backslash in front.
const QString kLedgerwick = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick");

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FTemp.isValid());
        // A null array means that the variable was not set. TearDown relies on this to choose
        // between removing it and restoring it.
        FOldConfig = qgetenv("LEDGERWICK_CONFIG_DIR");
        FConfig = FTemp.path() + QStringLiteral("/config/ledgerwick");  // missing: created on first use
        qputenv("LEDGERWICK_CONFIG_DIR", QFile::encodeName(FConfig));
    }
    void TearDown() override
    {
        if (FOldConfig.isNull())
            qunsetenv("LEDGERWICK_CONFIG_DIR");
        else
            qputenv("LEDGERWICK_CONFIG_DIR", FOldConfig);
    }

    // Each root has a JSON file of its own, named after it.
    QString HivePath(Root root) const { return FConfig + QLatin1Char('/') + RootName(root) + QStringLiteral(".json"); }

    // Answers an empty array for a file that cannot be opened, so a check that some bytes are
    // absent also holds for a hive that was never written.
    static QByteArray FileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The mask keeps the permission and special bits and drops the file type. A failed stat gives
    // 0, which matches none of the expected modes.
    static unsigned Mode(const QString& path)
    {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return 0;
        return st.st_mode & 07777;
    }

    // Runs work in a forked child that only touches files; answers its exit code.
    static pid_t Spawn(const std::function<void()>& work)
    {
        const pid_t pid = ::fork();
        // The child must leave through _exit and not by returning. It holds a copy of the fixture,
        // whose QTemporaryDir would delete the directory the parent still uses, and the test run
        // would go on in both processes.
        if (pid == 0) {
            int code = 0;
            try {
                work();
            } catch (...) {
                // Keeps an exception from unwinding into the test framework inside the child. Code
                // 3 stays distinct from the 1 and 2 that the secret test uses.
                code = 3;
            }
            ::_exit(code);
        }
        return pid;
    }
    // Collects the child and gives its exit code. A child ended by a signal gives -1, so a crash
    // cannot pass for the 0 that the tests expect.
    static int Wait(pid_t pid)
    {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    // Removes the directory and the files in it when the fixture is destroyed, which happens after
    // TearDown.
    QTemporaryDir FTemp;
    QByteArray FOldConfig;
    // Lies two levels below FTemp, and neither level exists at the start, so first use has to
    // create both; FilesAreOwnerOnly checks the mode of each.
    QString FConfig;
};

TEST_F(RegistryTest, TwoProcessesWritingOneKeyLoseNothing)
{
    constexpr int kWrites = 200;
    // Each process opens a Registry of its own, so the two share the file and no objects. The
    // prefixes keep their names apart, so a write based on an outdated copy shows up as a missing
    // value.
    const auto writer = [](const QString& prefix) {
        Registry registry(HKEY_LOCAL_MACHINE);
        // In the child, Spawn turns this into exit code 3; in the parent, the exception fails the
        // test.
        if (!registry.OpenKey(kLedgerwick + QStringLiteral("\\Shared"), true))
            throw std::runtime_error("open");
        for (int i = 0; i < kWrites; ++i)
            registry.WriteString(prefix + QString::number(i), prefix + QStringLiteral(" value ") + QString::number(i));
    };
    // Started before the parent's own loop, so that the two runs can overlap.
    const pid_t child = Spawn([&] { writer(QStringLiteral("Child")); });
    ASSERT_GT(child, 0);
    writer(QStringLiteral("Parent"));
    ASSERT_EQ(Wait(child), 0);

    Registry registry(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(kLedgerwick + QStringLiteral("\\Shared"), false));
    // 200 names from each side make 400; a smaller number means that one process wrote over the
    // other's changes.
    EXPECT_EQ(registry.GetValueNames().size(), 2 * kWrites);
    for (const QString& prefix : {QStringLiteral("Child"), QStringLiteral("Parent")})
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(registry.ReadString(prefix + QString::number(i), QString()),
                      prefix + QStringLiteral(" value ") + QString::number(i));
    // A fresh reader of the file agrees with the cached one.
    Hive fresh(HivePath(HKEY_LOCAL_MACHINE));
    EXPECT_EQ(fresh.ValueNames(Hive::SplitKeyPath(kLedgerwick + QStringLiteral("\\Shared"))).size(), 2 * kWrites);
}

TEST_F(RegistryTest, ReaderSeesEveryChangeOfAnotherProcess)
{
    Registry registry(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(kLedgerwick, true));
    // Same-sized values written in quick turns: a change must never hide
    // behind an equal size and time stamp.
    for (int i = 0; i < 30; ++i) {
        // Padded to three digits, so turn 7 gives "P007" and "C007" and the file keeps its size
        // from turn to turn.
        const QString mine = QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString theirs = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
        registry.WriteString(QStringLiteral("Turn"), mine);
        // Reading here makes sure that this Registry has seen its own value before the child
        // replaces it.
        ASSERT_EQ(registry.ReadString(QStringLiteral("Turn"), QString()), mine);
        const pid_t child = Spawn([&] {
            Registry other(HKEY_CURRENT_USER);
            // The key need not be created, since the parent has done that before the first turn.
            other.OpenKey(kLedgerwick, false);
            other.WriteString(QStringLiteral("Turn"), theirs);
        });
        // The child has to be finished before the next read, or the old value could still be the
        // right answer.
        ASSERT_EQ(Wait(child), 0);
        ASSERT_EQ(registry.ReadString(QStringLiteral("Turn"), QString()), theirs) << "turn " << i;
    }
}

TEST_F(RegistryTest, PathsDifferingInLeadingBackslashOrCaseNameOneKey)
{
    Registry writer(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(writer.OpenKey(kLedgerwick, true));
    writer.WriteString(QStringLiteral("LW Directory"), QStringLiteral("/opt/ledgerwick"));

    // The spellings vary the leading backslash, the case and a trailing backslash, the last one
    // all three together.
    for (const char* path : {"\\SOFTWARE\\Brindlecote, Inc.\\Ledgerwick", "software\\BRINDLECOTE, INC.\\ledgerwick",
                             "SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\", "\\software\\brindlecote, inc.\\LedgerWick\\"}) {
        SCOPED_TRACE(path);
        Registry reader(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reader.KeyExists(QString::fromLatin1(path)));
        ASSERT_TRUE(reader.OpenKey(QString::fromLatin1(path), false));
        EXPECT_EQ(reader.ReadString(QStringLiteral("lw directory"), QString()), QStringLiteral("/opt/ledgerwick"));
        // Back to the root, because a path without a leading backslash would otherwise be looked
        // for below the key just opened.
        reader.CloseKey();
        // Opening with create set has to find the existing key; a second key made by mistake would
        // have no values to list.
        ASSERT_TRUE(reader.OpenKey(QString::fromLatin1(path), true));
        EXPECT_EQ(reader.GetValueNames(), QStringList{QStringLiteral("LW Directory")});
    }
    // The machine and the user hive are apart.
    EXPECT_FALSE(Registry(HKEY_CURRENT_USER).KeyExists(kLedgerwick));
}

TEST_F(RegistryTest, NamesKeepTheCaseFirstWritten)
{
    {
        // Lives in a block of its own, so it is gone before the file is read back below.
        Registry registry(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Brindlecote, Inc.\\Ledgerwick"), true));
        registry.WriteInteger(QStringLiteral("Interval"), 5);
        // Just the last part of this path is new. The parts in capitals match existing keys and
        // must not rename them.
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\SOFTWARE\\BRINDLECOTE, INC.\\LEDGERWICK\\Web Notificator"), true));
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\software\\brindlecote, inc.\\ledgerwick"), false));
        // Replaces the 5 stored as "Interval": the value changes to 7 while the name keeps its
        // first spelling.
        registry.WriteInteger(QStringLiteral("INTERVAL"), 7);
    }
    // Read back from the file by a reader of its own.
    Hive hive(HivePath(HKEY_LOCAL_MACHINE));
    // An empty path stands for the root of the hive. "Software" is the spelling used at creation,
    // although the later opens wrote it in other ways.
    EXPECT_EQ(hive.KeyNames({}), QStringList{QStringLiteral("Software")});
    EXPECT_EQ(hive.KeyNames(Hive::SplitKeyPath(kLedgerwick)), QStringList{QStringLiteral("Web Notificator")});
    EXPECT_EQ(hive.ValueNames(Hive::SplitKeyPath(kLedgerwick)), QStringList{QStringLiteral("Interval")});
    EXPECT_EQ(hive.ReadValue(Hive::SplitKeyPath(kLedgerwick), QStringLiteral("interval")), ValueData(qint32(7)));
    // Looks at the raw file, so the spelling is shown to be kept on disk and not just in the
    // answers of Hive.
    EXPECT_TRUE(FileBytes(HivePath(HKEY_LOCAL_MACHINE)).contains("\"Brindlecote, Inc.\""));
}

TEST_F(RegistryTest, OpenKeyFailsOnAMissingKeyUnlessAskedToCreate)
{
    Registry registry(HKEY_CURRENT_USER);
    EXPECT_FALSE(registry.OpenKey(kLedgerwick, false));
    // A refused open must leave nothing behind, not even an empty key.
    EXPECT_FALSE(registry.KeyExists(kLedgerwick));
    EXPECT_TRUE(registry.OpenKey(kLedgerwick, true));
    EXPECT_EQ(registry.CurrentPath(), kLedgerwick);
    // Without a leading "\" a path starts at the open key.
    EXPECT_TRUE(registry.OpenKey(QStringLiteral("EzErrors"), true));
    EXPECT_EQ(registry.CurrentPath(), kLedgerwick + QStringLiteral("\\EzErrors"));
    EXPECT_FALSE(registry.OpenKey(QStringLiteral("Missing"), false));
    // The leading backslash makes this path count from the root again, whichever key is open.
    EXPECT_TRUE(registry.OpenKey(QStringLiteral("\\") + kLedgerwick, false));
    // "Missing" does not appear here, so the failed relative open created nothing either.
    EXPECT_EQ(registry.GetKeyNames(), QStringList{QStringLiteral("EzErrors")});
    registry.CloseKey();
    // With no key open, the names listed are those at the root of the hive.
    EXPECT_EQ(registry.GetKeyNames(), QStringList{QStringLiteral("SOFTWARE")});
}

TEST_F(RegistryTest, AValueOfAnotherTypeOrAMissingOneReadsAbsent)
{
    Registry registry(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(kLedgerwick, true));
    registry.WriteString(QStringLiteral("Text"), QStringLiteral("5"));
    registry.WriteInteger(QStringLiteral("Number"), 5);
    registry.WriteBinaryData(QStringLiteral("Four bytes"), QByteArray("\x01\x02\x03\x04", 4));

    // One flag for each kind of read, telling whether it should find the value. ReadBool has no
    // flag of its own, since it follows the integer one.
    struct Case {
        const char* name;
        bool string, integer, binary, dateTime;
    };
    // The text "5" is not converted to a number, nor the number to text. Four bytes are no date,
    // as a date is stored in eight.
    for (const Case& c : {Case{"Text", true, false, false, false}, Case{"Number", false, true, false, false},
                          Case{"Four bytes", false, false, true, false}, Case{"Missing", false, false, false, false}}) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(registry.ReadString(name).has_value(), c.string);
        EXPECT_EQ(registry.ReadInteger(name).has_value(), c.integer);
        EXPECT_EQ(registry.ReadBool(name).has_value(), c.integer);
        EXPECT_EQ(registry.ReadBinaryData(name).has_value(), c.binary);
        EXPECT_EQ(registry.ReadDateTime(name).has_value(), c.dateTime);
        EXPECT_EQ(registry.ValueExists(name), c.string || c.integer || c.binary);
        if (!c.string) {
            // The overload with a default treats a value of another type like a missing one.
            EXPECT_EQ(registry.ReadString(name, QStringLiteral("default")), QStringLiteral("default"));
        }
        if (!c.integer) {
            EXPECT_EQ(registry.ReadInteger(name, -1), -1);
        }
    }
    // Writing another type replaces the value.
    registry.WriteInteger(QStringLiteral("Text"), 6);
    // A name holds one value with one type, so the integer leaves no text behind under the same
    // name.
    EXPECT_FALSE(registry.ReadString(QStringLiteral("Text")).has_value());
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("Text")), 6);
}

TEST_F(RegistryTest, BooleansAreIntegersAndDatesAreLittleEndianDoubles)
{
    Registry registry(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(kLedgerwick + QStringLiteral("\\Web Notificator"), true));
    registry.WriteBool(QStringLiteral("Enabled"), true);
    registry.WriteBool(QStringLiteral("Disabled"), false);
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("Enabled")), 1);
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("Disabled")), 0);
    registry.WriteInteger(QStringLiteral("Other"), 2);
    // Any number other than 0 should read as true; 2 stands for those that WriteBool does not
    // produce.
    EXPECT_EQ(registry.ReadBool(QStringLiteral("Other")), true);

    const lw::TDateTime firstOf2000 = 36526.0;
    // The fraction is the time of day, .75 being 18:00. It has an exact binary form, so comparing
    // for equality is sound.
    const lw::TDateTime withTime = 45292.75;
    registry.WriteDateTime(QStringLiteral("Last Read Message"), withTime);
    registry.WriteDateTime(QStringLiteral("Last Date"), firstOf2000);
    // The double 36526.0 is 0x40E1D5C000000000, written here from its lowest byte up. The length
    // of 8 has to be given, because the literal starts with zero bytes and would otherwise count
    // as empty.
    const QByteArray expected("\x00\x00\x00\x00\xC0\xD5\xE1\x40", 8);  // 36526.0
    EXPECT_EQ(registry.ReadBinaryData(QStringLiteral("Last Date")), expected);
    EXPECT_EQ(registry.ReadDateTime(QStringLiteral("Last Read Message")), withTime);
    EXPECT_EQ(registry.ReadDateTime(QStringLiteral("Last Date"), 0.0), firstOf2000);
}

TEST_F(RegistryTest, FilesAreOwnerOnly)
{
    // Written with no key open, so the value sits at the root. Each of these three calls creates
    // one of the files checked below.
    Registry(HKEY_LOCAL_MACHINE).WriteString(QStringLiteral("Machine"), QStringLiteral("m"));
    Registry(HKEY_CURRENT_USER).WriteString(QStringLiteral("User"), QStringLiteral("u"));
    SecretStore().Write(HKEY_LOCAL_MACHINE, kLedgerwick, QStringLiteral("psw"), QStringLiteral("pa55"));

    EXPECT_EQ(ConfigDir(), FConfig);
    EXPECT_EQ(Mode(FConfig), 0700u);
    // The parent directory had to be created as well and gets the same mode as the one inside it.
    EXPECT_EQ(Mode(FTemp.path() + QStringLiteral("/config")), 0700u);
    for (const QString& file : {HivePath(HKEY_LOCAL_MACHINE), HivePath(HKEY_CURRENT_USER), FConfig + QStringLiteral("/secrets.json")}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(Mode(file), 0600u);
        // Each file has a lock file next to it, which must be closed to other users too.
        EXPECT_EQ(Mode(file + QStringLiteral(".lock")), 0600u);
    }
    // A hive someone left readable becomes owner-only at the next change.
    ASSERT_EQ(::chmod(QFile::encodeName(HivePath(HKEY_CURRENT_USER)).constData(), 0644), 0);
    // The new text differs from the stored "u", so there is a real change to write.
    Registry(HKEY_CURRENT_USER).WriteString(QStringLiteral("User"), QStringLiteral("changed"));
    EXPECT_EQ(Mode(HivePath(HKEY_CURRENT_USER)), 0600u);
}

TEST_F(RegistryTest, DeleteKeyErasesSubKeysAndValues)
{
    Registry registry(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(kLedgerwick + QStringLiteral("\\Web Notificator\\Inner"), true));
    registry.WriteString(QStringLiteral("Deep"), QStringLiteral("d"));
    // "Inner" is open at this point, so the path needs its leading backslash to start from the
    // root.
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\") + kLedgerwick + QStringLiteral("\\Web Notificator"), false));
    registry.WriteInteger(QStringLiteral("Interval"), 60);
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\") + kLedgerwick, false));
    registry.WriteString(QStringLiteral("Language"), QStringLiteral("English"));

    Registry holder(HKEY_LOCAL_MACHINE);  // another user of the key being erased
    ASSERT_TRUE(holder.OpenKey(kLedgerwick + QStringLiteral("\\Web Notificator"), false));

    // The name counts from the open key and is matched without regard to case; "Inner" and both
    // integer and text values below go with it.
    EXPECT_TRUE(registry.DeleteKey(QStringLiteral("web notificator")));
    // A second try answers false, so the result tells whether there was anything to erase.
    EXPECT_FALSE(registry.DeleteKey(QStringLiteral("Web Notificator")));
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("Web Notificator")));
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("Web Notificator\\Inner")));
    EXPECT_EQ(registry.GetKeyNames(), QStringList());
    // A value of the parent key survives when one of its subkeys is erased.
    EXPECT_EQ(registry.ReadString(QStringLiteral("Language"), QString()), QStringLiteral("English"));
    // The holder still points at the erased key. Reading finds nothing, while writing throws and
    // does not bring the key back.
    EXPECT_FALSE(holder.ValueExists(QStringLiteral("Interval")));
    EXPECT_THROW(holder.WriteInteger(QStringLiteral("Interval"), 1), ERegistryException);

    // Created again, the key starts empty.
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Web Notificator"), true));
    EXPECT_EQ(registry.GetValueNames(), QStringList());
    EXPECT_EQ(registry.GetKeyNames(), QStringList());

    // Erasing the open key closes it.
    Registry erasing(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(erasing.OpenKey(kLedgerwick + QStringLiteral("\\Web Notificator"), false));
    // Erases a key far above the open one, so the open key disappears along with everything else
    // under it.
    EXPECT_TRUE(erasing.DeleteKey(QStringLiteral("\\SOFTWARE")));
    EXPECT_EQ(erasing.CurrentPath(), QString());
    // "SOFTWARE" was the one key at the root, so nothing is left to list.
    EXPECT_EQ(erasing.GetKeyNames(), QStringList());
    // The root itself cannot be erased.
    EXPECT_FALSE(erasing.DeleteKey(QStringLiteral("\\")));
}

TEST_F(RegistryTest, DeleteValueRemovesOnlyThatValue)
{
    Registry registry(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(kLedgerwick, true));
    registry.WriteString(QStringLiteral("User Name"), QStringLiteral("sa"));
    registry.WriteString(QStringLiteral("Database Name"), QStringLiteral("Demo"));
    EXPECT_TRUE(registry.DeleteValue(QStringLiteral("USER NAME")));
    // The value went under its other spelling just before, so this call finds nothing and answers
    // false.
    EXPECT_FALSE(registry.DeleteValue(QStringLiteral("User Name")));
    EXPECT_EQ(registry.GetValueNames(), QStringList{QStringLiteral("Database Name")});
}

TEST_F(RegistryTest, SecretsLiveOnlyInTheSecretStore)
{
    const QString secret = QStringLiteral("Sw0rdfish-secret");
    Registry registry(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(kLedgerwick + QStringLiteral("\\Web Notificator"), true));
    registry.WriteString(QStringLiteral("User Name"), QStringLiteral("notifier"));
    SecretStore store;
    // A secret is filed by root, key path and name, the same three parts that find a registry
    // value.
    store.Write(HKEY_LOCAL_MACHINE, registry.CurrentPath(), QStringLiteral("psw"), secret);

    // Matched like registry names; the roots are apart.
    EXPECT_EQ(SecretStore().Read(HKEY_LOCAL_MACHINE, QStringLiteral("\\software\\BRINDLECOTE, inc.\\Ledgerwick\\web notificator"),
                                 QStringLiteral("PSW")),
              secret);
    // The same path and name under the user root must not find it.
    EXPECT_FALSE(store.Read(HKEY_CURRENT_USER, registry.CurrentPath(), QStringLiteral("psw")).has_value());
    EXPECT_FALSE(registry.ValueExists(QStringLiteral("psw")));

    const QByteArray needle = secret.toUtf8();
    EXPECT_FALSE(FileBytes(HivePath(HKEY_LOCAL_MACHINE)).contains(needle));
    EXPECT_FALSE(FileBytes(HivePath(HKEY_CURRENT_USER)).contains(needle));
    // A hit here shows that the search works, which gives the two misses above their meaning.
    EXPECT_TRUE(FileBytes(FConfig + QStringLiteral("/secrets.json")).contains(needle));

    // Another process reads it, then erases it.
    const pid_t child = Spawn([&] {
        // The child makes a store of its own and so depends on the file. Exit code 1 means that
        // the secret read differently, 2 that there was nothing to erase.
        SecretStore other;
        if (other.Read(HKEY_LOCAL_MACHINE, kLedgerwick + QStringLiteral("\\Web Notificator"), QStringLiteral("psw")) != secret)
            ::_exit(1);
        if (!other.Erase(HKEY_LOCAL_MACHINE, kLedgerwick + QStringLiteral("\\Web Notificator"), QStringLiteral("psw")))
            ::_exit(2);
    });
    ASSERT_EQ(Wait(child), 0);
    // This store was created before the child ran, so it has to notice the change on disk. The
    // bytes must be gone from the file as well, not merely marked as erased.
    EXPECT_FALSE(store.Read(HKEY_LOCAL_MACHINE, registry.CurrentPath(), QStringLiteral("psw")).has_value());
    EXPECT_FALSE(FileBytes(FConfig + QStringLiteral("/secrets.json")).contains(needle));
}

TEST_F(RegistryTest, ProgramDirComesFromLWDirectory)
{
    // Three stages follow: no key, a key without the value, and the value in place. The first two
    // both answer an empty string and do not throw.
    EXPECT_EQ(ProgramDirFromRegistry(), QString());
    Registry registry(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(kLedgerwick, true));
    EXPECT_EQ(ProgramDirFromRegistry(), QString());
    registry.WriteString(QStringLiteral("LW Directory"), QStringLiteral("/opt/ledgerwick"));
    EXPECT_EQ(ProgramDirFromRegistry(), QStringLiteral("/opt/ledgerwick"));
}

TEST_F(RegistryTest, ADamagedHiveIsReportedAndLeftAlone)
{
    Registry(HKEY_CURRENT_USER).WriteString(QStringLiteral("Language"), QStringLiteral("English"));
    // JSON cut off in the middle, with its brackets still open, so it cannot be parsed.
    const QByteArray damaged("{\"format\": 1, \"root\": {\"values\": [");
    {
        QFile file(HivePath(HKEY_CURRENT_USER));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
    }
    // Creating the object must not throw even though the file is damaged; the error belongs to the
    // first read or write.
    Registry registry(HKEY_CURRENT_USER);
    EXPECT_THROW(registry.ReadString(QStringLiteral("Language")), ERegistryException);
    // Writing has to fail too. Starting again from an empty hive would wipe out whatever could
    // still be rescued from the file.
    EXPECT_THROW(registry.WriteString(QStringLiteral("Language"), QStringLiteral("German")), ERegistryException);
    EXPECT_EQ(FileBytes(HivePath(HKEY_CURRENT_USER)), damaged);
}

}  // namespace
