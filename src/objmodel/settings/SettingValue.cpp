/*
 * Keeps one setting's data in memory, converts it on request and exchanges it with the source
 * under the setting's name. Edits stay in memory until Save.
 */
#include "objmodel/settings/SettingValue.h"

#include "objmodel/settings/SettingsSource.h"
#include "platform/core/Exception.h"

TSettingValue::TSettingValue(TSettingKey* parent, TSettingsSource* source, const QString& path, const QString& name)
    : TAbstractSetting(parent, source, path, name)
{
}

QString TSettingValue::GetAsString() const
{
    return FData.IsEmptyOrNull() ? QString() : FData.ToString();
}

int TSettingValue::GetAsInteger()
{
    const QString text = GetAsString();
    if (text.isEmpty()) {
        SetStateUp(StateEmpty);
        return 0;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    // Text such as "12x" raises the error before the state is touched, so the former state
    // remains.
    if (!ok)
        throw lw::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    SetStateUp(StateOk);
    return value;
}

void TSettingValue::SetAsVariant(const Variant& data)
{
    MarkModifiedUp();
    FData = data;
}

void TSettingValue::Save()
{
    if (!Modified())
        return;
    // Another setting may have opened its own key on the shared source since, so the key is opened
    // again before writing.
    Source()->OpenKey(Path());
    Source()->WriteValue(Name(), FData);
    SetModified(false);
}

// Relies on the owning key having opened its path just before.
void TSettingValue::Load()
{
    SetModified(false);
    Source()->ReadValue(Name(), FData);
}

void TSettingValue::Rename(const QString& /*newName*/)
{
}
