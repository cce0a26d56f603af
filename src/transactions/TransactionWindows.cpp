#include "transactions/TransactionWindows.h"

#include "transactions/frmCustomerPaymentsAdjustments.h"
#include "transactions/frmPaymentChargesAdjustments.h"

#include "controls/WindowFactoryRegistry.h"

void RegisterTransactionWindows()
{
    using lw::controls::WindowFactoryRegistry;
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmPaymentChargesAdjustments"),
                                        [](QWidget* owner) { return new TfrmPaymentChargesAdjustments(owner); });
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmCustomerPaymentsAdjustments"),
                                        [](QWidget* owner) { return new TfrmCustomerPaymentsAdjustments(owner); });
}
