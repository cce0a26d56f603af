#pragma once

#include "objmodel/settings/SettingsSource.h"

#include <memory>

class TEZDataProvider;
class TEzRegistry;

// A settings source on the database-held registry, with its own registry object
// on one root ("HKEY_SERVER" or "HKEY_CURRENT_USER").
class TEzRegistrySettingSource : public TSettingsSource {
public:
    TEzRegistrySettingSource(TEZDataProvider* provider, const QString& rootName);
    ~TEzRegistrySettingSource() override;

    const QString& RootName() const { return FRootName; }
    TEzRegistry* Registry() const { return FRegistry.get(); }

    void ReadValue(const QString& name, Variant& data) override;
    void OpenKey(const QString& path) override;
    void WriteValue(const QString& name, const Variant& data) override;
    void GetKeyNames(QStringList& list) override;
    void GetValueNames(QStringList& list) override;
    // Opens the path without creating it, then renames that key.
    void RenameKey(const QString& path, const QString& newName) override;

private:
    QString FRootName;
    std::unique_ptr<TEzRegistry> FRegistry;
};
