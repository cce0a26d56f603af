/*
 * Runs the adjustment register: it turns filter values into parameters for "ae_adjustment_filter"
 * and reads result rows into one reusable record. The registry's constructor hands the procedure
 * name, filter and record to its base, which asks the filter for its parameters when it opens and
 * loads the record when the current row is requested. Column names here must match the result set,
 * both for loading and for sorting.
 */
#include "engine/registers/AEAdjustmentRegistry.h"

namespace {
// A sorter record picks its column from this table by kind. The name goes into the sort text
// unchanged, so it has to be a column the procedure returns.
const char* const AdjustmentSortColumns[] = {
    "ADJUSTMENT_TYPE",    "AMOUNT",         "SOURCE_ENTRY_ID",       "DEST_ENTRY_ID",       "SOURCE_ID",
    "SOURCE_TYPE",        "DEST_ID",        "DEST_TYPE",             "ENTRY_DATE",          "PO_NUMBER_SRC",
    "INVOICE_NUMBER_SRC", "PO_NUMBER_DEST", "INVOICE_NUMBER_DEST",   "DEST_SOURCE_NUMBER",  "SOURCE_OPER_TYPE_DESC",
    "DEST_OPER_TYPE_DESC", "PARENT_DEST_OPERATION_ID", "PARENT_SRC_OPERATION_ID"};

// Gives a switch as a byte Variant, so true is sent as 1 and false as an explicit 0.
Variant Flag(bool value)
{
    return Variant::FromByte(value ? 1 : 0);
}
}  // namespace

const std::vector<TAEFilterRecord>& TAEAdjustmentRegistryFilter::BuildParams()
{
    // The records outlive a call, so without this a second open would send each name twice. Every
    // build then adds the same 11 records, unset values as Null and cleared switches as 0; the
    // data source makes 12 values of them, one more than the names.
    ClearRecords();
    AddRecord(QStringLiteral("source_entry"), source_entry);
    AddRecord(QStringLiteral("source_parent_entry"), source_parent_entry);
    AddRecord(QStringLiteral("dest_entry"), dest_entry);
    AddRecord(QStringLiteral("dest_parent_entry"), dest_parent_entry);
    AddRecord(QStringLiteral("source_id"), source_id);
    AddRecord(QStringLiteral("dest_id"), dest_id);
    AddRecord(QStringLiteral("show_po_receipts_src"), Flag(show_po_receipts_src));
    AddRecord(QStringLiteral("show_po_receipts_dest"), Flag(show_po_receipts_dest));
    AddRecord(QStringLiteral("show_check_number_src"), Flag(show_check_number_src));
    AddRecord(QStringLiteral("show_check_number_dest"), Flag(show_check_number_dest));
    AddRecord(QStringLiteral("adjustment_type"), adjustment_type);
    return Records();
}

TAEAdjustmentRegistryRecord::TAEAdjustmentRegistryRecord(TAEAdjustmentRegistry* registry)
    : TAERegestryRecord(registry, QStringLiteral("ADJ"), QStringLiteral("AdjustmentRegistryRecord"))
{
    // Needed although most fields have initializers: the operation type and entry date Variants
    // have none, and Clear turns them from unassigned into Null. The class is named because a
    // virtual call in a constructor does not reach a further derived class anyway.
    TAEAdjustmentRegistryRecord::Clear();
}

void TAEAdjustmentRegistryRecord::Clear()
{
    ADJUSTMENT_TYPE = SOURCE_ENTRY_ID = PARENT_SRC_OPERATION_ID = DEST_ENTRY_ID = PARENT_DEST_OPERATION_ID = 0;
    AMOUNT = Currency();
    ENTRY_DATE = 0;
    for (QString* text : {&SOURCE_ID, &SRC_SOURCE_NUMBER, &DEST_SOURCE_NUMBER, &SOURCE_TYPE, &DEST_ID, &DEST_TYPE, &PO_NUMBER_SRC,
                          &INVOICE_NUMBER_SRC, &PO_NUMBER_DEST, &INVOICE_NUMBER_DEST, &CHECK_NUMBER_SRC, &CHECK_NUMBER_DEST})
        text->clear();
    for (Variant* v : {&SOURCE_OPER_TYPE, &SOURCE_OPER_TYPE_DESC, &DEST_OPER_TYPE, &DEST_OPER_TYPE_DESC, &SOURCE_ENTRY_DATE, &DEST_ENTRY_DATE})
        *v = Variant::Null();
}

