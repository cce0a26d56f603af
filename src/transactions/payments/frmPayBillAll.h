#pragma once

// The "Pay Bills" window: a vendor's open charges settled with its unapplied credits,
// a discount, an interest, and one new check for the rest.

#include "transactions/payments/PaymentPage.h"

class TfrmPayBillAll : public TPaymentPage {
    Q_OBJECT
public:
    explicit TfrmPayBillAll(QWidget* owner = nullptr);
    // What the user chose, for the pay bills action.
    TPayBillsChoice Chosen() const;
};
