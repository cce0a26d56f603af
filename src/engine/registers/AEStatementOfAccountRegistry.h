#pragma once

#include "engine/registers/AEDataFilter.h"
#include "engine/registers/AERegestry.h"
#include "engine/registers/AERegestryRecord.h"
#include "engine/registers/AESorterRecord.h"

#include <memory>

class TAEStatementOfAccountRegistryFilter : public TAEDataFilter {
public:
    Variant dt_from = 0;
    Variant dt_to = 0;
    QString persons = QStringLiteral("ALL");   // "ALL" or ids each followed by ";"

    bool ForVendor() const { return FForVendor; }
    // Chooses the procedure the register opens next: the vendors' or the customers' statement.
    void SetForVendor(bool value);

    const std::vector<TAEFilterRecord>& BuildParams() override;

private:
    bool FForVendor = false;
};

class TAEStatementOfAccountRegistry;

class TAEStatementOfAccountRegistryRecord : public TAERegestryRecord {
public:
    explicit TAEStatementOfAccountRegistryRecord(TAEStatementOfAccountRegistry* registry);

    QString INVOICE_NUMBER;
    QString PO_NUMBER;
    int OPERATION_ID = 0;
    QString PERSON_ID;             // short texts: at most 255 characters
    Variant PERSON_CODE;
    QString PERSON_NAME;
    QString ADDRESS;
    QString OPERATION_TYPE;
    QString TYPE;
    QString CITY, LOCATION, POSTAL_CODE, COUNTRY;
    QString SOURCE_ID;
    QString PHONE, FAX;
    TDateTime DATE = 0;
    TDateTime DUE_DATE = 0;
    QString TERM;
    int AGING = 0;
    Currency PAYMENTS_CHARGES, INVOICE_ARREARS, ADJUSTED, UNAPPLIED_PAYMENTS;
    Currency P0_30_ARREARS, P31_60_ARREARS, P61_90_ARREARS, PGREATER_90_ARREARS;

    // The person's columns and the types keep their values until the next row is loaded.
    void Clear() override;
    void LoadFromDataSet(lw::db::RecordSet& dataSet) override;
};

class TAEStatementSorterRecord : public TAESorterRecord {
public:
    TAEStatementSorterRecord(int kind, bool descending);
};

// Per person, the open documents with their aging buckets for a date range.
class TAEStatementOfAccountRegistry : public TAERegestry {
public:
    explicit TAEStatementOfAccountRegistry(TAEDataProvider* provider);
    ~TAEStatementOfAccountRegistry() override;

    TAEStatementOfAccountRegistryFilter* Filter() const { return FFilter.get(); }
    TAEStatementOfAccountRegistryRecord* GetCurrentRecord()
    {
        return static_cast<TAEStatementOfAccountRegistryRecord*>(TAERegestry::GetCurrentRecord());
    }

private:
    std::unique_ptr<TAEStatementOfAccountRegistryFilter> FFilter;
    std::unique_ptr<TAEStatementOfAccountRegistryRecord> FRecord;
};
