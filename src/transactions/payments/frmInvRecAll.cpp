/*
 * Builds the payment page with its setup flag true and returns its reconcile choice.
 */
#include "transactions/payments/frmInvRecAll.h"

#include "engine/actions/ReconcileCharges.h"

TfrmInvRecAll::TfrmInvRecAll(QWidget* owner) : TPaymentPage(PaymentPageSetup(true), owner) {}

TReconcileChoice TfrmInvRecAll::Chosen() const
{
    return ReconcileChosen();
}
