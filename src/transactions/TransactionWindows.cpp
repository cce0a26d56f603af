#include "transactions/TransactionWindows.h"

#include "transactions/frmAccountInformation.h"
#include "transactions/frmApplyCustomerAgings.h"
#include "transactions/frmBankReconcilation.h"
#include "transactions/frmDepositFunds.h"
#include "transactions/frmMakeDeposits.h"
#include "transactions/frmReceivePaymentsFromCustomer.h"
#include "transactions/frmBillEdit.h"
#include "transactions/frmCustomerPaymentsAdjustments.h"
#include "transactions/frmInvRecAll.h"
#include "transactions/frmOpeningBalance.h"
#include "transactions/frmPayBillAll.h"
#include "transactions/frmPaymentChargesAdjustments.h"
#include "transactions/frmPostEntries.h"
#include "transactions/frmPrintChecks.h"
#include "transactions/frmShowAdjustments.h"
#include "transactions/frmSourceDocuments.h"
#include "transactions/frmWriteCheck.h"

#include "controls/WindowFactoryRegistry.h"
#include "objmodel/EzAggregableObject.h"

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
        window->Prepare(args.List1, args.List2, args.Date);
        return window;
    });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmPayBillAll"), [](QWidget* owner) { return new TfrmPayBillAll(owner); });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmInvRecAll"), [](QWidget* owner) { return new TfrmInvRecAll(owner); });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmOpeningBalance"), [](QWidget* owner) { return new TfrmOpeningBalance(owner); });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmAccountInformation"),
                                        [](QWidget* owner) { return new TfrmAccountInformation(owner); });
    WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmBillEdit"), [](WindowArgs args) {
        return TfrmBillEdit::CreateByID(args.Owner, args.ID.IsEmptyOrNull() ? 0 : args.ID.ToInt()).release();
    });
    WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmPostEntries"), [](WindowArgs args) { return new TfrmPostEntries(args.Owner); });
    WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmSourceDocuments"), [](WindowArgs args) {
        return new TfrmSourceDocuments(args.ClassName, args.Owner);
    });
    WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmReceivePaymentsFromCustomer"), [](WindowArgs args) -> QWidget* {
        if (args.Check)
            return TfrmReceivePaymentsFromCustomer::CreateWithPayment(args.Owner, args.Check);
        return TfrmReceivePaymentsFromCustomer::CreateByID(args.Owner, args.ID.IsEmptyOrNull() ? -1 : args.ID.ToInt());
    });
    WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmMakeDeposits"), [](WindowArgs args) -> QWidget* {
        return TfrmMakeDeposits::CreateByID(args.Owner, args.ID.IsEmptyOrNull() ? -1 : args.ID.ToInt());
    });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmPrintChecks"), [](QWidget* owner) { return new TfrmPrintChecks(owner); });
    WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmWriteCheck"), [](WindowArgs args) -> QWidget* {
        if (args.Check)
            return TfrmWriteCheck::CreateWithCheck(args.Owner, args.Mode, args.Check);
        return TfrmWriteCheck::CreateByID(args.Owner, args.ID.IsEmptyOrNull() ? Variant(-1) : args.ID);
    });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmDepositFunds"), [](QWidget* owner) { return new TfrmDepositFunds(owner); });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmBankReconcilation"),
                                        [](QWidget* owner) { return new TfrmBankReconcilation(owner); });
}
