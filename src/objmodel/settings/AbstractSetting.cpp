/*
 * Holds what keys and values of a settings tree share: each points to its parent and to a source,
 * and changes climb the parent links to the root, so a root's Modified and State speak for its
 * whole tree.
 */
#include "objmodel/settings/AbstractSetting.h"

#include "objmodel/settings/SettingKey.h"
#include "objmodel/settings/SettingsSource.h"

TAbstractSetting::TAbstractSetting(TSettingKey* parent, TSettingsSource* source, const QString& path, const QString& name)
    : FName(name), FSource(source), FParent(parent), FPath(path)
{
}

TAbstractSetting::~TAbstractSetting() = default;

void TAbstractSetting::TakeSource(std::unique_ptr<TSettingsSource> source)
{
    // Ownership goes into the member first, because the moved-from parameter is null afterwards.
    FOwnedSource = std::move(source);
    FSource = FOwnedSource.get();
}

void TAbstractSetting::MarkModifiedUp()
{
    for (TAbstractSetting* s = this; s; s = s->FParent)
        s->FModified = true;
}

void TAbstractSetting::SetStateUp(int state)
{
    for (TAbstractSetting* s = this; s; s = s->FParent)
        s->FState = state;
}
