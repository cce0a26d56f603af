/*
 * Declares the adjustment register with its filter, row record and sorter record. A caller sets
 * the filter's public fields and enables it before opening, then moves through the rows and reads
 * them from the record. The values are collected when the register opens, so a change made while
 * it is open takes effect at the next Refresh.
 */
#pragma once

#include "engine/registers/AEDataFilter.h"
#include "engine/registers/AERegestry.h"
#include "engine/registers/AERegestryRecord.h"
#include "engine/registers/AESorterRecord.h"

#include <memory>

class TAEAdjustmentRegistryFilter : public TAEDataFilter {
public:
    Variant source_entry = Variant::Null();
    Variant source_parent_entry = Variant::Null();
    Variant dest_entry = Variant::Null();
    Variant dest_parent_entry = Variant::Null();
    Variant source_id = Variant::Null();
    Variant dest_id = Variant::Null();
    bool show_po_receipts_src = false;
    bool show_po_receipts_dest = false;
    bool show_check_number_src = false;
    bool show_check_number_dest = false;
    Variant adjustment_type = Variant::Null();

    const std::vector<TAEFilterRecord>& BuildParams() override;
};

class TAEAdjustmentRegistry;

// One object serves all rows: each GetCurrentRecord call overwrites it, so values needed later
// have to be copied out.
class TAEAdjustmentRegistryRecord : public TAERegestryRecord {
public:
    explicit TAEAdjustmentRegistryRecord(TAEAdjustmentRegistry* registry);

    int ADJUSTMENT_TYPE = 0;
    Currency AMOUNT;
    int SOURCE_ENTRY_ID = 0;
    int PARENT_SRC_OPERATION_ID = 0;
    int DEST_ENTRY_ID = 0;
    int PARENT_DEST_OPERATION_ID = 0;
    QString SOURCE_ID;
    QString SRC_SOURCE_NUMBER;
    QString DEST_SOURCE_NUMBER;
    QString SOURCE_TYPE;
    QString DEST_ID;
    QString DEST_TYPE;
    TDateTime ENTRY_DATE = 0;
    QString PO_NUMBER_SRC, INVOICE_NUMBER_SRC;
    QString PO_NUMBER_DEST, INVOICE_NUMBER_DEST;
    QString CHECK_NUMBER_SRC, CHECK_NUMBER_DEST;
    // These Variants have no initializer and start out unassigned; the constructor's Clear makes
    // them Null.
    Variant SOURCE_OPER_TYPE, SOURCE_OPER_TYPE_DESC;
    Variant DEST_OPER_TYPE, DEST_OPER_TYPE_DESC;
    Variant SOURCE_ENTRY_DATE, DEST_ENTRY_DATE;

    void Clear() override;
    void LoadFromDataSet(lw::db::RecordSet& dataSet) override;
};

class TAEAdjustmentSorterRecord : public TAESorterRecord {
public:
    TAEAdjustmentSorterRecord(int kind, bool descending);
};

// The adjustments linking amounts of one journal entry to another.
class TAEAdjustmentRegistry : public TAERegestry {
public:
    explicit TAEAdjustmentRegistry(TAEDataProvider* provider);
    ~TAEAdjustmentRegistry() override;

    TAEAdjustmentRegistryFilter* Filter() const { return FFilter.get(); }
    // The cast holds because the constructor registers FRecord, which has this type, as the base's
    // record. A closed register gives nullptr, which passes through the cast unchanged.
    TAEAdjustmentRegistryRecord* GetCurrentRecord() { return static_cast<TAEAdjustmentRegistryRecord*>(TAERegestry::GetCurrentRecord()); }

private:
    // Owns what the base only points to, so replacing either object would also need a new
    // SetFilter or SetRecord call.
    std::unique_ptr<TAEAdjustmentRegistryFilter> FFilter;
    std::unique_ptr<TAEAdjustmentRegistryRecord> FRecord;
};
