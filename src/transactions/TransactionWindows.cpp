/*
 * Ties each transaction window's class name to a lambda that builds it, so that a window can be
 * opened by name without its opener including its header. Windows registered as pages need just an
 * owner widget. Those registered as forms receive a WindowArgs and pick from it what they need: an
 * ID, a check, lists, a date or a class name. The forms opened by ID turn an empty one into a
 * number of their own choosing, which differs between windows. The names are plain strings and
 * must match what the openers ask for.
 */
#include "transactions/TransactionWindows.h"

#include "transactions/banking/frmAccountInformation.h"
#include "transactions/payments/frmApplyCustomerAgings.h"
#include "transactions/banking/frmBankReconcilation.h"
#include "transactions/banking/frmDepositFunds.h"
#include "transactions/banking/frmMakeDeposits.h"
#include "transactions/payments/frmReceivePaymentsFromCustomer.h"
#include "transactions/payments/frmBillEdit.h"
#include "transactions/payments/frmCustomerPaymentsAdjustments.h"
#include "transactions/payments/frmInvRecAll.h"
#include "transactions/payments/frmOpeningBalance.h"
#include "transactions/payments/frmPayBillAll.h"
#include "transactions/payments/frmPaymentChargesAdjustments.h"
#include "transactions/banking/frmPostEntries.h"
#include "transactions/checks/frmPrintChecks.h"
#include "transactions/payments/frmShowAdjustments.h"
#include "transactions/payments/frmSourceDocuments.h"
#include "transactions/checks/frmWriteCheck.h"

#include "controls/manager/WindowFactoryRegistry.h"
#include "objmodel/collections/EzAggregableObject.h"

void RegisterTransactionWindows()
{
    using lw::controls::WindowArgs;
    using lw::controls::WindowFactoryRegistry;
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmPaymentChargesAdjustments"),
                                        [](QWidget* owner) { return new TfrmPaymentChargesAdjustments(owner); });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmCustomerPaymentsAdjustments"),
                                        [](QWidget* owner) { return new TfrmCustomerPaymentsAdjustments(owner); });
    WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmShowAdjustments"), [](WindowArgs args) {
        return TfrmShowAdjustments::CreateForOperation(args.Owner, args.ID.ToInt()).release();
    });
    WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmApplyCustomerAgings"), [](WindowArgs args) {
        auto* window = new TfrmApplyCustomerAgings(args.Owner);
        // The lists and the date do not go through the constructor, so the window must be prepared
        // before it is handed out.
        window->Prepare(args.List1, args.List2, args.Date);
        return window;
    });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmPayBillAll"), [](QWidget* owner) { return new TfrmPayBillAll(owner); });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmInvRecAll"), [](QWidget* owner) { return new TfrmInvRecAll(owner); });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmOpeningBalance"), [](QWidget* owner) { return new TfrmOpeningBalance(owner); });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmAccountInformation"),
                                        [](QWidget* owner) { return new TfrmAccountInformation(owner); });
    WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmBillEdit"), [](WindowArgs args) {
        // A missing ID becomes 0 for bills, whereas the payment, deposit and check windows use -1.
        // Keep the two apart when copying a registration.
        return TfrmBillEdit::CreateByID(args.Owner, args.ID.IsEmptyOrNull() ? 0 : args.ID.ToInt()).release();
    });
    WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmPostEntries"), [](WindowArgs args) { return new TfrmPostEntries(args.Owner); });
    WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmSourceDocuments"), [](WindowArgs args) {
        return new TfrmSourceDocuments(args.ClassName, args.Owner);
    });
    WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmReceivePaymentsFromCustomer"), [](WindowArgs args) -> QWidget* {
        // A check object takes precedence: when one is given, the ID is ignored. Otherwise the
        // window opens by ID, with -1 for none. The written return type converts both results to
        // QWidget*.
        if (args.Check)
            return TfrmReceivePaymentsFromCustomer::CreateWithPayment(args.Owner, args.Check);
        return TfrmReceivePaymentsFromCustomer::CreateByID(args.Owner, args.ID.IsEmptyOrNull() ? -1 : args.ID.ToInt());
    });
    WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmMakeDeposits"), [](WindowArgs args) -> QWidget* {
        return TfrmMakeDeposits::CreateByID(args.Owner, args.ID.IsEmptyOrNull() ? -1 : args.ID.ToInt());
    });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmPrintChecks"), [](QWidget* owner) { return new TfrmPrintChecks(owner); });
    WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmWriteCheck"), [](WindowArgs args) -> QWidget* {
        // As with payments, a given check wins over the ID. Mode is passed on just in this case
        // and is ignored when opening by ID.
        if (args.Check)
            return TfrmWriteCheck::CreateWithCheck(args.Owner, args.Mode, args.Check);
        // The ID stays a Variant here and is not converted with ToInt, so the -1 for a missing one
        // is wrapped to match.
        return TfrmWriteCheck::CreateByID(args.Owner, args.ID.IsEmptyOrNull() ? Variant(-1) : args.ID);
    });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmDepositFunds"), [](QWidget* owner) { return new TfrmDepositFunds(owner); });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmBankReconcilation"),
                                        [](QWidget* owner) { return new TfrmBankReconcilation(owner); });
}
