/*
 * Feeds the stored procedure "ae_operation_filter" from a filter object and reads each row of its
 * result into one record. The registry owns both objects and hands them to its base on
 * construction. BuildParams turns the selectors the windows set into the values the procedure
 * takes, and LoadFromDataSet replaces the whole content of the record with the row it is given.
 * The sorter record adds only the list of column names that its base receives.
 */
#include "engine/registers/AEOperationRegistry.h"

#include "engine/operations/AEDataProvider.h"

const std::vector<TAEFilterRecord>& TAEOperationRegistryFilter::BuildParams()
{
    // The list belongs to the filter and is rebuilt on each call, so records of an earlier call
    // must go first or the parameters would pile up.
    ClearRecords();
    const TAEDataSource* source = Register();
    // The branch is not a setting of the filter: it comes from the provider of the attached
    // source, and goes out as Null when there is no source or no provider.
    AddRecord(QStringLiteral("branch_id"), source && source->Provider() ? Variant(source->Provider()->BranchID()) : Variant::Null());
    AddRecord(QStringLiteral("dt_from"), dt_from);
    AddRecord(QStringLiteral("dt_to"), dt_to);
    AddRecord(QStringLiteral("show_posted"), show_posted);
    AddRecord(QStringLiteral("account_id"), account_id);
    AddRecord(QStringLiteral("check_number"), check_number);
    AddRecord(QStringLiteral("person_id"), person_id);
    // Case 2 still adds a record, with an explicit Null, while a value outside 0 to 2 adds none,
    // so the length of the list can differ between calls.
    switch (person_type) {
    case 0: AddRecord(QStringLiteral("person_type"), "C"); break;
    case 1: AddRecord(QStringLiteral("person_type"), "V"); break;
    case 2: AddRecord(QStringLiteral("person_type"), Variant::Null()); break;
    default: break;   // not sent: the procedure's default applies
    }
    // Sent as a byte limited to 0, 1 or 2: a 2 stays 2, while 3 or -1 goes out as 0.
    AddRecord(QStringLiteral("show_debit_credit"), Variant::FromByte(show_debit_credit == 1 || show_debit_credit == 2 ? uint8_t(show_debit_credit) : 0));
    AddRecord(QStringLiteral("entry_no"), entry_no);
    AddRecord(QStringLiteral("debit"), debit);
    AddRecord(QStringLiteral("credit"), credit);
    AddRecord(QStringLiteral("account_type"), account_type);
    AddRecord(QStringLiteral("adjustment_type"), adjustment_type);
    AddRecord(QStringLiteral("adjustment_showing"), adjustment_showing == 1 || adjustment_showing == 2 ? adjustment_showing : 0);
    Variant kind;   // unassigned for a selector outside the table
    switch (adjustment_kind) {
    case 0: kind = 1; break;
    case 1: kind = 0; break;
    case 2: kind = 2; break;
    case 3: kind = 3; break;
    default: break;
    }
    // Unlike person_type, this record is added even when no case matched. The filter's initial
    // selector, 1, arrives here as 0.
    AddRecord(QStringLiteral("adjustment_kind"), kind);
    AddRecord(QStringLiteral("always_show_unpaid_invoices"), always_show_unpaid_invoices);
    AddRecord(QStringLiteral("show_only_invoices"), show_only_invoices);
    return Records();
}

TAEOperationRegistryRecord::TAEOperationRegistryRecord(TAEOperationRegistry* registry)
    : TAERegestryRecord(registry, QStringLiteral("OPR"), QStringLiteral("OperationRegistryRecord"))
{
    // Virtual dispatch in a constructor stops at this class, and the qualified name makes that
    // plain. The call turns the Variant fields from unassigned to Null before a row is loaded.
    TAEOperationRegistryRecord::Clear();
}

void TAEOperationRegistryRecord::Clear()
{
    ENTRY_DATE = POSTED_DATE = 0;
    CHECK_ID.clear();
    CHECK_NUMBER.clear();
    NAME.clear();
    OPER_TYPE.clear();
    SOURCE_ID.clear();
    SOURCE_TYPE_FMT.clear();
    ADJUSTED_ON_DEST = ADJUSTED_ON_SRC = TOTAL_TAXABLE = TOTAL_TAX = TOTAL_FREIGHT = UNADJUSTED_ON_SRC = UNADJUSTED_ON_DEST = Currency();
    for (Variant* v : {&VENDOR_ID, &VENDOR_CODE, &VENDOR_NAME, &CUSTOMER_ID, &CUSTOMER_CODE, &CUSTOMER_NAME, &TOTAL_AMOUNT,
                       &SOURCE_NUMBER, &DESCRIPTION, &PLUS_SIDE, &SO_NUMBER, &SHIP_TO, &PO_NUMBER, &INVOICE_NUMBER})
        *v = Variant::Null();
    CHECK_STATUS = CLR = -1;
}

