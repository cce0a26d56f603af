/*
 * Builds on the shared payment page and hands out its bill-paying choices.
 */
#include "transactions/payments/frmPayBillAll.h"

#include "engine/actions/PayBills.h"

TfrmPayBillAll::TfrmPayBillAll(QWidget* owner) : TPaymentPage(PaymentPageSetup(false), owner) {}

TPayBillsChoice TfrmPayBillAll::Chosen() const
{
    return PayBillsChosen();
}
