#pragma once

// The "Payments and Charges Reconciliation" page: a customer's payments applied to its
// open charges, with a discount and a finance charge per charge, and spread to the
// charges of its child customers through a pair of transfer entries.

#include "transactions/payments/PayBillsRules.h"

#include "platform/core/Currency.h"
#include "platform/db/MemTable.h"
#include "platform/db/RecordSet.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class TAEOperation;
class TDBCheckBoxedGrid;
class TEZComboBoxEx;
namespace lw::ui {
class DateEdit;
}

class TfrmInvRecAll : public QWidget {
    Q_OBJECT
public:
    explicit TfrmInvRecAll(QWidget* owner = nullptr);
    ~TfrmInvRecAll() override;

    // Reads the customer's charges (those of its children too when spreading) and payments.
    void Reload();
    void ReloadCharges();
    // Validates and reconciles in one transaction, then reloads; a failure keeps the page as it was.
    void btnAdjustClick();
    // Writes the interest and discount entries, the transfers and the adjustments; raises.
    void Reconcile();
    // The edited charge takes back the values it was loaded with ("Undo Changes").
    void CommitChanges1Click();
    // Marks or unmarks the current charge, as a click on its box does.
    void MarkCharge(bool marked);

    lw::db::MemTable* Bills() const { return FBills.get(); }
    lw::db::MemTable* Credits() const { return FCredits.get(); }
    TDBCheckBoxedGrid* BillsGrid() const { return grdBills; }
    TDBCheckBoxedGrid* CreditsGrid() const { return grdCredits; }
    TPayTotals Totals() const { return FTotals; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Recalculate();
    void BillBeforePost(lw::db::MemTable& table);
    void CreditBeforePost(lw::db::MemTable& table);
    // The amount typed as DISCOUNT or INTEREST; a text that reads as none shows its error and gives 0.
    Currency Entered(lw::db::MemTable& table, const char* field, const char* error);
    std::vector<TPayCharge> ChargeRows(std::vector<int>* operations = nullptr, std::vector<int>* persons = nullptr,
                                       QStringList* memos = nullptr) const;
    std::vector<TPayCredit> CreditRows(std::vector<int>* operations = nullptr) const;
    // The transfer pair for an amount of the customer's payment moved to a child's charge:
    // the master's entry and the child's.
    std::pair<int, int> TransferFunds(Currency amount, const Variant& child);

    lw::ui::DateEdit* dtpEntryDate;
    TEZComboBoxEx* cbCustomers;
    TEZComboBoxEx* cbBankAccount;
    QCheckBox* cbxSpreadPayment;
    TDBCheckBoxedGrid* grdBills;
    TDBCheckBoxedGrid* grdCredits;
    QLabel *lbCAdj, *lbCIntr, *lbCDisc, *lbPAdj, *lbDiff;
    QPushButton* btnAdjust;
    QPushButton* btnRefresh;

    std::unique_ptr<lw::db::MemTable> FBills;
    std::unique_ptr<lw::db::MemTable> RxMemoryDataBillUndo;
    std::unique_ptr<lw::db::MemTable> FCredits;
    QHash<int, Currency> FOpenCharge, FMostCredit;
    Variant FCustomerID;
    TPayTotals FTotals;
    // While reconciling: the receivable and equity accounts of the transfers.
    Variant FReceivables, FEquity;
};
