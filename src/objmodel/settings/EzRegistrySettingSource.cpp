/*
 * Lets a settings tree work on the database-held registry by passing each call to a registry
 * object of its own, whose root is chosen at construction.
 */
#include "objmodel/settings/EzRegistrySettingSource.h"

#include "objmodel/settings/EzRegistry.h"

TEzRegistrySettingSource::TEzRegistrySettingSource(TEZDataProvider* provider, const QString& rootName)
    : FRootName(rootName), FRegistry(std::make_unique<TEzRegistry>(provider))
{
    FRegistry->SetRootKey(Variant(rootName));
}

TEzRegistrySettingSource::~TEzRegistrySettingSource() = default;

void TEzRegistrySettingSource::ReadValue(const QString& name, Variant& data)
{
    FRegistry->ReadValue(name, data);
}

void TEzRegistrySettingSource::OpenKey(const QString& path)
{
    FRegistry->OpenKey(path, true);
}

void TEzRegistrySettingSource::WriteValue(const QString& name, const Variant& data)
{
    FRegistry->WriteValue(name, data);
}

void TEzRegistrySettingSource::GetKeyNames(QStringList& list)
{
    FRegistry->GetKeyNames(list);
}

void TEzRegistrySettingSource::GetValueNames(QStringList& list)
{
    FRegistry->GetValueNames(list);
}

// Opening replaces whichever key was open, so callers must open theirs again afterwards. If the
// path is not found, no key is open and the rename does nothing.
void TEzRegistrySettingSource::RenameKey(const QString& path, const QString& newName)
{
    FRegistry->OpenKey(path, false);
    FRegistry->RenameKey(newName);
}
