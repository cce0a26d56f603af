/*
 * Holds one check register entry and passes it to the stored procedures that write, receive, edit,
 * deposit, void and number checks. A load fills the fields from one row and builds the origin and
 * accounts as objects that carry little more than an id. WriteCheck, ReceiveCheck and
 * WriteCheckOpen first run CheckLinks, then send the fields as a name list with the values in the
 * same order. An itemised check takes two stages: WriteCheckOpen gets an operation id, which
 * WriteCheckDetail then sends with each entry line. The invoice and receipt classes add little
 * beyond their source kind.
 */
#include "engine/operations/AECheck.h"

#include "codes/LedgerCodes.h"
#include "engine/operations/AEDataProvider.h"

namespace {

// False for a null object as well as for an empty id, so CheckLinks can pass the origin's account
// without testing it first.
bool HasId(const TAEObject* object)
{
    return object && !object->ObjectID().isEmpty();
}

// A null or empty column becomes 0, the same value the date fields start with.
lw::TDateTime DateOf(const Variant& v)
{
    return v.IsEmptyOrNull() ? 0 : v.ToDate();
}

}  // namespace

TAECheck::TAECheck(TAEDataProvider* provider) : TAESourceItem(provider)
{
    SetKind(QString::fromLatin1(lw::codes::CheckRegisterSource), QStringLiteral("Check"), QStringLiteral("ae_check_register_detail"));
}

TAECheck::~TAECheck() = default;

// A deep copy: the origin and the accounts are cloned, so each check owns its own. A source that
// is not a check, or is this same check, changes nothing.
void TAECheck::Assign(const TAEObject& other)
{
    const auto* check = dynamic_cast<const TAECheck*>(&other);
    if (!check || check == this)
        return;
    TAESourceItem::Assign(other);
    if (check->FBankAccount)
        FBankAccount = check->FBankAccount->CloneAccount();
    if (check->FEffectingAccount)
        FEffectingAccount = check->FEffectingAccount->CloneAccount();
    // Clone returns a base pointer; release gives up its ownership and reset takes it over. The
    // static cast relies on a person's Clone returning a person.
    if (check->FOrigin)
        FOrigin.reset(static_cast<TAEPerson*>(check->FOrigin->Clone().release()));
    FEntryDate = check->FEntryDate;
    FReferenceNo = check->FReferenceNo;
    FAmount = check->FAmount;
    FDescription = check->FDescription;
    FToPrint = check->FToPrint;
    FPersonType = check->FPersonType;
}

void TAECheck::Clear()
{
    FOrigin.reset();
    FBankAccount.reset();
    FEffectingAccount.reset();
    FReferenceNo.clear();
    FDescription.clear();
    FPersonType.clear();
    FAmount = Currency();
    FToPrint = 0;
    TAESourceItem::Clear();
}

// Built on Assign, so the copy holds just what Assign carries over; a new field that copies need
// must be added there.
std::unique_ptr<TAEObject> TAECheck::Clone() const
{
    auto copy = std::make_unique<TAECheck>(Provider());
    copy->Assign(*this);
    return copy;
}

// Nothing here moves the record set, so the caller must already have placed it on the wanted row.
void TAECheck::LoadFromDataSet(const lw::db::RecordSet& dataSet)
{
    // Needed when a check object is reused: the accounts below are only created when their column
    // has text, so the previous row's accounts would otherwise stay.
    Clear();
    StoreObjectID(ColumnText(dataSet, "ID"));
    SetNumber(ColumnText(dataSet, "CHECK_NUMBER"));
    SetBranchID(ColumnText(dataSet, "BRANCH_ID"));
    FPersonType = ColumnText(dataSet, "TYPE").trimmed();
    // An unknown type gives no origin, and the subaccount id is then not kept. "V" makes a vendor,
    // while "v" gives null.
    FOrigin = Gateway().CreatePerson(FPersonType);
    if (FOrigin)
        FOrigin->SetObjectID(ColumnText(dataSet, "SUBACCOUNT_ID"));
    const QString bank = ColumnText(dataSet, "BANK_ACCOUNT");
    // The account gets its id alone. An empty column leaves the pointer null, which CheckLinks
    // later reports as a missing bank account.
    if (!bank.isEmpty()) {
        FBankAccount = std::make_unique<TAEAccount>(Provider());
        FBankAccount->SetObjectID(bank);
    }
    const QString effecting = ColumnText(dataSet, "EFFECTING_ACCOUNT");
    if (!effecting.isEmpty()) {
        FEffectingAccount = std::make_unique<TAEAccount>(Provider());
        FEffectingAccount->SetObjectID(effecting);
    }
    FReferenceNo = ColumnText(dataSet, "REFERENCE_NO");
    FEntryDate = DateOf(Column(dataSet, "ENTRY_DATE"));
    FDepositedDate = DateOf(Column(dataSet, "DEPOSITED_DATE"));
    const Variant amount = Column(dataSet, "AMOUNT");
    FAmount = amount.IsEmptyOrNull() ? Currency() : amount.ToCurrency();
    FDescription = ColumnText(dataSet, "DESCRIPTION");
    const Variant toPrint = Column(dataSet, "TO_PRINT");
    FToPrint = toPrint.IsEmptyOrNull() ? 0 : toPrint.ToInt();
    const Variant operation = Column(dataSet, "OPERATION_ID");
    FOperationID = operation.IsEmptyOrNull() ? 0 : operation.ToInt();
    FOperationType = ColumnText(dataSet, "OPERATION_TYPE");
}

