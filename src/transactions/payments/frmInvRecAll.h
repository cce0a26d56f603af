#pragma once

// The "Payments and Charges Reconciliation" window: a customer's payments applied to
// its open charges, with a discount and a finance charge per charge, and spread to the
// charges of its child customers through a pair of transfer entries.

#include "transactions/payments/PaymentPage.h"

class TfrmInvRecAll : public TPaymentPage {
    Q_OBJECT
public:
    explicit TfrmInvRecAll(QWidget* owner = nullptr);
    // What the user chose, for the reconcile action.
    TReconcileChoice Chosen() const;
};
