/*
 * Fills, copies and empties the lines of a journal entry and keeps them in an owning list. The
 * constructor gives a line two account objects; LoadFromDataSet first clears the line and then
 * fills it from one row. Clone and the list's Assign both go through the line's Assign, which
 * clones the accounts, so a copied line does not share them with its source. The list passes its
 * provider to the lines it adds, and they pass it on to their accounts.
 */
#include "engine/operations/AETransaction.h"

#include "codes/LedgerCodes.h"
#include "engine/operations/AEDataProvider.h"

TAETransaction::TAETransaction(TAEDataProvider* provider) : TAESourceItem(provider)
{
    SetKind(QString::fromLatin1(lw::codes::TransactionLineSource), QStringLiteral("Transaction"), QStringLiteral("ae_gjd_record"));
    FAccount.SetOwned(std::make_unique<TAEAccount>(provider));
    FEffectingAccount.SetOwned(std::make_unique<TAEAccount>(provider));
}

TAETransaction::~TAETransaction() = default;

void TAETransaction::Assign(const TAEObject& other)
{
    // The cast comes before any change, so an object of another type, or the line itself, leaves
    // this line untouched.
    const auto* line = dynamic_cast<const TAETransaction*>(&other);
    if (!line || line == this)
        return;
    TAESourceItem::Assign(other);
    if (line->Account())
        FAccount.SetOwned(line->Account()->CloneAccount());
    if (line->EffectingAccount())
        FEffectingAccount.SetOwned(line->EffectingAccount()->CloneAccount());
    FDebit = line->FDebit;
    FCredit = line->FCredit;
    FDescription = line->FDescription;
}

void TAETransaction::Clear()
{
    // Works on whichever account is in place, borrowed or owned, so lines sharing one account see
    // it emptied together.
    if (Account())
        Account()->Clear();
    if (EffectingAccount())
        EffectingAccount()->Clear();
    FDebit = 0;
    FCredit = 0;
    FDescription.clear();
    TAESourceItem::Clear();
}

std::unique_ptr<TAEObject> TAETransaction::Clone() const
{
    auto copy = std::make_unique<TAETransaction>(Provider());
    copy->Assign(*this);
    return copy;
}

void TAETransaction::LoadFromDataSet(const lw::db::RecordSet& dataSet)
{
    Clear();
    const Variant debit = Column(dataSet, "DEBIT_AMOUNT");
    const Variant credit = Column(dataSet, "CREDIT_AMOUNT");
    // An empty or null column becomes a zero Currency, so after a load neither side is Null,
    // unlike on a new line.
    FDebit = debit.IsEmptyOrNull() ? Currency() : debit.ToCurrency();
    FCredit = credit.IsEmptyOrNull() ? Currency() : credit.ToCurrency();
    FDescription = ColumnText(dataSet, "DESCRIPTION");
    const QString account = ColumnText(dataSet, "ACCOUNT_ID");
    // A new owned account takes the row's ID, so the ID is not written into an object the caller
    // lent. Without an ID the cleared account stays.
    if (!account.isEmpty()) {
        FAccount.SetOwned(std::make_unique<TAEAccount>(Provider()));
        FAccount.Get()->SetObjectID(account);
    }
    const QString effecting = ColumnText(dataSet, "EFFECTING_ACCOUNT");
    if (!effecting.isEmpty()) {
        FEffectingAccount.SetOwned(std::make_unique<TAEAccount>(Provider()));
        FEffectingAccount.Get()->SetObjectID(effecting);
    }
    // The line's person, when the row names a known kind.
    std::unique_ptr<TAEPerson> person = Gateway().CreatePerson(ColumnText(dataSet, "SUBACCOUNT_TYPE"));
    if (person)
        person->SetObjectID(ColumnText(dataSet, "SUBACCOUNT_ID"));
    // Runs for a null person too, so the person of a previously loaded row does not stay on the
    // line.
    FSubaccount.SetOwned(std::move(person));
}

TAETransaction* TAETransactionList::Add()
{
    // The vector holds pointers, so the returned line keeps its address when later additions make
    // the vector grow.
    FItems.push_back(std::make_unique<TAETransaction>(FProvider));
    return FItems.back().get();
}

void TAETransactionList::Assign(const TAETransactionList& other)
{
    // Without this test, assigning a list to itself would destroy its lines in Clear before they
    // could be copied.
    if (&other == this)
        return;
    Clear();
    for (const auto& line : other.FItems)
        Add()->Assign(*line);
}

void TAETransactionList::Clear()
{
    while (!FItems.empty())
        FItems.pop_back();
}

void TAETransactionList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw lw::Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    // Frees the line and moves the later ones down: after Delete(0) on three lines, the former
    // index 1 is index 0.
    FItems.erase(FItems.begin() + index);
}

TAETransaction* TAETransactionList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw lw::Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FItems[size_t(index)].get();
}
