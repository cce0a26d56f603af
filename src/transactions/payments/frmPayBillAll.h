#pragma once

// The "Pay Bills" page: a vendor's open charges settled with its unapplied credits,
// a discount, an interest, and one new check for the rest.

#include "transactions/payments/PaymentPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TEZComboBoxEx;
namespace lw::ui {
class CurrencyEdit;
}

class TfrmPayBillAll : public TPaymentPage {
    Q_OBJECT
public:
    explicit TfrmPayBillAll(QWidget* owner = nullptr);
    ~TfrmPayBillAll() override { ClosePage(); }

    // Reads the vendor's charges and credits again; marks and the check amount are cleared.
    void Reload() override;
    // Validates and pays in one transaction, then reloads; a failure keeps the window as it was.
    void btnAdjustClick();
    // Writes the check, the discount and interest entries and the adjustments; raises on failure.
    void PaySelectedBills();

protected:
    void AmountsChanged() override { Recalculate(false); }
    void BillBeforePost(lw::db::MemTable& table) override;

private:
    void LayoutBillColumns();
    // Recomputes the totals; except after a change of the check amount, the check
    // amount is offered the Difference.
    void Recalculate(bool afterCheckChange);
    void CheckAmountChanged();
    // The account id a procedure answers, or a refusal naming the default account.
    Variant DefaultAccount(const QString& procedure, const char* label) const;

    TEZComboBoxEx* cbVendors;
    TEZComboBoxEx* cbBankAccount;
    lw::ui::CurrencyEdit* ceAmount;
    QLineEdit* edtCheckNo;
    QCheckBox* CheckBox1;
    QLabel *lbCAdj, *lbCIntr, *lbCSub, *lbCDisc, *lbCTot, *lbPAdj, *lbPCheck, *lbPTot, *lbDiff;

    Variant FVendorID;
    Currency FCheckAmount;
    bool FOfferingCheck = false;
};
