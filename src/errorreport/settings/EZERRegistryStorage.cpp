/*
 * Moves the error reporter's settings between the in-memory list and one registry section, with
 * the mail password kept apart in a SecretStore. CheckVersion discards a section that lacks the
 * running program's marker, Load replaces the list with what the section holds, and Save writes
 * the list back. Load does not look at the marker, so CheckVersion has to run before it if
 * settings of another version are to be dropped.
 */
#include "errorreport/settings/EZERRegistryStorage.h"

#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/registry/Registry.h"
#include "platform/registry/SecretStore.h"

using lw::registry::Registry;
using lw::registry::SecretStore;

namespace {

const QString MailPass = QStringLiteral("MailPass");

QString Absolute(const QString& path)
{
    return path.startsWith('\\') ? path : "\\" + path;
}

}  // namespace

TEZERRegistryStorage::TEZERRegistryStorage() = default;

std::unique_ptr<TEZERRegistryStorage> TEZERRegistryStorage::CreateOnKey(lw::registry::Root rootKey,
                                                                        const QString& keyPath)
{
    auto storage = std::make_unique<TEZERRegistryStorage>();
    storage->FRootKey = rootKey;
    storage->FKeyPath = keyPath;
    return storage;
}

QString TEZERRegistryStorage::SectionPath() const
{
    return Absolute(FKeyPath) + "\\" + SectionName;
}

QString TEZERRegistryStorage::MarkVersion() const
{
    const lw::Version v = lw::ProgramVersion();
    return QString::asprintf("%d.%d (Build %d.%d)", v.Major, v.Minor, v.Release, v.Build);
}

void TEZERRegistryStorage::CheckPath() const
{
    // A default-constructed storage ends here, before Absolute can turn the empty path into a lone
    // backslash.
    if (FKeyPath.isEmpty())
        throw lw::Exception(QStringLiteral("Unknown path to ErrorReporter settings"));
}

bool TEZERRegistryStorage::OpenKeyPath(Registry& registry) const
{
    return registry.OpenKey(Absolute(FKeyPath), true) && registry.OpenKey(SectionPath(), true);
}

bool TEZERRegistryStorage::CheckVersion()
{
    CheckPath();
    Registry registry(FRootKey);
    if (!registry.OpenKey(Absolute(FKeyPath), true))
        return false;
    if (!registry.KeyExists(SectionPath()))
        return false;
    if (!registry.OpenKey(SectionPath(), false))
        return false;
    if (registry.ReadString(MarkVersion(), QString()).trimmed() == "1")
        return true;
    // Written by another version: start over with this version's marker.
    registry.CloseKey();
    registry.DeleteKey(SectionPath());
    if (registry.OpenKey(SectionPath(), true))
        registry.WriteString(MarkVersion(), "1");
    // False even with the marker just written, since the old settings are gone; a later call that
    // finds the marker returns true.
    return false;
}

void TEZERRegistryStorage::Load()
{
    CheckPath();
    Registry registry(FRootKey);
    if (!OpenKeyPath(registry))
        return;
    // Cleared only once the section is open, so a failed open keeps the list as it was.
    FList.clear();
    for (const QString& name : registry.GetValueNames()) {
        const std::optional<QString> value = registry.ReadString(name);
        if (value)
            Write(name, *value);
    }
    // Read after the section's values, so a stored secret replaces a clear-text password.
    if (const auto secret = SecretStore().Read(FRootKey, SectionPath(), MailPass))
        Write(MailPass, *secret);
}

void TEZERRegistryStorage::Save()
{
    CheckPath();
    Registry registry(FRootKey);
    if (!OpenKeyPath(registry))
        return;
    const QString marker = MarkVersion();
    // Puts the marker into FList too; otherwise the last loop would delete it as a value no longer
    // set.
    Write(marker, "1");
    for (const QString& line : FList) {
        // Splits at the first equals sign, so "Key=a=b" is stored as Key with the value a=b.
        const qsizetype eq = line.indexOf('=');
        const QString name = line.left(eq);
        if (name.compare(MailPass, Qt::CaseInsensitive) != 0)
            registry.WriteString(name, line.mid(eq + 1));
    }
    SecretStore secrets;
    const QString password = Read(MailPass);
    if (password.isEmpty())
        secrets.Erase(FRootKey, SectionPath(), MailPass);
    else
        secrets.Write(FRootKey, SectionPath(), MailPass, password);
    // Values no longer set (and a clear-text password) leave the section.
    for (const QString& name : registry.GetValueNames())
        if (IndexOf(name) < 0 || name.compare(MailPass, Qt::CaseInsensitive) == 0)
            registry.DeleteValue(name);
}