void TAEAdjustmentRegistryRecord::LoadFromDataSet(lw::db::RecordSet& set)
{
    // Starts from the empty state, so nothing assigned below mixes with values of the row read
    // before.
    Clear();
    SetObjectID(Text(set, "ADJUSTMENT_ID"));
    ADJUSTMENT_TYPE = Int(set, "ADJUSTMENT_TYPE");
    AMOUNT = Money(set, "AMOUNT");
    SOURCE_ENTRY_ID = Int(set, "SOURCE_ENTRY_ID");
    PARENT_SRC_OPERATION_ID = Int(set, "PARENT_SRC_OPERATION_ID");
    DEST_ENTRY_ID = Int(set, "DEST_ENTRY_ID");
    PARENT_DEST_OPERATION_ID = Int(set, "PARENT_DEST_OPERATION_ID");
    SOURCE_ID = Text(set, "SOURCE_ID");
    SRC_SOURCE_NUMBER = Text(set, "SRC_SOURCE_NUMBER");
    DEST_SOURCE_NUMBER = Text(set, "DEST_SOURCE_NUMBER");
    SOURCE_TYPE = Text(set, "SOURCE_TYPE");
    DEST_ID = Text(set, "DEST_ID");
    DEST_TYPE = Text(set, "DEST_TYPE");
    ENTRY_DATE = Date(set, "ENTRY_DATE");
    PO_NUMBER_SRC = Text(set, "PO_NUMBER_SRC");
    INVOICE_NUMBER_SRC = Text(set, "INVOICE_NUMBER_SRC");
    PO_NUMBER_DEST = Text(set, "PO_NUMBER_DEST");
    INVOICE_NUMBER_DEST = Text(set, "INVOICE_NUMBER_DEST");
    CHECK_NUMBER_SRC = Text(set, "CHECK_NUMBER_SRC");
    CHECK_NUMBER_DEST = Text(set, "CHECK_NUMBER_DEST");
    // Text yields a string, so these four Variants hold strings after a load and are Null only in
    // a cleared record. The two entry dates below take the column's Variant as Value returns it,
    // while ENTRY_DATE is converted to a TDateTime.
    SOURCE_OPER_TYPE = Text(set, "SOURCE_OPER_TYPE");
    SOURCE_OPER_TYPE_DESC = Text(set, "SOURCE_OPER_TYPE_DESC");
    DEST_OPER_TYPE = Text(set, "DEST_OPER_TYPE");
    DEST_OPER_TYPE_DESC = Text(set, "DEST_OPER_TYPE_DESC");
    SOURCE_ENTRY_DATE = Value(set, "SOURCE_ENTRY_DATE");
    DEST_ENTRY_DATE = Value(set, "DEST_ENTRY_DATE");
}

TAEAdjustmentSorterRecord::TAEAdjustmentSorterRecord(int kind, bool descending) : TAESorterRecord(kind, descending, AdjustmentSortColumns) {}

TAEAdjustmentRegistry::TAEAdjustmentRegistry(TAEDataProvider* provider)
    : TAERegestry(provider), FFilter(std::make_unique<TAEAdjustmentRegistryFilter>()),
      FRecord(std::make_unique<TAEAdjustmentRegistryRecord>(this))
{
    SetProcedureName(QStringLiteral("ae_adjustment_filter"));
    // The base keeps plain pointers to the filter and the record; this object owns both and must
    // outlive their use there.
    SetFilter(FFilter.get());
    SetRecord(FRecord.get());
}

TAEAdjustmentRegistry::~TAEAdjustmentRegistry()
{
    // Has to happen here: the filter and record are destroyed before the base destructor runs, and
    // by then a virtual Close would no longer reach the register's own level.
    Close();
}
