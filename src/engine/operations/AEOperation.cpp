/*
 * Keeps a journal entry in memory and moves it to and from the database. Loading takes the header
 * row and makes source and person objects that hold just their ids; the lines are not read here.
 * Writing checks the balance, inserts the header to obtain the entry's id, then adds the lines
 * under that id, with one transaction around both. Voiding, reversing and status queries send the
 * stored id to procedures, so they need an ObjectID first.
 */
#include "engine/operations/AEOperation.h"

#include "engine/operations/AEDataProvider.h"
#include "objmodel/core/ScopedTransaction.h"

namespace {

// A missing object and an object without an id both become Null.
Variant IdOrNull(const TAEObject* object)
{
    return object && !object->ObjectID().isEmpty() ? Variant(object->ObjectID()) : Variant::Null();
}

}  // namespace

TAEOperation::TAEOperation(TAEDataProvider* provider) : TAESourceItem(provider), FTransactions(provider)
{
    SetKind(QStringLiteral("OP"), QStringLiteral("Operation"), QStringLiteral("ae_gjh_record"));
}

TAEOperation::~TAEOperation() = default;

void TAEOperation::Assign(const TAEObject& other)
{
    // Another kind of object leaves the target as it was. The self test matters because the base
    // Assign clears the target, which would empty the very lines and sub-objects about to be
    // copied.
    const auto* entry = dynamic_cast<const TAEOperation*>(&other);
    if (!entry || entry == this)
        return;
    TAESourceItem::Assign(other);
    // The base call has already reset both fields, so a missing source or person stays null. The
    // clones are owned by this entry even where the other entry borrowed its own. The casts rely
    // on Clone returning the kind it was called on.
    if (entry->Source()) {
        std::unique_ptr<TAEObject> copy = entry->Source()->Clone();
        FSource.SetOwned(std::unique_ptr<TAESourceItem>(static_cast<TAESourceItem*>(copy.release())));
    }
    if (entry->Subaccount()) {
        std::unique_ptr<TAEObject> copy = entry->Subaccount()->Clone();
        FSubaccount.SetOwned(std::unique_ptr<TAEPerson>(static_cast<TAEPerson*>(copy.release())));
    }
    FTransactions.Assign(entry->FTransactions);
    FEntryDate = entry->FEntryDate;
    FPostedDate = entry->FPostedDate;
    FDescription = entry->FDescription;
    FSourceType = entry->FSourceType;
    FSourceID = entry->FSourceID;
}

// SetObjectID runs this too, so giving an entry a new id discards its lines, dates, source and
// person. Reset deletes an owned source or person, and pointers taken earlier from Source() or
// Subaccount() then dangle; borrowed objects are just let go.
void TAEOperation::Clear()
{
    FTransactions.Clear();
    FEntryDate = 0;
    FPostedDate = 0;
    FDescription.clear();
    FSource.Reset();
    FSubaccount.Reset();
    FSourceType = Variant::Null();
    FSourceID = Variant::Null();
    TAESourceItem::Clear();
}

std::unique_ptr<TAEObject> TAEOperation::Clone() const
{
    auto copy = std::make_unique<TAEOperation>(Provider());
    copy->Assign(*this);
    return copy;
}

void TAEOperation::LoadFromDataSet(const lw::db::RecordSet& dataSet)
{
    Clear();
    // Clear has just dropped the flag. Setting it here also marks an entry filled straight from a
    // data set, without Load.
    SetLoaded(true);
    const Variant entryDate = Column(dataSet, "ENTRY_DATE");
    const Variant postedDate = Column(dataSet, "POSTED_DATE");
    FEntryDate = entryDate.IsEmptyOrNull() ? 0 : entryDate.ToDate();
    FPostedDate = postedDate.IsEmptyOrNull() ? 0 : postedDate.ToDate();
    FDescription = ColumnText(dataSet, "DESCRIPTION");
    const Variant amount = Column(dataSet, "AMOUNT");
    FAmount = amount.IsEmptyOrNull() ? Currency() : amount.ToCurrency();
    FOperationType = ColumnText(dataSet, "OPERATION_TYPE");
    FSourceType = Column(dataSet, "SOURCE_TYPE");
    FSourceID = Column(dataSet, "SOURCE_ID");
    // The type code picks the class, and the id is set without loading the document. When the
    // gateway makes no object, Source() answers null, but SourceType and SourceID still hold the
    // row's values.
    std::unique_ptr<TAESourceItem> source = Gateway().CreateSourceItem(FSourceType.ToString());
    if (source)
        source->SetObjectID(FSourceID.ToString());
    FSource.SetOwned(std::move(source));
    std::unique_ptr<TAEPerson> person = Gateway().CreatePerson(ColumnText(dataSet, "SUBACCOUNT_TYPE"));
    if (person)
        person->SetObjectID(ColumnText(dataSet, "SUBACCOUNT_ID"));
    FSubaccount.SetOwned(std::move(person));
}

