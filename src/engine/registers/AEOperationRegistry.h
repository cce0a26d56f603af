/*
 * Declares the filter, row record, sorter and registry for journal operations. A window changes
 * the fields of Filter(), the registry runs its procedure with them, and GetCurrentRecord() gives
 * the row at the cursor in its concrete type. The registry owns one filter and one record, so a
 * pointer to the record shows whichever row was loaded last and must not outlive the registry.
 */
#pragma once

#include "engine/registers/AEDataFilter.h"
#include "engine/registers/AERegestry.h"
#include "engine/registers/AERegestryRecord.h"
#include "engine/registers/AESorterRecord.h"

#include <memory>

// The filter of "ae_operation_filter"; the windows set the values directly.
class TAEOperationRegistryFilter : public TAEDataFilter {
public:
    Variant dt_from = Variant::Null();
    Variant dt_to = Variant::Null();
    bool show_posted = false;
    Variant account_id = Variant::Null();
    Variant check_number = Variant::Null();
    Variant person_id = Variant::Null();
    int person_type = 2;              // 0 "C", 1 "V", 2 Null, other: not sent
    int show_debit_credit = 0;        // 1 or 2, anything else 0
    Variant entry_no = Variant::Null();
    Variant debit = Variant::Null();
    Variant credit = Variant::Null();
    Variant account_type = Variant::Null();
    // Passed on unchanged, so the initial -1 reaches the procedure as -1 and not as Null.
    int adjustment_type = -1;
    int adjustment_showing = 0;       // 1 or 2, anything else 0
    int adjustment_kind = 1;          // selector: 0 sends 1, 1 sends 0, 2 and 3 as they are
    bool always_show_unpaid_invoices = false;
    bool show_only_invoices = false;

    const std::vector<TAEFilterRecord>& BuildParams() override;
};

// The record's constructor takes a registry pointer while the registry owns a record, so one of
// the two has to be declared ahead.
class TAEOperationRegistry;

class TAEOperationRegistryRecord : public TAERegestryRecord {
public:
    explicit TAEOperationRegistryRecord(TAEOperationRegistry* registry);

    TDateTime ENTRY_DATE = 0;
    QString CHECK_ID;
    QString CHECK_NUMBER;
    QString NAME;
    TDateTime POSTED_DATE = 0;
    QString OPER_TYPE;
    QString SOURCE_ID;
    QString SOURCE_TYPE_FMT;
    Currency ADJUSTED_ON_DEST;
    Currency ADJUSTED_ON_SRC;
    // Variant keeps a missing value apart from an empty text or a zero, which the QString, int and
    // Currency fields cannot do.
    Variant VENDOR_ID, VENDOR_CODE, VENDOR_NAME;
    int CHECK_STATUS = -1;
    int CLR = -1;
    Variant CUSTOMER_ID, CUSTOMER_CODE, CUSTOMER_NAME;
    Variant TOTAL_AMOUNT;
    Variant SOURCE_NUMBER;
    Variant DESCRIPTION;
    Variant PLUS_SIDE;
    Variant SO_NUMBER;
    Currency TOTAL_TAXABLE, TOTAL_TAX, TOTAL_FREIGHT;
    Variant SHIP_TO;
    Variant PO_NUMBER;
    Variant INVOICE_NUMBER;
    Currency UNADJUSTED_ON_SRC, UNADJUSTED_ON_DEST;

    // The second test rules out a missing side whatever Equals answers for it, so such a row is
    // neither debit nor credit.
    bool IsDebit() const { return PLUS_SIDE.Equals(Variant("D")) && !PLUS_SIDE.IsEmptyOrNull(); }
    bool IsCredit() const { return PLUS_SIDE.Equals(Variant("C")) && !PLUS_SIDE.IsEmptyOrNull(); }

    void Clear() override;
    void LoadFromDataSet(lw::db::RecordSet& dataSet) override;
};

class TAEOperationSorterRecord : public TAESorterRecord {
public:
    TAEOperationSorterRecord(int kind, bool descending);
};

// Journal entries and the documents behind them, with adjusted and unadjusted amounts.
class TAEOperationRegistry : public TAERegestry {
public:
    explicit TAEOperationRegistry(TAEDataProvider* provider);
    ~TAEOperationRegistry() override;

    TAEOperationRegistryFilter* Filter() const { return FFilter.get(); }
    // Hides the base method to narrow the type. The cast holds because the constructor registers
    // FRecord as the record; a null from the base stays null.
    TAEOperationRegistryRecord* GetCurrentRecord() { return static_cast<TAEOperationRegistryRecord*>(TAERegestry::GetCurrentRecord()); }

private:
    std::unique_ptr<TAEOperationRegistryFilter> FFilter;
    std::unique_ptr<TAEOperationRegistryRecord> FRecord;
};
