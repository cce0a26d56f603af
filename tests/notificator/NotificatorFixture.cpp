/*
 * Gives each test a known registry, installation folder and log, and the means to inspect what the
 * code under test left behind. SetUp clears the keys, points "LW Directory" at the fixture's
 * folder and diverts the log into FLog; TearDown undoes this. The version and server value helpers
 * go through a registry kept behind the database connection, so they need OpenDatabase first.
 */
#include "NotificatorFixture.h"

#include "notificator/NotificatorEngine.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/settings/EzRegistry.h"
#include "platform/registry/Registry.h"
#include "platform/registry/SecretStore.h"

#include <QFile>

namespace n = lw::notificator;

// Secrets are erased one by one by name, apart from the keys. A test that stores one under another
// name has to add it to this list, or it may carry over into the next test.
void ClearServiceRegistry()
{
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    machine.DeleteKey(QString::fromLatin1(n::NotificatorKey));
    machine.DeleteKey(QString::fromLatin1(n::MachineKey));
    lw::registry::SecretStore secrets;
    for (const char* name : {"psw", "Web Password"})
        secrets.Erase(lw::registry::HKEY_LOCAL_MACHINE, QString::fromLatin1(n::NotificatorKey), QLatin1String(name));
}

void NotificatorTest::SetUp()
{
    ClearServiceRegistry();
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    machine.OpenKey(QString::fromLatin1(n::MachineKey), true);
    machine.WriteString(QStringLiteral("LW Directory"), FLWDir.path());
    // The sink captures this, so it must not outlive the fixture; the previous one is kept for
    // TearDown to put back.
    FPreviousSink = n::SetLogSink([this](n::LogLevel level, const QString& text) { FLog.append({level, text}); });
}

void NotificatorTest::TearDown()
{
    n::SetLogSink(FPreviousSink);
    ClearServiceRegistry();
}

// The base call comes first because both branches work through Connection(). Without the key, the
// version argument is ignored.
void NotificatorTest::OpenDatabase(bool withVersionKey, const TVersionInfo& version)
{
    DatabaseTest::OpenDatabase();
    const QString key = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Version");
    if (!withVersionKey) {
        // A database the program made has the key (the PostgreSQL test databases are copies of one).
        TEZDataProvider provider(Connection());
        TEzRegistry registry(&provider);
        registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
        registry.DeleteKey(key);
    } else {
        WriteServerValue(key, QStringLiteral("Major"), version.Major);
        WriteServerValue(key, QStringLiteral("Minor"), version.Minor);
        WriteServerValue(key, QStringLiteral("Release"), version.Release);
        WriteServerValue(key, QStringLiteral("Build"), version.Build);
    }
}

// Opens the key without creating it, so that looking does not alter what a test checks; no key
// gives nullopt.
std::optional<TVersionInfo> NotificatorTest::RecordedVersion()
{
    TEZDataProvider provider(Connection());
    TEzRegistry registry(&provider);
    registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
    if (!registry.OpenKey(QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Version"), false))
        return std::nullopt;
    // A missing part reads as -1, which keeps it apart from a recorded zero: a key without Build
    // gives 1.0.0.-1, not 1.0.0.0.
    auto read = [&](const char* name) {
        Variant v = Variant::Null();
        registry.ReadValue(QLatin1String(name), v);
        return v.IsEmptyOrNull() ? -1 : v.ToInt();
    };
    return TVersionInfo(read("Major"), read("Minor"), read("Release"), read("Build"));
}

// Creates the key if needed, so callers can write to a path that does not exist yet.
void NotificatorTest::WriteServerValue(const QString& key, const QString& name, const Variant& value)
{
    TEZDataProvider provider(Connection());
    TEzRegistry registry(&provider);
    registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
    registry.OpenKey(key, true);
    registry.WriteValue(name, value);
}

// Returns null when the key does not exist, and does not create it.
Variant NotificatorTest::ReadServerValue(const QString& key, const QString& name)
{
    TEZDataProvider provider(Connection());
    TEzRegistry registry(&provider);
    registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
    Variant value = Variant::Null();
    if (registry.OpenKey(key, false))
        registry.ReadValue(name, value);
    return value;
}

// Letter case is ignored because PostgreSQL stores unquoted names in lower case: a table created
// as T4 is listed as t4.
bool NotificatorTest::TableExists(const QString& table)
{
    return Connection().Tables().contains(table, Qt::CaseInsensitive);
}

// Matches the exact level, not that level and above, and returns the texts in the order they were
// logged since SetUp.
QStringList NotificatorTest::Logged(n::LogLevel level) const
{
    QStringList lines;
    for (const auto& [l, text] : FLog)
        if (l == level)
            lines << text;
    return lines;
}

// The manifest goes in first under the name inf.xml. Nothing checks it against the files, so tests
// can build packages that do not match.
QByteArray NotificatorTest::Package(const QByteArray& manifest, const QList<QPair<QByteArray, QByteArray>>& files)
{
    TestArchive archive;
    archive.CompressedDirectory = true;
    archive.Entries.push_back({"inf.xml", manifest});
    for (const auto& [name, data] : files)
        archive.Entries.push_back({name, data});
    return archive.Build();
}

// Writes any bytes, scripts included, and replaces an existing file. A failed or short write marks
// the test as failed but still returns the path, so the call can be nested.
QString NotificatorTest::WritePackage(const QString& path, const QByteArray& bytes) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}
