/*
 * Checks that a journal entry is complete, balanced and posted to suitable accounts and persons.
 * Validate tests the header, then walks the lines once, calling ValidateLine and summing debits
 * and credits, and a second time to group them by account. ValidateLine tests the amounts, the
 * person that the account type demands and, for a customer's debit, the credit lock or limit. The
 * limit test subtracts what HeldDebit finds in the stored entry, so saving an approved entry again
 * does not count the same debit twice.
 */
#include "documents/validators/JournalEntryValidator.h"

#include "documents/validators/ItemGroup.h"
#include "documents/validators/ValidatorChecks.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"

#include <memory>
#include <vector>

#define S QStringLiteral

namespace {

// An empty, zero or negative amount counts as not given.
bool Positive(const Variant& v)
{
    return !v.IsEmptyOrNull() && v.Compare(0) > 0;
}

// Value of DocStatusID at which an entry counts as approved.
constexpr int ApprovedStatus = 2;

// Makes a second object with the same class, provider and id, so stored values can be read beside
// the edited ones without touching the edited object. The caller owns it.
std::unique_ptr<TEzAggregableObject> StoredCopy(TEzAggregableObject* object)
{
    std::unique_ptr<TEzAggregableObject> stored = TEzAggregableObject::Create(object->Provider(), object->Row()->ClassName());
    stored->SetObjectID(object->GetObjectID());
    return stored;
}

// What the ledger already holds of a stored line for this account and customer:
// its stored debit while the stored entry is approved. A draft never reached the
// ledger, so all of its debit counts.
Variant HeldDebit(TEzAggregableObject* entry, TEzAggregableObject* line, const Variant& accountID, const Variant& personID)
{
    // An entry or line without an id was never stored, so nothing of it can be in the balance yet.
    TEzAggregableObject* common = TValidatorChecks::ObjectAt(entry, S("Document"));
    if (!common || common->GetObjectID().IsEmptyOrNull() || line->GetObjectID().IsEmptyOrNull())
        return 0;
    // The status comes from the stored copy, not from the object being edited, because only the
    // stored state tells whether the balance already includes the line.
    if (!StoredCopy(common)->GetPropertyByName(S("DocStatusID"))->GetValue().Equals(ApprovedStatus))
        return 0;
    std::unique_ptr<TEzAggregableObject> stored = StoredCopy(line);
    // If the line has moved to another account or customer, its old debit belongs to a different
    // balance and must not reduce this one.
    if (!TValidatorChecks::IdAt(stored.get(), S("Account")).Equals(accountID) ||
        !TValidatorChecks::IdAt(stored.get(), S("Person")).Equals(personID))
        return 0;
    const Variant debit = stored->GetPropertyByName(S("DebitAmount"))->GetValue();
    return debit.IsEmptyOrNull() ? Variant(0) : debit;
}

}  // namespace

TJournalEntryValidator::TJournalEntryValidator()
{
    SetDocumentClassName(S("CDEJournalEntry"));
    SetDocumentName(S("Journal Entry"));
}

