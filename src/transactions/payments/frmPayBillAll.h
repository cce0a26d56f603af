#pragma once

// The "Pay Bills" page: a vendor's open charges settled with its unapplied credits,
// a discount, an interest, and one new check for the rest.

#include "transactions/payments/PayBillsRules.h"

#include "platform/core/Currency.h"
#include "platform/db/MemTable.h"
#include "platform/db/RecordSet.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBCheckBoxedGrid;
class TEZComboBoxEx;
namespace lw::ui {
class CurrencyEdit;
class DateEdit;
}

class TfrmPayBillAll : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPayBillAll(QWidget* owner = nullptr);
    ~TfrmPayBillAll() override;

    // Reads the vendor's charges and credits again; marks and the check amount are cleared.
    void Reload();
    // Validates and pays in one transaction, then reloads; a failure keeps the window as it was.
    void btnAdjustClick();
    // Writes the check, the discount and interest entries and the adjustments; raises on failure.
    void PaySelectedBills();

    lw::db::MemTable* Bills() const { return FBills.get(); }
    lw::db::MemTable* Credits() const { return FCredits.get(); }
    TDBCheckBoxedGrid* BillsGrid() const { return grdBills; }
    TDBCheckBoxedGrid* CreditsGrid() const { return grdCredits; }
    TPayTotals Totals() const { return FTotals; }

private:
    void LayoutBillColumns();
    void LayoutCreditColumns();
    // Recomputes the totals; except after a change of the check amount, the check
    // amount is offered the Difference.
    void Recalculate(bool afterCheckChange);
    void CheckAmountChanged();
    void BillBeforePost(lw::db::MemTable& table);
    void CreditBeforePost(lw::db::MemTable& table);
    std::vector<TPayCharge> ChargeRows(std::vector<int>* operations = nullptr) const;
    std::vector<TPayCredit> CreditRows(std::vector<int>* operations = nullptr) const;
    // The account id a procedure answers, or a refusal naming the default account.
    Variant DefaultAccount(const QString& procedure, const char* label) const;

    lw::ui::DateEdit* dtpEntryDate;
    TEZComboBoxEx* cbVendors;
    QPushButton* btnRefresh;
    TDBCheckBoxedGrid* grdBills;
    TDBCheckBoxedGrid* grdCredits;
    TEZComboBoxEx* cbBankAccount;
    lw::ui::CurrencyEdit* ceAmount;
    QLineEdit* edtCheckNo;
    QCheckBox* CheckBox1;
    QLabel *lbCAdj, *lbCIntr, *lbCSub, *lbCDisc, *lbCTot, *lbPAdj, *lbPCheck, *lbPTot, *lbDiff;
    QPushButton* btnAdjust;

    std::unique_ptr<lw::db::MemTable> FBills;
    std::unique_ptr<lw::db::MemTable> FCredits;
    // The most that may be settled per entry, as loaded.
    QHash<int, Currency> FMostCharge, FMostCredit;
    Variant FVendorID;
    TPayTotals FTotals;
    Currency FCheckAmount;
    bool FOfferingCheck = false;
};
