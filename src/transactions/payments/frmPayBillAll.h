#pragma once

// The "Pay Bills" page: a vendor's open charges settled with its unapplied credits,
// a discount, an interest, and one new check for the rest.

#include "transactions/payments/PaymentPage.h"

struct TPayBillsChoice;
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
    // What the user chose, for the pay bills action.
    TPayBillsChoice Chosen() const;

protected:
    void AmountsChanged() override { Recalculate(false); }
    void BillBeforePost(lw::db::MemTable& table) override;

private:
    void LayoutBillColumns();
    // Recomputes the totals; except after a change of the check amount, the check
    // amount is offered the Difference.
    void Recalculate(bool afterCheckChange);
    void CheckAmountChanged();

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