int TJournalEntryValidator::Validate(TEzAggregableObject* object)
{
    TDocumentValidator::Validate(object);
    TValidatorChecks c(*this, object);
    c.SetLines(S("Operation.Transactions"));
    c.DateCheck(S("Invalid Entry Date"), S("You should specify correct date for Journal Entry."));
    c.FiscalDate(S("Document.Company"));
    c.RequiredText(S("Document.Number"), S("Invalid Entry Number"), S("You should specify correct Journal Entry Number."));
    c.RequiredText(S("Operation.Description"), S("Invalid Entry Description"),
                   S("You should specify correct Journal Entry Description."));
    c.UniqueNumber(S("Duplicate Journal Entry numbers"), S("Journal Entry with number '"));
    // The last argument asks for two lines, since one line cannot hold both sides of a balanced
    // entry.
    c.NoLines(S("Operation.Transactions"), S("Incorrect Journal Entry lines"),
              S("You should specify at least two lines for Journal Entry."), 2);

    int flags = c.Flags();
    TEzAggregableObjectCollection* lines = c.Lines();
    Variant debit = 0;
    Variant credit = 0;
    // Counts payable and receivable lines together: one P line and one R line already make 2 and
    // fail the rule.
    int receivablePayable = 0;
    for (int i = 0; i < lines->GetCount(); ++i) {
        TEzAggregableObject* line = lines->GetItem(i);
        if (ValidateLine(object, line))
            flags |= vfErrors;
        const QString type = TValidatorChecks::ValueAt(line, S("Account.AccountType")).ToString();
        if (type == QLatin1String("P") || type == QLatin1String("R"))
            ++receivablePayable;
        // Empty amounts are left out of the sums, so a line with only a debit does not disturb the
        // credit total.
        const Variant d = line->GetPropertyByName(S("DebitAmount"))->GetValue();
        if (!d.IsEmptyOrNull())
            debit = debit + d;
        const Variant cr = line->GetPropertyByName(S("CreditAmount"))->GetValue();
        if (!cr.IsEmptyOrNull())
            credit = credit + cr;
    }
    const QString linesPath = S("Operation.Transactions");
    // This error and the next concern the entry as a whole, so they name the collection and pass
    // no line.
    if (receivablePayable > 1)
        c.Report(TValidationMessage::mkError, nullptr, linesPath, S("Incorrect Journal Entry lines"),
                 S("You cannot use more than one A/R or A/P account in the same transaction."), nullptr);
    // The comparison is exact, with no tolerance: a debit of 100 against credits of 60 and 40
    // passes, against 60 and 39.99 it fails.
    if (debit != credit)
        c.Report(TValidationMessage::mkError, nullptr, linesPath, S("Incorrect Debit and Credit amounts"),
                 S("Debit and Credit amount must be identical."), nullptr);

    // Lines grouped by account; lines without an account share one group.
    std::vector<std::unique_ptr<TGroupedItemSpecificator>> groups;
    for (int i = 0; i < lines->GetCount(); ++i) {
        TEzAggregableObject* line = lines->GetItem(i);
        const Variant account = TValidatorChecks::IdAt(line, S("Account"));
        bool matched = false;
        // No break is needed: a group is added only when none matched, so an account has one
        // group.
        for (const auto& group : groups) {
            if (group->ItemID == account) {
                ++group->Quantity;
                matched = true;
            }
        }
        if (!matched) {
            auto group = std::make_unique<TGroupedItemSpecificator>();
            group->ItemID = account;
            group->Quantity = 1;
            group->FirstLine = line;
            groups.push_back(std::move(group));
        }
    }
    // One message per repeated account, however often it occurs: lines on accounts A, B, A give
    // groups of 2 and 1, and a single message on the first A line.
    for (const auto& group : groups)
        if (group->Quantity != 1)
            c.Report(TValidationMessage::mkError, group->FirstLine, S("Account"), S("Incorrect Account"),
                     S("You cannot use more than one the some  account in the same transaction"), group->FirstLine);
    return flags | c.Flags();
}

