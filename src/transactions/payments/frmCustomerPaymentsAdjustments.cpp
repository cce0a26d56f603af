/*
 * Runs the shared payments and charges window with the customer setup.
 */
#include "transactions/payments/frmCustomerPaymentsAdjustments.h"

TfrmCustomerPaymentsAdjustments::TfrmCustomerPaymentsAdjustments(QWidget* parent)
    : TfrmPaymentChargesAdjustments(CustomerHistorySetup(), parent)
{
}
