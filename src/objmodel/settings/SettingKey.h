#pragma once

#include "objmodel/settings/AbstractSetting.h"

#include <QStringList>
#include <memory>
#include <vector>

class TSettingValue;

// A key of a settings tree: loaded from its source the first time it is asked
// for, names compared without regard to case, saving only what changed.
// A key owns the sub-keys and values made so far.
class TSettingKey : public TAbstractSetting {
public:
    // A root: owns its source. Not loaded (no sub-key names) until Load.
    TSettingKey(std::unique_ptr<TSettingsSource> source, const QString& path, const QString& name);
    // A key below parent on the parent's source.
    TSettingKey(TSettingKey* parent, TSettingsSource* source, const QString& path, const QString& name);
    ~TSettingKey() override;

    // Path + "\" + Name: the registry key this key stands for.
    QString FullPath() const;

    // The sub-key of that name, made and loaded on first use.
    TSettingKey* GetKey(const QString& name);
    TSettingKey* GetKeyByIndex(int index);
    int GetKeyCount() const { return int(FKeyNames.size()); }
    const QStringList& KeyNames() const { return FKeyNames; }
    // The value of that name; a new one holds the empty text and is modified (up the tree).
    TSettingValue* GetValue(const QString& name);

    void Save() override;
    void Load() override;
    // Renames the registry key; the settings made below follow it.
    void Rename(const QString& newName) override;

protected:
    void SetPath(const QString& path) override;

private:
    std::vector<std::unique_ptr<TSettingKey>> FKeys;
    std::vector<std::unique_ptr<TSettingValue>> FValues;
    QStringList FKeyNames;
};
