/*
 * Feeds the check register: its filter becomes parameters of "ae_check_registry_filter", and each
 * row read lands in a single record. Unlike a fixed parameter list, the one built here varies,
 * since the account, the show flags and the end date are added only when set. The registry wires
 * procedure, filter and record together in its constructor, and the base data source uses them on
 * opening and reading.
 */
#include "engine/registers/AECheckRegistry.h"

namespace {
// The index is the bit number in ShowFlags, so the order must follow TAECheckShowFlag and the
// count must match the loop limit of 10 in BuildParams.
const char* const ShowFlagNames[] = {"show_undeposits",  "show_payments",     "show_deposits",     "show_cleared",
                                     "show_not_cleared", "show_printable",    "show_nonprintable", "show_printed_only",
                                     "show_nonprinted_only", "show_nonchecks"};
const char* const CheckSortColumns[] = {"ENTRY_DATE", "CHECK_NUMBER", "REFERENCE_NO", "STATUS",   "NAME",       "DEPOSITS",
                                        "AMOUNT",     "CHECK_AMOUNT", "EFF_ACCOUNT",  "SOURCE",   "DESCRIPTION"};
}  // namespace

void TAECheckRegistryFilter::SetAccount(const QString& accountId)
{
    FAccount = accountId;
    // Goes back to Null with every account change, so a check_id meant to be combined with an
    // account must be set after this call.
    check_id = Variant::Null();
}

const std::vector<TAEFilterRecord>& TAECheckRegistryFilter::BuildParams()
{
    ClearRecords();
    AddRecord(QStringLiteral("effectingAccount"), effectingAccount);
    AddRecord(QStringLiteral("checkNumber"), checkNumber);
    AddRecord(QStringLiteral("name"), name);
    AddRecord(QStringLiteral("deposits"), deposits);
    AddRecord(QStringLiteral("payments"), payments);
    AddRecord(QStringLiteral("date_from"), date_from);
    AddRecord(QStringLiteral("source"), source);
    AddRecord(QStringLiteral("check_id"), check_id);
    if (HasAccount())
        AddRecord(QStringLiteral("account_id"), FAccount);
    // The default ShowFlags of 127 has bits 0 to 6 set, so "show_undeposits" to
    // "show_nonprintable" are added and the last three are not. With the eight fixed records
    // above, no account and a Null date_to, that makes 15 records.
    for (int bit = 0; bit < 10; ++bit)
        if (ShowFlags & (1u << bit))
            AddRecord(QLatin1String(ShowFlagNames[bit]), 1.0);
    if (!date_to.IsNull())
        AddRecord(QStringLiteral("date_to"), date_to);
    return Records();
}

TAECheckRegistryRecord::TAECheckRegistryRecord(TAECheckRegistry* registry)
    : TAERegestryRecord(registry, QStringLiteral("CRR"), QStringLiteral("CheckRegistryRecord"))
{
    TAECheckRegistryRecord::Clear();
}

void TAECheckRegistryRecord::Clear()
{
    ENTRY_DATE = 0;
    CHECK_AMOUNT = Currency();
    STATUS = false;
    for (QString* text : {&CHECK_NUMBER, &REFERENCE_NO, &NAME, &SUBACCOUNT_TYPE, &EFF_ACCOUNT, &SOURCE, &DESCRIPTION, &OPR_DESC, &OPERATION_ID})
        text->clear();
    // Null marks these two as having no value, while CHECK_AMOUNT is cleared to a zero amount.
    DEPOSITS = AMOUNT = Variant::Null();
}

void TAECheckRegistryRecord::LoadFromDataSet(lw::db::RecordSet& set)
{
    Clear();
    SetObjectID(Text(set, "ID"));
    SetBranchID(Text(set, "BRANCH_ID"));
    ENTRY_DATE = Date(set, "ENTRY_DATE");
    CHECK_NUMBER = Text(set, "CHECK_NUMBER");
    REFERENCE_NO = Text(set, "REFERENCE_NO");
    BANK_ACCOUNT = Int(set, "BANK_ACCOUNT");
    // Only the value 2 counts as true; a 1 in the column gives false just as 0 does.
    STATUS = Int(set, "STATUS") == 2;
    NAME = Text(set, "NAME");
    SUBACCOUNT_TYPE = Text(set, "SUBACCOUNT_TYPE").trimmed();
    DEPOSITS = Value(set, "DEPOSITS");
    AMOUNT = Value(set, "AMOUNT");
    CHECK_AMOUNT = Money(set, "CHECK_AMOUNT");
    EFF_ACCOUNT = Text(set, "EFF_ACCOUNT");
    SOURCE = Text(set, "SOURCE");
    DESCRIPTION = Text(set, "DESCRIPTION");
    OPR_DESC = Text(set, "OPR_DESC");
    TO_PRINT = Int(set, "TO_PRINT");
    // ReconcileCheck sends this ID and refuses to run while it is empty, so a row has to be loaded
    // first.
    OPERATION_ID = Text(set, "OPERATION_ID");
}

TAECheckSorterRecord::TAECheckSorterRecord(int kind, bool descending) : TAESorterRecord(kind, descending, CheckSortColumns) {}

TAECheckRegistry::TAECheckRegistry(TAEDataProvider* provider)
    : TAERegestry(provider), FFilter(std::make_unique<TAECheckRegistryFilter>()), FRecord(std::make_unique<TAECheckRegistryRecord>(this))
{
    SetProcedureName(QStringLiteral("ae_check_registry_filter"));
    SetFilter(FFilter.get());
    SetRecord(FRecord.get());
}

TAECheckRegistry::~TAECheckRegistry()
{
    // Closes while the filter and the record still exist; both are gone once the base destructor
    // starts.
    Close();
}
