/*
 * Pays a vendor by writing up to three entries (a check, a discount and an interest charge) and
 * then linking the marked charges and credits to them with adjustments. Default accounts are
 * looked up first, so a missing one stops the payment before any write. Discounts are taken off a
 * local copy of the charges, because SettleCharges, called last, must see the discounted amounts.
 * The transaction is the caller's, so a failure midway raises and leaves the rollback to it.
 */
#include "engine/actions/PayBills.h"

#include "codes/LedgerCodes.h"
#include "engine/actions/PersonEntries.h"
#include "engine/operations/AEAccount.h"
#include "engine/operations/AEAdjustment.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEOperation.h"
#include "engine/operations/AEPerson.h"

namespace {

// The account id a procedure answers, or a refusal naming the default account.
Variant DefaultAccount(TAEDataProvider& gateway, const QString& procedure, const char* label)
{
    // An empty answer and an id of 0 or less both mean that no account is set.
    Variant result;
    gateway.ExecProc(procedure, QString(), {}, result);
    if (result.IsEmptyOrNull() || result.ToInt() <= 0)
        RefuseMissingDefaultAccount(QLatin1String(label));
    return result;
}

}  // namespace

void PayBills(TAEDataProvider& gateway, const TPayBillsChoice& chosen)
{
    std::vector<TPayCharge> charges = chosen.Charges;
    // The check is passed as 0 because only the discount and interest sums are read from the
    // result.
    const TPayTotals sums = SumMarked(charges, chosen.Credits, Currency());
    const lw::TDateTime date = chosen.Date;

    // Every default account the apply needs is known before anything is written.
    const Variant discountAccount =
        sums.Discount != Currency() ? DefaultAccount(gateway, QStringLiteral("GetDiscountReceiveAccount"), "Discount Received") : Variant::Null();
    const Variant surchargeAccount =
        sums.Interest != Currency() ? DefaultAccount(gateway, QStringLiteral("GetSurchargeAccount"), "Surcharge") : Variant::Null();

    Variant checkEntry;
    if (chosen.Check != Currency()) {
        TAECheck cheque(&gateway);
        cheque.SetEntryDate(date);
        auto payee = std::make_unique<TAEVendor>(&gateway);
        payee->SetObjectID(chosen.VendorID);
        payee->Load();
        cheque.SetOrigin(std::move(payee));
        auto bank = std::make_unique<TAEAccount>(&gateway);
        bank->SetObjectID(chosen.BankAccountID);
        cheque.SetBankAccount(std::move(bank));
        cheque.SetAmount(chosen.Check);
        cheque.SetNumber(chosen.CheckNumber);
        cheque.SetToPrint(chosen.CheckToPrint ? 1 : 0);
        cheque.WriteCheck();
        // The check's links settle against this entry id. It stays null when there is no check,
        // and then SettleCharges makes no link that would read it.
        cheque.GetHeaderRecordID(checkEntry);
    }

    TAEVendor vendor(&gateway);
    vendor.SetObjectID(chosen.VendorID);
    // WritePersonEntry reads the vendor's account, so the vendor is loaded only when one of the
    // two entries will be written.
    if (sums.Discount != Currency() || sums.Interest != Currency())
        vendor.Load();
    // The vendor's line is the debit of the discount entry and the credit of the interest entry.
    const auto entry = [&](const QString& description, const char* type, const Variant& other, Currency amount, bool vendorDebited) {
        return WritePersonEntry(&gateway, vendor, {date, description, description, type, other, amount, vendorDebited});
    };
    std::unique_ptr<TAEOperation> discountEntry, interestEntry;
    if (sums.Discount != Currency())
        discountEntry = entry(QStringLiteral("Dsicount used"), lw::codes::DiscountTaken, discountAccount, sums.Discount, true);
    if (sums.Interest != Currency())
        interestEntry = entry(QStringLiteral("Agging on PO"), lw::codes::InterestOnVendorCharges, surchargeAccount, sums.Interest, false);

    TEntriesByID entries(&gateway);
    const auto entryOf = [&](const Variant& id) { return entries.Of(id.ToInt()); };
    for (size_t i = 0; i < charges.size(); ++i) {
        TPayCharge& charge = charges[i];
        if (!charge.Marked)
            continue;
        // ChargeEntries runs parallel to Charges. A charge of 100 with a discount of 5 has 5
        // adjusted against the discount entry and 95 left for the credits and the check.
        if (charge.Discount != Currency()) {
            charge.Adjust = charge.Adjust - charge.Discount;
            TAEAdjustment::Adjust(entryOf(chosen.ChargeEntries[i]), discountEntry.get(), charge.Discount, lw::codes::VendorPaymentAdjustment,
                                  date);
        }
        if (charge.Interest != Currency())
            TAEAdjustment::Adjust(entryOf(chosen.ChargeEntries[i]), interestEntry.get(), charge.Interest, lw::codes::InterestAdjustment, date);
    }
    // With that charge, an interest of 2, a credit of 30 and a check of 67, the links are 30 from
    // the credit, 65 from the check, and the check's last 2 to the interest entry.
    for (const TPayLink& link : SettleCharges(charges, chosen.Credits, chosen.Check, sums.Interest)) {
        TAEOperation* source = link.Charge >= 0 ? entryOf(chosen.ChargeEntries[size_t(link.Charge)]) : interestEntry.get();
        TAEOperation* destination = link.Credit >= 0 ? entryOf(chosen.CreditEntries[size_t(link.Credit)]) : entryOf(checkEntry);
        TAEAdjustment::Adjust(source, destination, link.Amount, lw::codes::VendorPaymentAdjustment, date);
    }
}
