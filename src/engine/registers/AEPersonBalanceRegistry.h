/*
 * Declares the person balance registry with its filter and row record. Callers set the filter's
 * fields, open or refresh the registry, then read rows through GetCurrentRecord(), which reuses
 * the one record the registry owns.
 */
#pragma once

#include "engine/registers/AEDataFilter.h"
#include "engine/registers/AERegestry.h"
#include "engine/registers/AERegestryRecord.h"

#include <memory>

class TAEPersonBalanceRegistryFilter : public TAEDataFilter {
public:
    QString account_type;
    int balance_filter = 0;
    Variant person_id = Variant::Null();
    int person_type = 0;   // 0 "C", 1 "V", any other: sent unassigned

    const std::vector<TAEFilterRecord>& BuildParams() override;
};

class TAEPersonBalanceRegistry;

class TAEPersonBalanceRegistryRecord : public TAERegestryRecord {
public:
    explicit TAEPersonBalanceRegistryRecord(TAEPersonBalanceRegistry* registry);

    QString ID;   // not the ObjectID
    QString NAME;
    QString TYPE;

    void Clear() override;
    void LoadFromDataSet(lw::db::RecordSet& dataSet) override;
};

// Persons by balance.
class TAEPersonBalanceRegistry : public TAERegestry {
public:
    explicit TAEPersonBalanceRegistry(TAEDataProvider* provider);
    ~TAEPersonBalanceRegistry() override;

    TAEPersonBalanceRegistryFilter* Filter() const { return FFilter.get(); }
    // The downcast relies on the constructor having registered FRecord, the record type of this
    // class.
    TAEPersonBalanceRegistryRecord* GetCurrentRecord() { return static_cast<TAEPersonBalanceRegistryRecord*>(TAERegestry::GetCurrentRecord()); }

private:
    // The base is given plain pointers to these two objects, so they must stay in place until the
    // registry is closed.
    std::unique_ptr<TAEPersonBalanceRegistryFilter> FFilter;
    std::unique_ptr<TAEPersonBalanceRegistryRecord> FRecord;
};
