/*
 * Builds a settings tree on demand: asking for a sub-key creates its node, loads its names and
 * values from the source and keeps it for later calls. All nodes of a tree share one source with
 * one open key, so each load or save opens its own path first. Edits mark the ancestors modified,
 * and saving follows those marks down from the root.
 */
#include "objmodel/settings/SettingKey.h"

#include "objmodel/settings/SettingValue.h"
#include "objmodel/settings/SettingsSource.h"
#include "platform/core/Strings.h"

TSettingKey::TSettingKey(std::unique_ptr<TSettingsSource> source, const QString& path, const QString& name)
    : TAbstractSetting(nullptr, source.get(), path, name)
{
    // The base has already copied the raw pointer, so the source can now be moved into the base,
    // which outlives this class's members.
    TakeSource(std::move(source));
}

TSettingKey::TSettingKey(TSettingKey* parent, TSettingsSource* source, const QString& path, const QString& name)
    : TAbstractSetting(parent, source, path, name)
{
}

TSettingKey::~TSettingKey()
{
    // The children go before the source a root owns.
    FValues.clear();
    FKeys.clear();
}

QString TSettingKey::FullPath() const
{
    return Path().isEmpty() ? Name() : Path() + QLatin1Char('\\') + Name();
}

TSettingKey* TSettingKey::GetKey(const QString& name)
{
    for (const auto& key : FKeys)
        if (lw::SameText(key->Name(), name))
            return key.get();
    // Nodes are held by pointer, so those handed out earlier stay valid when the vector grows.
    FKeys.push_back(std::make_unique<TSettingKey>(this, Source(), FullPath(), name));
    TSettingKey* key = FKeys.back().get();
    key->Load();
    return key;
}

// The index must lie between 0 and GetKeyCount() - 1. The first request for a name loads that
// sub-key.
TSettingKey* TSettingKey::GetKeyByIndex(int index)
{
    return GetKey(FKeyNames.at(index));
}

TSettingValue* TSettingKey::GetValue(const QString& name)
{
    for (const auto& value : FValues)
        if (lw::SameText(value->Name(), name))
            return value.get();
    auto value = std::make_unique<TSettingValue>(this, Source(), FullPath(), name);
    // Setting the text, even an empty one, marks the value modified, so the next Save writes it to
    // the source.
    value->SetAsVariant(Variant(QString()));
    FValues.push_back(std::move(value));
    return FValues.back().get();
}

void TSettingKey::Save()
{
    // An unmodified key skips its whole subtree, which is right only because each edit marks every
    // ancestor.
    if (!Modified())
        return;
    for (const auto& key : FKeys)
        key->Save();
    for (const auto& value : FValues)
        value->Save();
}

void TSettingKey::Load()
{
    SetModified(false);
    const QString path = FullPath();
    // The key must be open before the names are listed, and it stays open for the value loads
    // below, which do not open it themselves.
    Source()->OpenKey(path);
    Source()->GetKeyNames(FKeyNames);
    QStringList valueNames;
    Source()->GetValueNames(valueNames);
    for (const QString& name : std::as_const(valueNames)) {
        // Loading again reads the values already made instead of adding a second one of the name.
        TSettingValue* value = nullptr;
        for (const auto& made : FValues)
            if (lw::SameText(made->Name(), name))
                value = made.get();
        if (!value) {
            FValues.push_back(std::make_unique<TSettingValue>(this, Source(), path, name));
            value = FValues.back().get();
        }
        value->Load();
    }
}

void TSettingKey::Rename(const QString& newName)
{
    // The source needs the old path to find the key, so this comes before SetName changes
    // FullPath.
    Source()->RenameKey(FullPath(), newName);
    SetName(newName);
    // Settings made below follow the key, so their later saves reach it and not the old path.
    const QString path = FullPath();
    for (const auto& key : FKeys)
        key->SetPath(path);
    for (const auto& value : FValues)
        value->SetPath(path);
}

// Passes the new path down through the made nodes. When "A\B" becomes "A\C", a setting directly in
// it gets the path "A\C", and one in its sub-key D gets "A\C\D".
void TSettingKey::SetPath(const QString& path)
{
    TAbstractSetting::SetPath(path);
    const QString full = FullPath();
    for (const auto& key : FKeys)
        key->SetPath(full);
    for (const auto& value : FValues)
        value->SetPath(full);
}