void TAEOperationRegistryRecord::LoadFromDataSet(lw::db::RecordSet& set)
{
    // A load that stops halfway then leaves blanks, not a mix of this row and the previous one.
    Clear();
    // The operation's id is kept as the base's object id, so this class has no field for it.
    SetObjectID(Text(set, "OPERATION_ID"));
    ENTRY_DATE = Date(set, "ENTRY_DATE");
    CHECK_ID = Text(set, "CHECK_ID");
    CHECK_NUMBER = Text(set, "CHECK_NUMBER");
    NAME = Text(set, "NAME");
    POSTED_DATE = Date(set, "POSTED_DATE");
    OPER_TYPE = Text(set, "OPER_TYPE");
    SOURCE_ID = Text(set, "SOURCE_ID");
    SOURCE_TYPE_FMT = Text(set, "SOURCE_TYPE_FMT");
    ADJUSTED_ON_DEST = Money(set, "ADJUSTED_ON_DEST");
    ADJUSTED_ON_SRC = Money(set, "ADJUSTED_ON_SRC");
    VENDOR_ID = Value(set, "VENDOR_ID");
    VENDOR_CODE = Value(set, "VENDOR_CODE");
    VENDOR_NAME = Value(set, "VENDOR_NAME");
    CHECK_STATUS = Int(set, "CHECK_STATUS");
    CLR = Int(set, "CLR");
    CUSTOMER_ID = Value(set, "CUSTOMER_ID");
    CUSTOMER_CODE = Value(set, "CUSTOMER_CODE");
    CUSTOMER_NAME = Value(set, "CUSTOMER_NAME");
    const Variant total = Value(set, "TOTAL_AMOUNT");
    // An empty or Null total is kept as it came, so it can still be told from a real zero;
    // anything else is normalised to Currency. The columns read with Money have no such
    // distinction in their type.
    TOTAL_AMOUNT = total.IsEmptyOrNull() ? total : Variant(total.ToCurrency());
    SOURCE_NUMBER = Value(set, "SOURCE_NUMBER");
    DESCRIPTION = Value(set, "DESCRIPTION");
    PLUS_SIDE = Value(set, "PLUS_SIDE");
    SO_NUMBER = Value(set, "SO_NUMBER");
    TOTAL_TAXABLE = Money(set, "TOTAL_TAXABLE");
    TOTAL_TAX = Money(set, "TOTAL_TAX");
    TOTAL_FREIGHT = Money(set, "TOTAL_FREIGHT");
    SHIP_TO = Value(set, "SHIP_TO");
    PO_NUMBER = Value(set, "PO_NUMBER");
    INVOICE_NUMBER = Value(set, "INVOICE_NUMBER");
    UNADJUSTED_ON_SRC = Money(set, "UNADJUSTED_ON_SRC");
    UNADJUSTED_ON_DEST = Money(set, "UNADJUSTED_ON_DEST");
}

namespace {
// This list does not mirror the record: ACCOUNT_ID is here without a field to hold it, while
// CHECK_STATUS and CLR are loaded but not listed.
const char* const OperationSortColumns[] = {
    "ENTRY_DATE", "PLUS_SIDE", "CHECK_ID", "CHECK_NUMBER", "NAME", "TOTAL_AMOUNT", "POSTED_DATE", "OPER_TYPE", "SOURCE_ID",
    "ACCOUNT_ID", "ADJUSTED_ON_SRC", "ADJUSTED_ON_DEST", "UNADJUSTED_ON_SRC", "UNADJUSTED_ON_DEST", "VENDOR_ID",
    "VENDOR_CODE", "VENDOR_NAME", "CUSTOMER_ID", "CUSTOMER_CODE", "CUSTOMER_NAME", "SOURCE_TYPE_FMT", "DESCRIPTION",
    "SO_NUMBER", "TOTAL_TAXABLE", "TOTAL_TAX", "TOTAL_FREIGHT", "SHIP_TO", "PO_NUMBER", "INVOICE_NUMBER", "SOURCE_NUMBER"};
}

TAEOperationSorterRecord::TAEOperationSorterRecord(int kind, bool descending) : TAESorterRecord(kind, descending, OperationSortColumns) {}

TAEOperationRegistry::TAEOperationRegistry(TAEDataProvider* provider)
    : TAERegestry(provider), FFilter(std::make_unique<TAEOperationRegistryFilter>()),
      FRecord(std::make_unique<TAEOperationRegistryRecord>(this))
{
    // The base gets plain pointers here; the unique_ptr members remain the owners.
    SetProcedureName(QStringLiteral("ae_operation_filter"));
    SetFilter(FFilter.get());
    SetRecord(FRecord.get());
}

TAEOperationRegistry::~TAEOperationRegistry()
{
    // Members are destroyed before the base destructor runs, so closing here happens while the
    // filter and the record still exist.
    Close();
}