// Needs the entry as well as the line, because HeldDebit reads the entry's stored status.
bool TJournalEntryValidator::ValidateLine(TEzAggregableObject* entry, TEzAggregableObject* line)
{
    TValidatorChecks c(*this, nullptr);
    // The list already holds messages from the header and earlier lines, so the result is judged
    // by growth, not by the count itself.
    const int before = MessageCount();
    const Variant accountID = TValidatorChecks::IdAt(line, S("Account"));
    c.Clear(line, S("Account"));
    if (accountID.IsEmptyOrNull())
        c.Report(TValidationMessage::mkError, line, S("Account"), S("Invalid Account"), S("You should specify Account."),
                 line);

    const Variant debit = line->GetPropertyByName(S("DebitAmount"))->GetValue();
    const Variant credit = line->GetPropertyByName(S("CreditAmount"))->GetValue();
    // Report is given DebitAmount only; this marks CreditAmount as well without adding a second
    // message.
    auto markBoth = [&] { MarkProperty(line, S("CreditAmount"), false); };
    // Both marks are removed before the tests; clearing later would wipe the marks just set.
    c.Clear(line, S("DebitAmount"));
    c.Clear(line, S("CreditAmount"));
    if (!Positive(debit) && !Positive(credit)) {
        c.Report(TValidationMessage::mkError, line, S("DebitAmount"), S("Incorrect Debit Amount"),
                 S("You should specify Debit or Credit."), line);
        markBoth();
    }
    if (Positive(debit) && Positive(credit)) {
        c.Report(TValidationMessage::mkError, line, S("DebitAmount"), S("Incorrect Debit Amount"),
                 S("You can't specify Debit and Credit at the same time."), line);
        markBoth();
    }

    // The person rules depend on the account's type, so they are skipped when there is no account.
    if (!accountID.IsEmptyOrNull()) {
        c.Clear(line, S("Person"));
        TEzAggregableObject* person = TValidatorChecks::ObjectAt(line, S("Person"));
        const Variant personID = person ? person->GetObjectID() : Variant();
        // The class name stays empty without a person, so a payable or receivable line lacking one
        // fails the class test below too and gets two messages.
        const QString personClass =
            personID.IsEmptyOrNull() ? QString() : person->GetPropertyByName(S("$ClassName"))->GetAsString();
        const QString type = TValidatorChecks::ValueAt(line, S("Account.AccountType")).ToString();
        const bool payable = type == QLatin1String("P");
        const bool receivable = type == QLatin1String("R");
        if ((payable || receivable) && personID.IsEmptyOrNull())
            c.Report(TValidationMessage::mkError, line, S("Person"), S("Invalid Person"),
                     S("You should specify Person for this Account."), line);
        if (payable && personClass != QLatin1String("CDEVendor"))
            c.Report(TValidationMessage::mkError, line, S("Person"), S("Invalid Person"),
                     S("Transaction split lines to accounts payable must include a vendor on that split line."), line);
        if (receivable && personClass != QLatin1String("CDECustomer"))
            c.Report(TValidationMessage::mkError, line, S("Person"), S("Invalid Person"),
                     S("Transaction split lines to accounts receivable must include a customer on that split line."),
                     line);

        // Only a debit to a receivable account raises what the customer owes, so credits and other
        // accounts skip the credit rules.
        if (receivable && personClass == QLatin1String("CDECustomer") && Positive(debit)) {
            c.Clear(line, S("Account"));
            if (!personID.IsEmptyOrNull()) {
                TEzAggregableObject* customer = TValidatorChecks::ObjectAt(person, S("Customer"));
                auto flag = [customer](const char* name) {
                    const Variant v = TValidatorChecks::ValueAt(customer, QString::fromLatin1(name));
                    return !v.IsEmptyOrNull() && v.ToBool();
                };
                // The lock goes first: a locked customer gets this one error and the limit is not
                // computed.
                if (flag("UseCreditLock")) {
                    c.Report(TValidationMessage::mkError, line, S("Account"), S("Locking the Customer"),
                             S("The Credit for \u0421ustomer is locked."), line);
                } else if (flag("UseCreditLimit")) {
                    // The balance after saving is the open balance plus the new debit, less the
                    // part already counted. With a balance of 900 that includes this line's stored
                    // 200, a debit changed to 250 gives 900 + 250 - 200 = 950. For a draft nothing
                    // is subtracted, giving 1150.
                    const Variant total = customer->CallMethod(S("GetOpenBalance"), QString(), {Variant::Null()})->GetValue() +
                                          debit - HeldDebit(entry, line, accountID, personID);
                    if (TValidatorChecks::Less(TValidatorChecks::ValueAt(customer, S("CreditLimit")), total))
                        c.Report(TValidationMessage::mkError, line, S("Account"), S("Limit succeeded"),
                                 S("The Customer's Credit is run out."), line);
                }
            }
        }
    }
    return MessageCount() > before;
}
