/*
 * Reads an account of the chart of accounts from a record set and asks the database for its
 * balances. The constructor names the load procedure, and LoadFromDataSet fills the fields from
 * the row. Both balance methods work from the ObjectID alone, so an account with just its id set
 * can be asked without being loaded.
 */
#include "engine/operations/AEAccount.h"

#include "engine/operations/AEDataProvider.h"

TAEAccount::TAEAccount(TAEDataProvider* provider) : TAEObject(provider)
{
    SetKind(QStringLiteral("ACC"), QStringLiteral("Account"), QStringLiteral("ae_chart_of_accounts_detail"));
}

TAEAccount::~TAEAccount() = default;

// Assigning an object to itself does nothing. The account's own fields and its parent are not
// copied here.
void TAEAccount::Assign(const TAEObject& other)
{
    if (&other != this)
        TAEObject::Assign(other);
}

void TAEAccount::Clear()
{
    FParentAccount.reset();
    TAEObject::Clear();
}

void TAEAccount::LoadFromDataSet(const lw::db::RecordSet& dataSet)
{
    // Clearing comes before the new id is stored and drops the earlier parent, so a row without
    // PARENT_ACCOUNT_ID leaves none behind. The texts need no clearing, as each is overwritten
    // below.
    Clear();
    StoreObjectID(ColumnText(dataSet, "ACCOUNT_ID"));
    const Variant parent = Column(dataSet, "PARENT_ACCOUNT_ID");
    if (!parent.IsEmptyOrNull()) {
        // The parent gets its id and is not loaded, so reading one account doesn't walk up the
        // whole chain. A caller who needs the parent's texts has to load it.
        FParentAccount = std::make_unique<TAEAccount>(Provider());
        FParentAccount->SetObjectID(parent.ToString());
    }
    FAccount = ColumnText(dataSet, "ACCOUNT");
    FDescription = ColumnText(dataSet, "DESCRIPTION");
    FPlusSide = ColumnText(dataSet, "PLUS_SIDE");
    FSystemAccount = ColumnText(dataSet, "SYSTEM_ACCOUNT");
    const Variant openBalance = Column(dataSet, "OPEN_BALANCE_REQUIRED");
    FOpenBalanceRequired = openBalance.IsEmptyOrNull() ? 0 : openBalance.ToInt();
    FAccountType = ColumnText(dataSet, "TYPE");
    FBankName = ColumnText(dataSet, "BANK_NAME");
    FAddress = ColumnText(dataSet, "ADDRESS");
    FPhone = ColumnText(dataSet, "PHONE");
    FRoutingNumber = ColumnText(dataSet, "ROUTING_NUMBER");
    FBankAccountNumber = ColumnText(dataSet, "BANK_ACCOUNT_NUMBER");
    FFederalTaxID = ColumnText(dataSet, "FEDERAL_TAX_ID");
}

std::unique_ptr<TAEObject> TAEAccount::Clone() const
{
    return CloneAccount();
}

// The copy is a new account on the same provider filled through Assign, so it carries what the
// base class copies. Load it before relying on its texts or parent.
std::unique_ptr<TAEAccount> TAEAccount::CloneAccount() const
{
    auto copy = std::make_unique<TAEAccount>(Provider());
    copy->Assign(*this);
    return copy;
}

Currency TAEAccount::GetAccountBalance(lw::TDateTime date) const
{
    if (ObjectID().isEmpty())
        throw lw::Exception(QStringLiteral("AEAccount: GetAccountBalance: Self.ObjectID is not properly initialized."));
    lw::db::RecordSetPtr set;
    Variant result;
    Gateway().OpenProc(set, QStringLiteral("ae_chart_of_accounts_getbalance"), QStringLiteral("account_id; dt;"),
                       {ObjectID(), Variant::FromDate(date)}, result);
    // A Null result is an error, while an empty record set is not: an account without a balance
    // row answers zero.
    if (result.IsNull())
        throw lw::Exception(
            QStringLiteral("AEAccount: GetAccountBalance:  stored procedure 'ae_chart_of_accounts_getbalance' error."));
    set->First();
    return set->Eof() ? Currency() : set->FieldByName(QStringLiteral("BALANCE")).AsCurrency();
}

Currency TAEAccount::GetAccountOpeningBalance() const
{
    if (ObjectID().isEmpty())
        throw lw::Exception(QStringLiteral("AEAccount: GetAccountOpeningBalance: Self.ObjectID is not properly initialized."));
    TAEDataProvider& gateway = Gateway();
    // The balance comes back as an output parameter, not as a row: a Null holds its place in the
    // call and GetOutputParam fetches it afterwards. The branch and show group come from the
    // gateway, so the answer depends on its current company.
    Exec(QStringLiteral("ae_chart_of_accounts_getopeningbalance"), QStringLiteral("branch_id; show_group; account_id; balance;"),
         {gateway.BranchID(), gateway.ShowGroup(), ObjectID(), Variant::Null()});
    const Variant balance = gateway.GetOutputParam(QStringLiteral("balance"));
    // Here Null or empty is an error and is not turned into zero; a true zero balance passes.
    if (balance.IsEmptyOrNull())
        throw lw::Exception(QStringLiteral(
            "AEAccount: GetAccountOpeningBalance: stored procedure 'ae_chart_of_accounts_getopeningbalance' error."));
    return balance.ToCurrency();
}
