/*
 * Lists persons by balance through "ae_person_balance_filter". The registry owns the filter that
 * builds the four parameters and the record that receives ID, NAME and TYPE of the current row,
 * and registers both with its base.
 */
#include "engine/registers/AEPersonBalanceRegistry.h"

const std::vector<TAEFilterRecord>& TAEPersonBalanceRegistryFilter::BuildParams()
{
    ClearRecords();
    AddRecord(QStringLiteral("account_type"), account_type);
    AddRecord(QStringLiteral("balance_filter"), balance_filter);
    AddRecord(QStringLiteral("person_id"), person_id);
    // The record is added for every value: 0 gives "C", 1 gives "V", and 5, say, gives an
    // unassigned Variant, not Null.
    AddRecord(QStringLiteral("person_type"), person_type == 0 ? Variant("C") : person_type == 1 ? Variant("V") : Variant());
    return Records();
}

TAEPersonBalanceRegistryRecord::TAEPersonBalanceRegistryRecord(TAEPersonBalanceRegistry* registry)
    : TAERegestryRecord(registry, QStringLiteral("PBF"), QStringLiteral("PersonBalanceRegistryRecord"))
{
}

void TAEPersonBalanceRegistryRecord::Clear()
{
    ID.clear();
    NAME.clear();
    TYPE.clear();
}

void TAEPersonBalanceRegistryRecord::LoadFromDataSet(lw::db::RecordSet& set)
{
    Clear();
    ID = Text(set, "ID");
    NAME = Text(set, "NAME");
    TYPE = Text(set, "TYPE");
}

TAEPersonBalanceRegistry::TAEPersonBalanceRegistry(TAEDataProvider* provider)
    : TAERegestry(provider), FFilter(std::make_unique<TAEPersonBalanceRegistryFilter>()),
      FRecord(std::make_unique<TAEPersonBalanceRegistryRecord>(this))
{
    SetProcedureName(QStringLiteral("ae_person_balance_filter"));
    SetFilter(FFilter.get());
    SetRecord(FRecord.get());
}

TAEPersonBalanceRegistry::~TAEPersonBalanceRegistry()
{
    // Closes while the filter and record members are still alive.
    Close();
}