// Debits add and credits subtract: a 100.00 debit with credits of 60.00 and 40.00 gives 0 and
// passes, while 39.99 in place of 40.00 leaves 0.01 and fails, as there is no tolerance. An entry
// without lines totals 0 and counts as balanced.
bool TAEOperation::IsBalanced() const
{
    Currency total;
    for (int i = 0; i < FTransactions.Count(); ++i) {
        const TAETransaction* line = FTransactions.Items(i);
        if (!line->Debit().IsNull())
            total += line->Debit().ToCurrency();
        else
            total -= line->Credit().ToCurrency();
    }
    return total == Currency();
}

Currency TAEOperation::GetDebitTotal() const
{
    Currency total;
    for (int i = 0; i < FTransactions.Count(); ++i)
        if (!FTransactions.Items(i)->Debit().IsEmptyOrNull())
            total += FTransactions.Items(i)->Debit().ToCurrency();
    return total;
}

void TAEOperation::WriteOperation()
{
    if (!IsBalanced())
        throw lw::Exception(
            QStringLiteral("TAEOperation: WriteOperation: Cannot post transaction to database because of incorrect balance."));
    TAEDataProvider& gateway = Gateway();
    // Kept so that a failed write can put it back; otherwise the entry would carry the id of a
    // header that was not kept.
    const QString previousId = ObjectID();
    // Joins the caller's transaction; a failed rollback of its own is reported instead.
    ScopedTransaction transaction(gateway, ScopedTransaction::Mode::BeginUnlessOpen);
    try {
        const TAESourceItem* source = Source();
        const TAEPerson* person = Subaccount();
        // The header goes first because the lines need its id. Values pair with the names by
        // position, so a change to one list needs the same change in the other. POSTED_DATE is
        // sent as Null whatever PostedDate() holds.
        const Variant header = ExecOrRaise(QString(), QStringLiteral("ae_gjh_add"),
            QStringLiteral("BRANCH_ID; ENTRY_DATE; DESCRIPTION; AUTOMATIC; POSTED_DATE; SOURCE_ID; SOURCE_TYPE; SOURCE_NUMBER;"
                           " OPERATION_TYPE; AMOUNT; SUBACCOUNT_ID; SUBACCOUNT_TYPE; STATUS; LOGIN_ID; PROC_NAME"),
            {gateway.BranchID(), Variant::FromDate(FEntryDate), FDescription, 1, Variant::Null(), IdOrNull(source),
             source ? Variant(source->TypeCode()) : Variant::Null(), source ? Variant(source->Number()) : Variant::Null(),
             FOperationType, GetDebitTotal(), IdOrNull(person), person ? Variant(person->TypeCode()) : Variant::Null(), 1,
             gateway.LoginID(), QStringLiteral("ae_gjh_add")},
            QStringLiteral("TAEOperation: WriteOperation: Can't insert transaction header element"));
        // SetObjectID would not do here: it calls Clear, which would discard the lines the loop
        // below is about to write.
        StoreObjectID(header.ToString());
        for (int i = 0; i < FTransactions.Count(); ++i) {
            const TAETransaction* line = FTransactions.Items(i);
            const Variant answer =
                Exec(QStringLiteral("ae_gjd_add"),
                     QStringLiteral("OPERATION_ID; ACCT_ID; DESCRIPTION; DEBIT_AMT; CREDIT_AMT; SUBACCOUNT_ID; SUBACCOUNT_TYPE;"
                                    " EFFECTING_ACCT; STATUS; LOGIN_ID; PROC_NAME;"),
                     {ObjectID(), IdOrNull(line->Account()), line->Description(), line->Debit(), line->Credit(),
                      IdOrNull(line->Subaccount()),
                      line->Subaccount() ? Variant(line->Subaccount()->TypeCode()) : Variant::Null(),
                      IdOrNull(line->EffectingAccount()), 1, gateway.LoginID(), QStringLiteral("ae_gjd_add")});
            // An entry is never left with lines missing.
            if (!answer.IsEmptyOrNull() && answer.ToInt() == -1)
                throw lw::Exception(QStringLiteral("TAEOperation: WriteOperation: stored procedure 'ae_gjd_add' error."));
        }
        transaction.Commit();
    } catch (...) {
        // Restored before the rollback, so the old id is back even if Rollback raises.
        StoreObjectID(previousId);
        transaction.Rollback();
        throw;
    }
}

