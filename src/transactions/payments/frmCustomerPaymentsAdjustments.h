#pragma once

// The customer side of the payments and charges history: the same window over
// customers and accounts receivable.

#include "transactions/payments/frmPaymentChargesAdjustments.h"

class TfrmCustomerPaymentsAdjustments : public TfrmPaymentChargesAdjustments {
    Q_OBJECT
public:
    explicit TfrmCustomerPaymentsAdjustments(QWidget* parent = nullptr);
};
