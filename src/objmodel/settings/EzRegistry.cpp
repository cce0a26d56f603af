/*
 * Reads and edits registry keys held in a database by calling stored procedures through the
 * provider. The root keys are read once at construction, and the chosen root name is sent along
 * with each path. Opening a key stores its id and copies its sub-keys and values into lists. Name
 * queries answer from those lists, while value reads and writes go to the database by the id, so
 * they need an open key.
 */
#include "objmodel/settings/EzRegistry.h"

#include "objmodel/core/EZDataProvider.h"
#include "platform/db/RecordSet.h"

namespace {

const QString KeyIdName = QStringLiteral("KeyID");

int IntOf(const lw::db::Field& field)
{
    // A NULL number counts as 0, so a row without a SUB_COUNT is listed with none.
    return field.IsNull() ? 0 : field.Value().ToInt();
}

}  // namespace

TEzRegistry::TEzRegistry(TEZDataProvider* provider) : FProvider(provider)
{
    // The roots: "KeyID" not sent.
    ReadKeys(Variant(), FRootKeys);
    // This must follow the reading of the roots, because a name is accepted only when FRootKeys
    // holds it.
    SetRootKey(Variant("HKEY_CURRENT_USER"));
}

TEzRegistry::~TEzRegistry()
{
    CloseKey();
}

void TEzRegistry::ReadKeys(const Variant& keyId, QVector<TRegKeyEntry>& keys)
{
    lw::db::RecordSetPtr set;
    Variant result;
    FProvider->OpenProc(set, QStringLiteral("ae_rg_RegEnumKeys"), KeyIdName, {keyId}, result);
    keys.clear();
    keys.reserve(set->RecordCount());
    // The fields are looked up once before the loop and give the data of whichever row the set
    // stands on.
    lw::db::Field& id = set->FieldByName(QStringLiteral("ID"));
    lw::db::Field& name = set->FieldByName(QStringLiteral("KEY_NAME"));
    lw::db::Field& subCount = set->FieldByName(QStringLiteral("SUB_COUNT"));
    for (set->First(); !set->Eof(); set->Next())
        keys.append({IntOf(id), name.AsString(), IntOf(subCount)});
}

void TEzRegistry::SetRootKey(const Variant& rootName)
{
    const QString wanted = rootName.IsEmptyOrNull() ? QString() : rootName.ToString();
    // Cleared first, so a name that matches no root leaves the root empty instead of keeping the
    // former one. A match keeps the caller's spelling: "hkey_server" stays in lower case.
    FCurrentRoot.clear();
    for (const TRegKeyEntry& root : std::as_const(FRootKeys))
        if (root.KeyName.toLower() == wanted.toLower())
            FCurrentRoot = wanted;
}

bool TEzRegistry::OpenKey(const QString& path, bool canCreate)
{
    // The former key is closed before the attempt, so after a failure no key is open and both
    // lists are empty.
    CloseKey();
    Variant result;
    FProvider->ExecProc(QStringLiteral("ae_rg_RegOpenKey"), QStringLiteral("strRootKey;strKey;CanCreate"),
                        {FCurrentRoot, path, canCreate ? 1 : -1}, result);
    // An empty result or the id -1 means that the key was not opened.
    if (result.IsEmptyOrNull() || result.ToInt64() == -1)
        return false;
    // The id has to be set before LoadKey, which sends it to fetch the lists.
    FCurrentKey = result;
    FCurrentPath = path;
    LoadKey();
    return true;
}

void TEzRegistry::LoadKey()
{
    ReadKeys(FCurrentKey, FSubKeys);
    lw::db::RecordSetPtr set;
    Variant result;
    FProvider->OpenProc(set, QStringLiteral("ae_rg_RegEnumValues"), KeyIdName, {FCurrentKey}, result);
    FValues.clear();
    FValues.reserve(set->RecordCount());
    lw::db::Field& id = set->FieldByName(QStringLiteral("ID"));
    lw::db::Field& name = set->FieldByName(QStringLiteral("NAME"));
    lw::db::Field& data = set->FieldByName(QStringLiteral("DATA_VALUE"));
    for (set->First(); !set->Eof(); set->Next())
        FValues.append({IntOf(id), name.AsString(), data.Value()});
}

// Only forgets the local state and makes no database call. The Null id is what makes HasCurrentKey
// false.
void TEzRegistry::CloseKey()
{
    FSubKeys.clear();
    FValues.clear();
    FCurrentKey = Variant::Null();
}

void TEzRegistry::ReadValue(const QString& name, Variant& data)
{
    if (!HasCurrentKey())
        return;
    Variant result;
    // The value comes back through the output parameter "Value", not through result, so it is
    // fetched from the provider right after the call.
    FProvider->ExecProc(QStringLiteral("ae_rg_RegReadValue"), QStringLiteral("KeyID;ValueName;Value"),
                        {FCurrentKey, name, Variant::Null()}, result);
    data = FProvider->GetOutputParam(QStringLiteral("Value"));
}

void TEzRegistry::WriteValue(const QString& name, const Variant& data)
{
    if (!HasCurrentKey())
        return;
    Variant result;
    FProvider->ExecProc(QStringLiteral("ae_rg_RegWriteValue"), QStringLiteral("KeyID;Name;Value"), {FCurrentKey, name, data},
                        result);
}

// Compares lower-cased names with the list, so "Width" finds "width". With no key open the list is
// empty and the answer is false.
bool TEzRegistry::ValueExists(const QString& name) const
{
    const QString wanted = name.toLower();
    for (const TRegValueEntry& value : FValues)
        if (value.Name.toLower() == wanted)
            return true;
    return false;
}

bool TEzRegistry::KeyExists(const QString& path)
{
    // A look-up only: the open key, its id and its lists stay as they are.
    Variant result;
    FProvider->ExecProc(QStringLiteral("ae_rg_RegOpenKey"), QStringLiteral("strRootKey;strKey;CanCreate"),
                        {FCurrentRoot, path, -1}, result);
    return !result.IsEmptyOrNull() && result.ToInt64() != -1;
}

void TEzRegistry::GetKeyNames(QStringList& list) const
{
    list.clear();
    for (const TRegKeyEntry& key : FSubKeys)
        list.append(key.KeyName);
}

void TEzRegistry::GetValueNames(QStringList& list) const
{
    list.clear();
    for (const TRegValueEntry& value : FValues)
        list.append(value.Name);
}

bool TEzRegistry::DeleteKey(const QString& path)
{
    // Closed whichever path is deleted, so no id or list of a deleted key stays behind. A caller
    // must open a key again before going on.
    CloseKey();
    Variant result;
    FProvider->ExecProc(QStringLiteral("ae_rg_RegDeleteKey"), QStringLiteral("strRootKey;strKey"), {FCurrentRoot, path},
                        result);
    return true;
}

void TEzRegistry::RenameKey(const QString& newName)
{
    if (!HasCurrentKey())
        return;
    Variant result;
    FProvider->ExecProc(QStringLiteral("ae_rg_RenameKey"), QStringLiteral("KeyID;Name"), {FCurrentKey, newName}, result);
}
