#include "transactions/TransactionWindows.h"

#include "transactions/frmApplyCustomerAgings.h"
#include "transactions/frmCustomerPaymentsAdjustments.h"
#include "transactions/frmPaymentChargesAdjustments.h"
#include "transactions/frmShowAdjustments.h"

#include "controls/WindowFactoryRegistry.h"

void RegisterTransactionWindows()
{
    using lw::controls::WindowFactoryRegistry;
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmPaymentChargesAdjustments"),
                                        [](QWidget* owner) { return new TfrmPaymentChargesAdjustments(owner); });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmCustomerPaymentsAdjustments"),
                                        [](QWidget* owner) { return new TfrmCustomerPaymentsAdjustments(owner); });
    // Modal windows the manager prepares through their interfaces before it shows them.
    WindowFactoryRegistry::RegisterWindow(QStringLiteral("TfrmShowAdjustments"),
                                          [](QWidget* owner) { return new TfrmShowAdjustments(owner); });
    WindowFactoryRegistry::RegisterWindow(QStringLiteral("TfrmApplyCustomerAgings"),
                                          [](QWidget* owner) { return new TfrmApplyCustomerAgings(owner); });
}
