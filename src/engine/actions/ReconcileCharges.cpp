/*
 * Applies a customer's marked payments, discounts and interest to the marked charges by writing
 * journal entries and linking them with adjustments. Checks and account lookups run first. Then
 * come one interest entry for the total, a discount entry per discounted charge, and last the
 * payment links that SettleCharges works out. The lambda settle is the shared path for discounts
 * and payments, and it calls TransferFunds when a charge belongs to another person than the
 * customer. Charges, their entries and their persons are parallel lists joined by index.
 */
#include "engine/actions/ReconcileCharges.h"

#include "codes/LedgerCodes.h"
#include "engine/actions/PersonEntries.h"
#include "engine/operations/AEAdjustment.h"
#include "engine/operations/AEBusinessRule.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEOperation.h"
#include "engine/operations/AEPerson.h"
#include "objmodel/collections/EzAggregableObject.h"

namespace {

// The transfer pair for an amount of the customer's payment moved to a child's charge:
// the master's entry and the child's.
std::pair<int, int> TransferFunds(const TReconcileChoice& chosen, Currency amount, const Variant& child)
{
    // Making the rule object loads the rule collection, so this happens once per transfer pair and
    // serves both posts.
    TAEBusinessRule rule(chosen.Provider);
    auto person = TEzAggregableObject::Create(chosen.Provider, QStringLiteral("CDEPerson"));
    const auto post = [&](const QString& name, const Variant& personId, const Variant& other) {
        // The person must be set before AddOperation, which reads its id at the call; the one
        // object serves both sides in turn.
        person->SetObjectID(personId);
        rule.AddOperation(name, amount, Variant::Null(), chosen.Receivables, chosen.Equity, person.get(), Variant::Null(), other.ToString(),
                          QStringLiteral("C"));
        const int entry = rule.PostOperation(chosen.Employee, chosen.Date);
        // Zero counts as a failure too, since the result is used as an entry id. The raise leaves
        // the undoing of earlier writes to the caller's transaction.
        if (entry <= 0)
            throw lw::Exception(QStringLiteral("Cannot post '%1'.").arg(name));
        return entry;
    };
    const int toChild = post(QStringLiteral("Transfer_Funds_To_Child_Customer"), chosen.CustomerID, child);
    const int fromMaster = post(QStringLiteral("Transfer_Funds_From_Master_Customer"), child, chosen.CustomerID);
    return {toChild, fromMaster};
}

}  // namespace