// Runs before a storing procedure is called, so a missing link raises under the operation's name
// with nothing stored. With needAccount false it stops after the two pointer tests; otherwise it
// loads the origin and demands an account with an id.
void TAECheck::CheckLinks(const QString& operation, bool needAccount)
{
    if (!FOrigin)
        throw lw::Exception(operation + QStringLiteral(": Origin is not properly initialized."));
    if (!FBankAccount)
        throw lw::Exception(operation + QStringLiteral(": BankAccount is not properly initialized."));
    if (!needAccount)
        return;
    // Vendors and customers read their account; employees and payees keep the caller's.
    FOrigin->Load();
    if (!HasId(FOrigin->Account()))
        throw lw::Exception(operation + QStringLiteral(": Origin.Account is not properly initialized."));
}

void TAECheck::WriteCheck()
{
    // Has to come first, because the value list below dereferences the origin, its account and the
    // bank account.
    CheckLinks(QStringLiteral("WriteCheck"), true);
    TAEDataProvider& gateway = Gateway();
    // Values are matched to names by position, so a name and its value must be added, moved or
    // removed together.
    ExecOrRaise(QStringLiteral("WriteCheck"), QStringLiteral("ae_br_write_check"),
        QStringLiteral("branch_id; login_id; type; bank_account_id; account_id; pay_to_the_order_id;check_number; to_print;"
                       " reference_no; entry_date; amount; memo"),
        {gateway.BranchID(), gateway.LoginID(), FOrigin->TypeCode(), FBankAccount->ObjectID(), FOrigin->Account()->ObjectID(),
         FOrigin->ObjectID(), Number(), FToPrint, FReferenceNo, Variant::FromDate(FEntryDate), FAmount, FDescription});
    // The output parameter sits on the gateway's reused command, so it must be read before another
    // ExecProc. The check then carries the id that Deposit and VoidCheck demand.
    SetObjectID(gateway.GetOutputParam(QStringLiteral("check_register_id")).ToString());
}

// The origin is the payer here, and the check's bank account is sent as EFFECTING_ACCOUNT;
// FEffectingAccount is not sent.
void TAECheck::ReceiveCheck()
{
    CheckLinks(QStringLiteral("ReceiveCheck"), true);
    TAEDataProvider& gateway = Gateway();
    ExecOrRaise(QStringLiteral("ReceiveCheck"), QStringLiteral("ae_br_receive_payments"),
        QStringLiteral("CHECK_NUMBER; REFERENCE_NO; TO_PRINT;LOGIN_ID; BRANCH_ID; ENTRY_DATE; DESCRIPTION; PAYER_ID; PAYER_TYPE;"
                       " AMOUNT;PAYER_ACCOUNT_ID; EFFECTING_ACCOUNT"),
        {Number(), FReferenceNo, FToPrint, gateway.LoginID(), BranchID(), Variant::FromDate(FEntryDate), FDescription,
         FOrigin->ObjectID(), FOrigin->TypeCode(), FAmount, FOrigin->Account()->ObjectID(), FBankAccount->ObjectID()});
    SetObjectID(gateway.GetOutputParam(QStringLiteral("check_register_id")).ToString());
}

// Stores the head of an itemised check. No origin account is sent, hence the false for CheckLinks;
// the accounts come with the lines in WriteCheckDetail.
void TAECheck::WriteCheckOpen()
{
    CheckLinks(QStringLiteral("WriteCheck"), false);
    TAEDataProvider& gateway = Gateway();
    const Variant result = ExecOrRaise(QStringLiteral("WriteCheck"), QStringLiteral("ae_br_write_check_ep_open"),
        QStringLiteral("branch_id; login_id; type; pay_to_the_order_id;check_number; to_print; reference_no; entry_date; amount;"
                       " memo"),
        {gateway.BranchID(), gateway.LoginID(), FOrigin->TypeCode(), FOrigin->ObjectID(), Number(), FToPrint, FReferenceNo,
         Variant::FromDate(FEntryDate), FAmount, FDescription});
    // WriteCheckDetail and OpenWriteCheckEntries send this id, so they must follow this call or a
    // load that filled it.
    FOperationID = result.ToInt();
}

