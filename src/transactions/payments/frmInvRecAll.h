#pragma once

// The "Payments and Charges Reconciliation" page: a customer's payments applied to its
// open charges, with a discount and a finance charge per charge, and spread to the
// charges of its child customers through a pair of transfer entries.

#include "transactions/payments/PaymentPage.h"

struct TReconcileChoice;
class QCheckBox;
class QLabel;
class TEZComboBoxEx;

class TfrmInvRecAll : public TPaymentPage {
    Q_OBJECT
public:
    explicit TfrmInvRecAll(QWidget* owner = nullptr);
    ~TfrmInvRecAll() override { ClosePage(); }

    // Reads the customer's charges (those of its children too when spreading) and payments.
    void Reload() override;
    void ReloadCharges();
    // Validates and reconciles in one transaction, then reloads; a failure keeps the page as it was.
    void btnAdjustClick();
    // What the user chose, for the reconcile action.
    TReconcileChoice Chosen() const;
    // The edited charge takes back the values it was loaded with ("Undo Changes").
    void CommitChanges1Click();
    // Marks or unmarks the current charge, as a click on its box does.
    void MarkCharge(bool marked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void AmountsChanged() override;
    void BillBeforePost(lw::db::MemTable& table) override;
    // DISCOUNT and INTEREST are kept as the texts typed.
    Currency ChargeAmount(const char* field) const override;

private:
    // The amount typed as DISCOUNT or INTEREST; a text that reads as none shows its error and gives 0.
    Currency Entered(lw::db::MemTable& table, const char* field, const char* error);

    TEZComboBoxEx* cbCustomers;
    TEZComboBoxEx* cbBankAccount;
    QCheckBox* cbxSpreadPayment;
    QLabel *lbCAdj, *lbCIntr, *lbCDisc, *lbPAdj, *lbDiff;

    std::unique_ptr<lw::db::MemTable> RxMemoryDataBillUndo;
    Variant FCustomerID;
};