void ReconcileCharges(TAEDataProvider& gateway, const TReconcileChoice& chosen)
{
    // A copy, because the discounts are taken off Adjust below while the user's choice stays as it
    // was.
    std::vector<TPayCharge> charges = chosen.Charges;
    const std::vector<int>& chargeEntries = chosen.ChargeEntries;
    const std::vector<int>& chargePersons = chosen.ChargePersons;
    const TPayTotals sums = SumMarked(charges, chosen.Credits, Currency());
    const lw::TDateTime date = chosen.Date;
    // Without a customer id this is 0, so a marked charge with a nonzero person then counts as a
    // child's.
    const int customerId = chosen.CustomerID.IsEmptyOrNull() ? 0 : chosen.CustomerID.ToInt();
    bool anyMarked = false, childMarked = false;
    for (size_t i = 0; i < charges.size(); ++i) {
        anyMarked = anyMarked || charges[i].Marked;
        childMarked = childMarked || (charges[i].Marked && chargePersons[i] != customerId);
    }
    if (!anyMarked)
        return;

    // Every default account the apply needs is known before anything is written.
    Variant income;
    if (sums.Interest != Currency()) {
        gateway.ExecProc(QStringLiteral("ae_chart_of_accounts_get_from_registry_setting"), QStringLiteral("account_name"),
                         {QStringLiteral("Sales Income")}, income);
        if (income.IsEmptyOrNull() || income.ToInt() <= 0)
            RefuseMissingDefaultAccount(QStringLiteral("Sales Income"));
    }
    // The receivable and equity accounts serve just the transfers, so a customer whose marked
    // charges are all their own can do without them.
    if (childMarked) {
        if (chosen.Receivables.IsEmptyOrNull())
            RefuseMissingDefaultAccount(QStringLiteral("Accounts Receivable"));
        if (chosen.Equity.IsEmptyOrNull())
            RefuseMissingDefaultAccount(QStringLiteral("Net Equity"));
    }

    TAECustomer customer(&gateway);
    customer.SetObjectID(chosen.CustomerID.ToString());
    customer.Load();
    // The other account's line comes first.
    const auto entry = [&](const QString& description, const QString& lineDescription, const char* type, const Variant& other,
                           Currency amount, bool customerDebited) {
        return WritePersonEntry(&gateway, customer, {date, description, lineDescription, type, other, amount, customerDebited, true});
    };
    TEntriesByID entries(&gateway);
    const auto entryOf = [&](int id) { return entries.Of(id); };
    // An amount of a charge settled by an entry of the customer's: directly, or for a
    // child's charge through the transfer pair.
    const auto settle = [&](size_t charge, TAEOperation* payment, Currency amount) {
        // The charge's entry goes in as the adjustment's source and the payment as its
        // destination. For 40 on a child's charge, two entries of 40 are posted: the payment is
        // adjusted against toChild, and the child's charge against fromMaster, so both accounts
        // are settled by 40.
        if (chargePersons[charge] == customerId) {
            TAEAdjustment::Adjust(entryOf(chargeEntries[charge]), payment, amount, lw::codes::CustomerPaymentAdjustment, date);
            return;
        }
        const auto [toChild, fromMaster] = TransferFunds(chosen, amount, chargePersons[charge]);
        TAEAdjustment::Adjust(entryOf(toChild), payment, amount, lw::codes::CustomerPaymentAdjustment, date);
        TAEAdjustment::Adjust(entryOf(chargeEntries[charge]), entryOf(fromMaster), amount, lw::codes::CustomerPaymentAdjustment, date);
    };

    std::unique_ptr<TAEOperation> interestEntry;
    // One entry carries the whole interest, and the loop below ties each charge's share to it.
    // Without interest the pointer stays null, and Adjust would raise on it.
    if (sums.Interest != Currency())
        interestEntry = entry(QStringLiteral("Agging on AR"), QStringLiteral("Agging on AR"), lw::codes::InterestOnCustomerCharges, income,
                              sums.Interest, true);
    std::vector<std::unique_ptr<TAEOperation>> discounts;
    for (size_t i = 0; i < charges.size(); ++i) {
        TPayCharge& charge = charges[i];
        if (!charge.Marked)
            continue;
        if (charge.Discount != Currency()) {
            // value() answers an empty text past the end of the list, so a missing memo falls back
            // to the fixed description just as a blank one does.
            const QString memo = chosen.DiscountMemos.value(int(i));
            const QString description = memo.trimmed().isEmpty() ? QStringLiteral("Dsicount given") : memo;
            discounts.push_back(
                entry(description, QStringLiteral("Dsicount given"), lw::codes::DiscountGiven, chosen.DiscountAccount, charge.Discount, false));
            // A charge with Adjust 100 and Discount 10 goes on to SettleCharges with 90, so the
            // payments don't cover the discounted part again.
            charge.Adjust = charge.Adjust - charge.Discount;
            settle(i, discounts.back().get(), charge.Discount);
        }
        if (charge.Interest != Currency())
            TAEAdjustment::Adjust(entryOf(chargeEntries[i]), interestEntry.get(), charge.Interest, lw::codes::InterestAdjustment, date);
    }
    // This has to follow the loop, as it reads the reduced Adjust amounts and its interest links
    // need interestEntry.
    for (const TPayLink& link : SettleCharges(charges, chosen.Credits, Currency(), sums.Interest, false)) {
        TAEOperation* payment = entryOf(chosen.CreditEntries[size_t(link.Credit)]);
        // A link either pays a charge, through settle with its child case, or pays part of the
        // interest entry, which is the customer's own and needs no transfer.
        if (link.What == TPayLink::ChargeFromCredit)
            settle(size_t(link.Charge), payment, link.Amount);
        else
            TAEAdjustment::Adjust(interestEntry.get(), payment, link.Amount, lw::codes::CustomerPaymentAdjustment, date);
    }
}