// Called for each entry line after WriteCheckOpen. Type and person id go together: both are sent
// when WithPerson is set, and both are null otherwise. PlusSide is sent as a one-character text,
// so a character code of 68 goes out as "D".
void TAECheck::WriteCheckDetail(const TAEEntryLine& line)
{
    if (!FOrigin)
        throw lw::Exception(QStringLiteral("WriteCheck: Origin is not properly initialized."));
    TAEDataProvider& gateway = Gateway();
    ExecOrRaise(QStringLiteral("WriteCheck"), QStringLiteral("ae_br_write_check_ep_detail"),
        QStringLiteral("branch_id; login_id; operation_id; type; pay_to_the_order_id;plus_side; account_id; eff_account_id; amount;"
                       " description"),
        {gateway.BranchID(), gateway.LoginID(), FOperationID, line.WithPerson ? Variant(FOrigin->TypeCode()) : Variant::Null(),
         line.WithPerson ? Variant(FOrigin->ObjectID()) : Variant::Null(), QString(QChar::fromLatin1(char(line.PlusSide))),
         line.AccountID, line.EffectingAccountID, line.Amount, line.Description});
}

lw::db::RecordSetPtr TAECheck::OpenWriteCheckEntries() const
{
    return Open(QStringLiteral("ae_gjh_get_write_check_entries"), QStringLiteral("operation_id"), {FOperationID});
}

// Amount, origin and accounts are not sent, so changes to them are not stored by this call.
void TAECheck::EditCheck() const
{
    ExecOrRaise(QStringLiteral("Edit Check"), QStringLiteral("ae_check_register_update"),
                QStringLiteral("CHECK_ID; CHECK_NUMBER; REFERENCE_NO; ENTRY_DATE; MEMO; TO_PRINT"),
                {ObjectID(), Number(), FReferenceNo, Variant::FromDate(FEntryDate), FDescription, FToPrint});
}

// Needs the id from WriteCheck, ReceiveCheck or a load. The date goes to the procedure only;
// FDepositedDate keeps its value until the next load.
void TAECheck::Deposit(lw::TDateTime date) const
{
    if (ObjectID().isEmpty())
        throw lw::Exception(QStringLiteral("Deposit: cannot deposit unexisted check."));
    ExecOrRaise(QStringLiteral("Deposit"), QStringLiteral("ae_check_deposit"), QStringLiteral("CHECK_ID; DEPOSITED_DATE;"),
                {ObjectID(), Variant::FromDate(date)});
}

void TAECheck::VoidCheck() const
{
    if (ObjectID().isEmpty())
        throw lw::Exception(QStringLiteral("VoidCheck: ObjectID is not properly initialized."));
    const Variant result =
        Exec(QStringLiteral("ae_br_check_void"), QStringLiteral("login_id; check_id; "), {Gateway().LoginID(), ObjectID()});
    // Zero means failure here: an empty result or 0 raises, while 1 passes.
    if (result.IsEmptyOrNull() || result.ToInt() == 0)
        throw lw::Exception(QStringLiteral("VoidCheck: stored procedure 'ae_br_check_void' error."));
}

// Hands the procedure's value back without judging it, unlike VoidCheck, so the caller has to look
// at it.
int TAECheck::UndepositCheck() const
{
    return Exec(QStringLiteral("ae_br_undeposit_check"), QStringLiteral("login_id; check_id"), {Gateway().LoginID(), ObjectID()})
        .ToInt();
}

void TAECheck::GetNewNumber(QString& number) const
{
    number = Exec(QStringLiteral("ae_check_get_new_number"), QString(), {}).ToString();
}

// The number comes from the CHECK_NUMBER column of the first row, whereas GetNewNumber takes the
// value that Exec answers.
void TAECheck::GetNewNumberWithSupposition(const QString& supposedNumbers, QString& number) const
{
    const lw::db::RecordSetPtr set = Open(QStringLiteral("ae_check_get_new_number_with_supposition"),
                                          QStringLiteral("supposed_numbers;"), {supposedNumbers});
    set->First();
    number = set->FieldByName(QStringLiteral("CHECK_NUMBER")).AsString();
}

TAEInvoice::TAEInvoice(TAEDataProvider* provider) : TAESourceItem(provider)
{
    SetKind(QString::fromLatin1(lw::codes::InvoiceSource), QStringLiteral("Invoice"), QString());
}

// Copies what TAESourceItem holds, and only from another invoice; a different type or the invoice
// itself changes nothing.
void TAEInvoice::Assign(const TAEObject& other)
{
    if (&other != this && dynamic_cast<const TAEInvoice*>(&other))
        TAESourceItem::Assign(other);
}

std::unique_ptr<TAEObject> TAEInvoice::Clone() const
{
    auto copy = std::make_unique<TAEInvoice>(Provider());
    copy->Assign(*this);
    return copy;
}

TAEReceipt::TAEReceipt(TAEDataProvider* provider) : TAESourceItem(provider)
{
    SetKind(QString::fromLatin1(lw::codes::ReceiptSource), QStringLiteral("Receipt"), QString());
}
