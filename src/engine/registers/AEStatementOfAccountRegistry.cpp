/*
 * Supplies the statement-of-account register with its procedure name, parameters, row record and
 * sort keys. The registry owns the filter and the record and hands plain pointers to the base
 * class. The filter picks the customers' or the vendors' procedure and turns its dates and persons
 * into named parameters. The record copies a row's columns into typed fields, overwriting the
 * previous row.
 */
#include "engine/registers/AEStatementOfAccountRegistry.h"

namespace {
// A sorter kind is a 1-based position here: kind 16 reads entry 15, AGING, while 0 or 26 falls
// outside the 25 entries and yields no column. Inserting a name in the middle would shift the
// meaning of the later kinds.
const char* const StatementSortColumns[] = {
    "INVOICE_NUMBER", "PO_NUMBER",     "PERSON_ID",      "PERSON_CODE",        "PERSON_NAME",   "ADDRESS",       "CITY",
    "LOCATION",       "POSTAL_CODE",   "COUNTRY",        "PHONE",              "FAX",           "DATE",          "DUE_DATE",
    "TERM",           "AGING",         "PAYMENTS_CHARGES", "ADJUSTED",         "UNAPPLIED_PAYMENTS", "P0_30_ARREARS",
    "P31_60_ARREARS", "P61_90_ARREARS", "PGREATER_90_ARREARS", "OPERATION_TYPE", "TYPE"};

QString Short(const QString& text)
{
    return text.left(255);
}
}  // namespace

void TAEStatementOfAccountRegistryFilter::SetForVendor(bool value)
{
    if (FForVendor == value)
        return;
    FForVendor = value;
    if (Register())
        Register()->SetProcedureName(value ? QStringLiteral("ae_statement_of_account_for_vendor") : QStringLiteral("ae_statement_of_account"));
}

const std::vector<TAEFilterRecord>& TAEStatementOfAccountRegistryFilter::BuildParams()
{
    // The records are rebuilt from scratch; without this a second call would return six parameters
    // instead of three.
    ClearRecords();
    AddRecord(QStringLiteral("dt_from"), dt_from);
    AddRecord(QStringLiteral("dt_to"), dt_to);
    AddRecord(QStringLiteral("persons"), persons);
    return Records();
}

TAEStatementOfAccountRegistryRecord::TAEStatementOfAccountRegistryRecord(TAEStatementOfAccountRegistry* registry)
    : TAERegestryRecord(registry, QStringLiteral("SOA"), QStringLiteral("StatementOfAccountRegistryRecord"))
{
    // Clear leaves this field alone, so its starting Null is set here.
    PERSON_CODE = Variant::Null();
    TAEStatementOfAccountRegistryRecord::Clear();
}

void TAEStatementOfAccountRegistryRecord::Clear()
{
    for (QString* text : {&INVOICE_NUMBER, &PO_NUMBER, &ADDRESS, &CITY, &LOCATION, &POSTAL_CODE, &COUNTRY, &SOURCE_ID, &PHONE, &FAX, &TERM})
        text->clear();
    OPERATION_ID = AGING = 0;
    DATE = DUE_DATE = 0;
    PAYMENTS_CHARGES = INVOICE_ARREARS = ADJUSTED = UNAPPLIED_PAYMENTS = Currency();
    P0_30_ARREARS = P31_60_ARREARS = P61_90_ARREARS = PGREATER_90_ARREARS = Currency();
}

void TAEStatementOfAccountRegistryRecord::LoadFromDataSet(lw::db::RecordSet& set)
{
    // If a missing column raises an error partway, the cleared fields after it are blank and not
    // left over from the previous row.
    Clear();
    INVOICE_NUMBER = Text(set, "INVOICE_NUMBER");
    PO_NUMBER = Text(set, "PO_NUMBER");
    OPERATION_ID = Int(set, "OPERATION_ID");
    PERSON_ID = Short(Text(set, "PERSON_ID"));
    const Variant code = Value(set, "PERSON_CODE");
    // A present code is kept as text whatever type the column has; a missing one keeps its Null.
    PERSON_CODE = code.IsEmptyOrNull() ? code : Variant(code.ToString());
    PERSON_NAME = Text(set, "PERSON_NAME");
    ADDRESS = Text(set, "ADDRESS");
    OPERATION_TYPE = Text(set, "OPERATION_TYPE");
    TYPE = Text(set, "TYPE");
    CITY = Short(Text(set, "CITY"));
    LOCATION = Short(Text(set, "LOCATION"));
    POSTAL_CODE = Short(Text(set, "POSTAL_CODE"));
    COUNTRY = Short(Text(set, "COUNTRY"));
    SOURCE_ID = Text(set, "SOURCE_ID");
    PHONE = Short(Text(set, "PHONE"));
    FAX = Short(Text(set, "FAX"));
    DATE = Date(set, "DATE");
    DUE_DATE = Date(set, "DUE_DATE");
    TERM = Short(Text(set, "TERM"));
    AGING = Int(set, "AGING");
    PAYMENTS_CHARGES = Money(set, "PAYMENTS_CHARGES");
    INVOICE_ARREARS = Money(set, "INVOICE_ARREARS");
    ADJUSTED = Money(set, "ADJUSTED");
    UNAPPLIED_PAYMENTS = Money(set, "UNAPPLIED_PAYMENTS");
    P0_30_ARREARS = Money(set, "P0_30_ARREARS");
    P31_60_ARREARS = Money(set, "P31_60_ARREARS");
    P61_90_ARREARS = Money(set, "P61_90_ARREARS");
    PGREATER_90_ARREARS = Money(set, "PGREATER_90_ARREARS");
}

TAEStatementSorterRecord::TAEStatementSorterRecord(int kind, bool descending) : TAESorterRecord(kind, descending, StatementSortColumns) {}

TAEStatementOfAccountRegistry::TAEStatementOfAccountRegistry(TAEDataProvider* provider)
    : TAERegestry(provider), FFilter(std::make_unique<TAEStatementOfAccountRegistryFilter>()),
      FRecord(std::make_unique<TAEStatementOfAccountRegistryRecord>(this))
{
    SetProcedureName(QStringLiteral("ae_statement_of_account"));
    SetFilter(FFilter.get());
    SetRecord(FRecord.get());
}

TAEStatementOfAccountRegistry::~TAEStatementOfAccountRegistry()
{
    // The base class still holds pointers to FFilter and FRecord, which are destroyed before it,
    // so the register closes while both exist.
    Close();
}