int TAEOperation::IsInAdjustment() const
{
    return Exec(QStringLiteral("ae_gjh_oper_in_adj"), QStringLiteral("operation_id"), {ObjectID()}).ToInt();
}

// The answer goes back without a check, so the caller has to test it for a refusal; Reverse and
// Undeposit return theirs the same way.
int TAEOperation::Void() const
{
    TAEDataProvider& gateway = Gateway();
    return Exec(QStringLiteral("ae_br_void_entry"), QStringLiteral("branch_id;login_id;operation_id"),
                {gateway.BranchID(), gateway.LoginID(), ObjectID()})
        .ToInt();
}

int TAEOperation::Reverse() const
{
    return Exec(QStringLiteral("ae_br_reverse_entry"), QStringLiteral("login_id;operation_id"), {Gateway().LoginID(), ObjectID()})
        .ToInt();
}

int TAEOperation::Undeposit() const
{
    TAEDataProvider& gateway = Gateway();
    return Exec(QStringLiteral("ae_br_undeposit"), QStringLiteral("branch_id;login_id;operation_id"),
                {gateway.BranchID(), gateway.LoginID(), ObjectID()})
        .ToInt();
}

void TAEOperation::PostEntries(int type, const Variant& accountId, lw::TDateTime firstDate, lw::TDateTime lastDate) const
{
    TAEDataProvider& gateway = Gateway();
    const Variant result =
        Exec(QStringLiteral("ae_br_post_entries"), QStringLiteral("branch_id; login_id; type; operation_id; account_id; dt_from; dt_to"),
             {gateway.BranchID(), gateway.LoginID(), type, ObjectID().isEmpty() ? Variant::Null() : Variant(ObjectID()), accountId,
              Variant::FromDate(firstDate), Variant::FromDate(lastDate)});
    if (!result.IsEmptyOrNull() && result.ToInt() == -1)
        throw lw::Exception(QStringLiteral("Post Entries: stored procedure 'ae_br_post_entries' error."));
}

lw::db::RecordSetPtr TAEOperation::OpenNotPosted() const
{
    return Open(QStringLiteral("ae_gjh_get_not_posted"), QStringLiteral("branch_id"), {BranchID()});
}

void TAEOperation::OpenLogInfo(lw::db::RecordSetPtr& dataSet) const
{
    dataSet = Open(QStringLiteral("ae_log_get_info"), QStringLiteral("operation_id"), {ObjectID()});
}

int TAEOperation::GetStatus() const
{
    return Exec(QStringLiteral("ae_operation_status"), QStringLiteral("operation_id"), {ObjectID()}).ToInt();
}

// Runs the same procedure as GetStatus but drops its return value and reads the id from an output
// parameter, so the call has to come first.
void TAEOperation::GetDepositOperationID(Variant& id) const
{
    Exec(QStringLiteral("ae_operation_status"), QStringLiteral("operation_id"), {ObjectID()});
    id = Gateway().GetOutputParam(QStringLiteral("deposit_operation_id"));
}
