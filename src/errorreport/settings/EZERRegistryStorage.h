#pragma once

#include "errorreport/settings/EZERSettingsStorage.h"
#include "platform/registry/Hive.h"

#include <memory>

namespace lw::registry {
class Registry;
}

// The settings section "EzErrors" below a registry key, one string value per
// setting. "MailPass" is kept in the owner-only secret store, never in the
// section; a clear-text "MailPass" found there is still read and moves to the
// secret store at the next Save. Save writes the version marker and removes
// the values that are no longer set, so a cleared setting stays cleared.
class TEZERRegistryStorage : public TEZERSettingsStorage {
public:
    static inline const QString SectionName = QStringLiteral("EzErrors");

    // HKEY_CURRENT_USER with no key path: every operation raises.
    TEZERRegistryStorage();
    static std::unique_ptr<TEZERRegistryStorage> CreateOnKey(lw::registry::Root rootKey,
                                                             const QString& keyPath);

    bool CheckVersion() override;
    void Load() override;
    void Save() override;
    // The name of the version marker: "%d.%d (Build %d.%d)" of the program version.
    virtual QString MarkVersion() const;

    lw::registry::Root RootKey() const { return FRootKey; }
    QString KeyPath() const { return FKeyPath; }
    QString SectionPath() const;

private:
    void CheckPath() const;
    bool OpenKeyPath(lw::registry::Registry& registry) const;

    lw::registry::Root FRootKey = lw::registry::HKEY_CURRENT_USER;
    QString FKeyPath;
};
