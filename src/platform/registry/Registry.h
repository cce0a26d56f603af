#pragma once

#include "platform/core/DateTime.h"
#include "platform/registry/Hive.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace lw::registry {

// The machine and user registry as the programs use it: a root key, at most
// one open key, and values read and written on the open key (on the root
// when none is open).
//
// Key paths are backslash-separated ("SOFTWARE\Brindlecote, Inc.\Ledgerwick").
// A path with a leading "\" starts at the root; one without starts at the
// open key, or at the root when none is open. Names match without regard to
// case and keep the case first written.
//
// Reads answer std::nullopt (or the given default) for a missing value and
// for a value of another type. Booleans are integers 1/0; date-times are
// 8-byte little-endian doubles (day serials) stored as binary.
// Writes to a key that no longer exists, and damaged or unwritable files,
// raise ERegistryException.
class Registry {
public:
    explicit Registry(Root rootKey = HKEY_CURRENT_USER);

    Root RootKey() const { return FRootKey; }
    void SetRootKey(Root rootKey);  // closes the open key
    QString CurrentPath() const;    // the open key's path; empty when none is open

    bool OpenKey(const QString& key, bool canCreate);
    void CloseKey();
    bool CreateKey(const QString& key);
    bool KeyExists(const QString& key) const;
    bool DeleteKey(const QString& key);  // with its sub-keys and values; closes the open key when it was inside

    bool ValueExists(const QString& name) const;
    bool DeleteValue(const QString& name);
    QStringList GetValueNames() const;
    QStringList GetKeyNames() const;

    std::optional<QString> ReadString(const QString& name) const;
    QString ReadString(const QString& name, const QString& defaultValue) const;
    void WriteString(const QString& name, const QString& value);

    std::optional<qint32> ReadInteger(const QString& name) const;
    qint32 ReadInteger(const QString& name, qint32 defaultValue) const;
    void WriteInteger(const QString& name, qint32 value);

    std::optional<bool> ReadBool(const QString& name) const;
    bool ReadBool(const QString& name, bool defaultValue) const;
    void WriteBool(const QString& name, bool value);

    std::optional<TDateTime> ReadDateTime(const QString& name) const;
    TDateTime ReadDateTime(const QString& name, TDateTime defaultValue) const;
    void WriteDateTime(const QString& name, TDateTime value);

    std::optional<QByteArray> ReadBinaryData(const QString& name) const;
    void WriteBinaryData(const QString& name, const QByteArray& value);

private:
    QStringList Resolve(const QString& key) const;
    std::optional<ValueData> Read(const QString& name) const;
    void Write(const QString& name, const ValueData& data);

    Root FRootKey;
    std::shared_ptr<Hive> FHive;
    bool FKeyOpen = false;
    QStringList FCurrentKey;  // the names of the open key, root first
};

// "LW Directory" of HKEY_LOCAL_MACHINE "SOFTWARE\Brindlecote, Inc.\Ledgerwick",
// or empty when it is not set. The programs hand it to core's program folder.
QString ProgramDirFromRegistry();

}  // namespace lw::registry
