#pragma once

#include "objmodel/settings/AbstractSetting.h"
#include "platform/core/Variant.h"

// A named value of a settings tree, stored under its Name in the key at its Path.
class TSettingValue : public TAbstractSetting {
public:
    TSettingValue(TSettingKey* parent, TSettingsSource* source, const QString& path, const QString& name);

    Variant GetAsVariant() const { return FData; }
    QString GetAsString() const;   // Null as ""
    // 0 with State -1 (here and up the tree) for an empty value; else the text as an
    // integer with State 0, raising the conversion error for a text that is none.
    int GetAsInteger();
    // Marks this value and every ancestor modified, then stores the data.
    void SetAsVariant(const Variant& data);

    void Save() override;
    void Load() override;
    void Rename(const QString& newName) override;   // values are not renamed

private:
    Variant FData;
};
