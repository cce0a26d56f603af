#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <QVector>

class TEZDataProvider;

// A sub-key as the database lists it.
struct TRegKeyEntry {
    int ID = 0;
    QString KeyName;
    int SubCount = 0;
};

// A value as the database lists it; Data keeps the type it was written with.
struct TRegValueEntry {
    int ID = 0;
    QString Name;
    Variant Data;
};

// The registry kept in the database ("ae_rg_" procedures): keys by "\"-separated
// path under the roots "HKEY_CURRENT_USER" (the connected login's) and "HKEY_SERVER"
// (shared). Runs on the object-model provider, which it does not own. Users make
// a short-lived one, open one key, read or write, and free it.
class TEzRegistry {
public:
    // Reads the root keys and selects "HKEY_CURRENT_USER".
    explicit TEzRegistry(TEZDataProvider* provider);
    ~TEzRegistry();
    TEzRegistry(const TEzRegistry&) = delete;
    TEzRegistry& operator=(const TEzRegistry&) = delete;

    // The current root as the caller named it; empty when no loaded root matched.
    const QString& RootKey() const { return FCurrentRoot; }
    // The current root becomes the name when a loaded root has it (without regard to case).
    void SetRootKey(const Variant& rootName);

    // The open key's id (Null when none is open) and path.
    const Variant& CurrentKey() const { return FCurrentKey; }
    const QString& CurrentPath() const { return FCurrentPath; }
    bool HasCurrentKey() const { return !FCurrentKey.IsEmptyOrNull(); }

    bool OpenKey(const QString& path, bool canCreate);
    void CloseKey();

    // With no key open: data is left as it was passed.
    void ReadValue(const QString& name, Variant& data);
    // With no key open: nothing. The values read at opening are not updated.
    void WriteValue(const QString& name, const Variant& data);
    // Against the values read when the key was opened.
    bool ValueExists(const QString& name) const;
    // Looks the key up under the current root without creating it; the open key stays as it is.
    bool KeyExists(const QString& path);
    void GetKeyNames(QStringList& list) const;
    void GetValueNames(QStringList& list) const;
    // Closes the open key and deletes the key at the path with its sub-keys and values; answers true.
    bool DeleteKey(const QString& path);
    // Renames the open key; nothing with no key open.
    void RenameKey(const QString& newName);

    const QVector<TRegKeyEntry>& RootKeys() const { return FRootKeys; }
    const QVector<TRegKeyEntry>& SubKeys() const { return FSubKeys; }
    const QVector<TRegValueEntry>& Values() const { return FValues; }

private:
    void ReadKeys(const Variant& keyId, QVector<TRegKeyEntry>& keys);
    void LoadKey();

    TEZDataProvider* FProvider;
    QVector<TRegKeyEntry> FRootKeys;
    QString FCurrentRoot;
    Variant FCurrentKey = Variant::Null();
    QString FCurrentPath;
    QVector<TRegKeyEntry> FSubKeys;
    QVector<TRegValueEntry> FValues;
};
