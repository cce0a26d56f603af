/*
 * Gives access to a hive through a current key, with typed reads and writes on top. Key operations
 * pass their text through Resolve, while value operations act directly on FCurrentKey, which is
 * empty, and so means the hive's root, when no key is open. Typed readers go through Read and
 * typed writers through Write, so type checks sit in the readers and the missing-key error in one
 * place. Only the path of the open key is remembered, and objects on the same root share one Hive,
 * so a key can vanish while it is open here.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/ERegistryException.h"

#include <QtEndian>


namespace lw::registry {

Registry::Registry(Root rootKey) : FRootKey(rootKey), FHive(Hive::Of(rootKey)) {}

void Registry::SetRootKey(Root rootKey)
{
    // Closes the key even when the root stays the same.
    CloseKey();
    if (rootKey == FRootKey)
        return;
    // Of can throw; fetching the hive before setting FRootKey keeps the two in agreement.
    FHive = Hive::Of(rootKey);
    FRootKey = rootKey;
}

QString Registry::CurrentPath() const
{
    return FCurrentKey.join(QLatin1Char('\\'));
}

// With A open, "B" means A\B, "\B" means B at the root, and "" means A itself.
QStringList Registry::Resolve(const QString& key) const
{
    if (key.startsWith(QLatin1Char('\\')) || !FKeyOpen)
        return Hive::SplitKeyPath(key);
    return FCurrentKey + Hive::SplitKeyPath(key);
}

// On failure the key opened earlier stays current. With canCreate the result is always true.
bool Registry::OpenKey(const QString& key, bool canCreate)
{
    const QStringList path = Resolve(key);
    if (canCreate)
        FHive->CreateKey(path);
    else if (!FHive->KeyExists(path))
        return false;
    FCurrentKey = path;
    FKeyOpen = true;
    return true;
}

void Registry::CloseKey()
{
    FKeyOpen = false;
    FCurrentKey.clear();
}

// Leaves the current key as it is; use OpenKey to create and enter a key.
bool Registry::CreateKey(const QString& key)
{
    FHive->CreateKey(Resolve(key));
    return true;
}

bool Registry::KeyExists(const QString& key) const
{
    return FHive->KeyExists(Resolve(key));
}

bool Registry::DeleteKey(const QString& key)
{
    const QStringList path = Resolve(key);
    if (!FHive->EraseKey(path))
        return false;
    // An open key inside the erased tree is gone with it.
    if (FKeyOpen && FCurrentKey.size() >= path.size()) {
        // Compares the erased path with the start of the open one. Erasing A\B closes an open
        // A\B\C, since both leading names match, but leaves A\X open.
        bool inside = true;
        for (qsizetype i = 0; i < path.size() && inside; ++i)
            inside = FCurrentKey[i].compare(path[i], Qt::CaseInsensitive) == 0;
        if (inside)
            CloseKey();
    }
    return true;
}

bool Registry::ValueExists(const QString& name) const
{
    return Read(name).has_value();
}

bool Registry::DeleteValue(const QString& name)
{
    return FHive->DeleteValue(FCurrentKey, name);
}

QStringList Registry::GetValueNames() const
{
    return FHive->ValueNames(FCurrentKey);
}

QStringList Registry::GetKeyNames() const
{
    return FHive->KeyNames(FCurrentKey);
}

std::optional<ValueData> Registry::Read(const QString& name) const
{
    return FHive->ReadValue(FCurrentKey, name);
}

void Registry::Write(const QString& name, const ValueData& data)
{
    // WriteValue answers false only when the current key no longer exists, for instance after
    // another Registry object erased it.
    if (!FHive->WriteValue(FCurrentKey, name, data))
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

std::optional<QString> Registry::ReadString(const QString& name) const
{
    const auto data = Read(name);
    // A value of another type counts as absent and is not converted: an integer 5 gives nullopt
    // here, and the overload with a default then answers the default.
    if (const auto* text = data ? std::get_if<QString>(&*data) : nullptr)
        return *text;
    return std::nullopt;
}

QString Registry::ReadString(const QString& name, const QString& defaultValue) const
{
    return ReadString(name).value_or(defaultValue);
}

void Registry::WriteString(const QString& name, const QString& value)
{
    Write(name, value);
}

std::optional<qint32> Registry::ReadInteger(const QString& name) const
{
    const auto data = Read(name);
    if (const auto* number = data ? std::get_if<qint32>(&*data) : nullptr)
        return *number;
    return std::nullopt;
}

qint32 Registry::ReadInteger(const QString& name, qint32 defaultValue) const
{
    return ReadInteger(name).value_or(defaultValue);
}

void Registry::WriteInteger(const QString& name, qint32 value)
{
    Write(name, value);
}

std::optional<bool> Registry::ReadBool(const QString& name) const
{
    // Booleans are stored as integers; any number but 0 reads as true.
    if (const auto number = ReadInteger(name))
        return *number != 0;
    return std::nullopt;
}

bool Registry::ReadBool(const QString& name, bool defaultValue) const
{
    return ReadBool(name).value_or(defaultValue);
}

void Registry::WriteBool(const QString& name, bool value)
{
    Write(name, qint32(value ? 1 : 0));
}

std::optional<TDateTime> Registry::ReadDateTime(const QString& name) const
{
    const auto bytes = ReadBinaryData(name);
    // Anything but exactly 8 bytes cannot be a stored double and is treated as absent.
    if (!bytes || bytes->size() != 8)
        return std::nullopt;
    return qFromLittleEndian<double>(bytes->constData());
}

TDateTime Registry::ReadDateTime(const QString& name, TDateTime defaultValue) const
{
    return ReadDateTime(name).value_or(defaultValue);
}

void Registry::WriteDateTime(const QString& name, TDateTime value)
{
    // The double is written with a fixed byte order, so the file reads the same on any machine:
    // 1.5 becomes 00 00 00 00 00 00 F8 3F. All 8 bytes are overwritten, so they need no initial
    // value.
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian<double>(value, bytes.data());
    Write(name, bytes);
}

std::optional<QByteArray> Registry::ReadBinaryData(const QString& name) const
{
    const auto data = Read(name);
    if (const auto* bytes = data ? std::get_if<QByteArray>(&*data) : nullptr)
        return *bytes;
    return std::nullopt;
}

void Registry::WriteBinaryData(const QString& name, const QByteArray& value)
{
    Write(name, value);
}

QString ProgramDirFromRegistry()
{
    Registry registry(HKEY_LOCAL_MACHINE);
    // Opened without creating, so a mere query leaves no empty key behind. A missing key and a
    // missing value both give an empty string.
    if (!registry.OpenKey(QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick"), false))
        return {};
    return registry.ReadString(QStringLiteral("LW Directory"), QString());
}

}  // namespace lw::registry
