/*
 * Sets the shared payments and charges history window up for customers.
 */
#include "transactions/frmCustomerPaymentsAdjustments.h"

TfrmCustomerPaymentsAdjustments::TfrmCustomerPaymentsAdjustments(QWidget* parent)
    : TfrmPaymentChargesAdjustments(CustomerHistorySetup(), parent)
{
}
