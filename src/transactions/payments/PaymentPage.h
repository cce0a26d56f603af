#pragma once

// The window "Pay Bills" and "Payments and Charges Reconciliation" both are: a
// person's open charges over its payments or credits, both marked in check-box grids
// and capped to what was loaded, and the entries an apply writes between them. The
// vendor kind pays what is left with one new check; the customer kind takes a discount
// and a finance charge per charge and may spread a payment to its child customers.

#include "transactions/payments/PaymentGrids.h"
#include "transactions/payments/PayBillsRules.h"

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/db/MemTable.h"
#include "platform/db/RecordSet.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TAEDataProvider;
class TAEOperation;
class TAEPerson;
class TDBCheckBoxedGrid;
class TEZComboBoxEx;
struct TPayBillsChoice;
struct TReconcileChoice;
namespace lw::ui {
class CurrencyEdit;
class DateEdit;
}  // namespace lw::ui

// What differs between the vendor and the customer kind that is data, not code.
struct TPaymentPageSetup {
    bool Customer = false;
    const char* Name = "";
    const char* Caption = "";   // the title, and the window's name in its messages
    QString PersonCaption, PersonCollection;
    const char* PersonCombo = "";
    QString AccountFilter;
    int AccountWidth = 0;
    QString ChargesTitle, CreditsTitle, TabCaption, ApplyCaption;
    // The procedures the rows come from, with the name of their person parameter.
    QString ChargesProc, ChargesParams, CreditsProc, CreditsParam;
    const char* MostField = "";   // what a charge may settle at most, as loaded
    QStringList Editable, AsText;
    std::vector<TPaymentColumn> ChargeColumns;
    const char* CreditsAdjustedTitle = "";
    int CreditsAdjustedWidth = 0;
};
TPaymentPageSetup PaymentPageSetup(bool customer);

class TPaymentPage : public QWidget {
    Q_OBJECT
public:
    explicit TPaymentPage(const TPaymentPageSetup& setup, QWidget* owner = nullptr);
    ~TPaymentPage() override;

    // Reads the person's charges and credits again; the vendor's marks and check amount are cleared.
    void Reload();
    // Reads the customer's charges (those of its children too when spreading) again.
    void ReloadCharges();
    // Validates and applies in one transaction, then reloads; a failure keeps the window as it was.
    void btnAdjustClick();
    // What the user chose, for the pay bills and the reconcile action.
    TPayBillsChoice PayBillsChosen() const;
    TReconcileChoice ReconcileChosen() const;
    // The edited charge takes back the values it was loaded with ("Undo Changes").
    void CommitChanges1Click();
    // Marks or unmarks the current customer charge, as a click on its box does.
    void MarkCharge(bool marked);

    lw::db::MemTable* Bills() const { return FBills.get(); }
    lw::db::MemTable* Credits() const { return FCredits.get(); }
    TDBCheckBoxedGrid* BillsGrid() const { return grdBills; }
    TDBCheckBoxedGrid* CreditsGrid() const { return grdCredits; }
    TPayTotals Totals() const { return FTotals; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildVendorLayout(QVBoxLayout* layout);
    void BuildCustomerLayout(QVBoxLayout* layout);
    // The header's controls, each label returned with its buddy set.
    QLabel* AddDateEdit();
    QLabel* AddPersonCombo();
    void AddAccountCombo(QWidget* parent);
    void AddRefreshButton();
    // The tab with the two grids (the customer's spreading box right of the charges' title);
    // any key starts editing a cell.
    void AddGridsTab(QVBoxLayout* layout);
    void AddApplyButton(QVBoxLayout* layout);
    // Reload, then the totals.
    void Refresh();
    // The totals again after a mark or an amount changed.
    void AmountsChanged();
    // Recomputes the vendor's totals; except after a change of the check amount, the
    // check amount is offered the Difference.
    void Recalculate(bool afterCheckChange);
    void CheckAmountChanged();
    // Checks and writes back the amounts of an edited row.
    void BillBeforePost(lw::db::MemTable& table);
    void CreditBeforePost(lw::db::MemTable& table);
    // A DISCOUNT or INTEREST of the current charge row as the walks read it.
    Currency ChargeAmount(const char* field) const;
    // The customer's amount typed as DISCOUNT or INTEREST; a text that reads as none shows its error and gives 0.
    Currency Entered(lw::db::MemTable& table, const char* field, const char* error);
    // ADJUST of the edited charge checked with its discount and interest against the most
    // it may settle, the warning shown and ADJUST written back.
    TChargeCheck CheckCharge(lw::db::MemTable& table, const Variant& discount, const Variant& interest);
    // The charge rows with their marks (and, when asked, their entries); also calls
    // alsoRead at each row. The current row is kept.
    std::vector<TPayCharge> ChargeRows(std::vector<int>* operations = nullptr, const std::function<void()>& alsoRead = {}) const;
    std::vector<TPayCredit> CreditRows(std::vector<int>* operations = nullptr) const;
    // Posts the grids' edits; false, after saying why, when an amount typed in a cell was
    // just refused or the date cannot take entries.
    bool ReadyToApply();

    const TPaymentPageSetup FSetup;
    lw::ui::DateEdit* dtpEntryDate = nullptr;
    TEZComboBoxEx* cbPerson = nullptr;
    TEZComboBoxEx* cbBankAccount = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnAdjust = nullptr;
    TDBCheckBoxedGrid* grdBills = nullptr;
    TDBCheckBoxedGrid* grdCredits = nullptr;
    // The vendor's check and totals.
    lw::ui::CurrencyEdit* ceAmount = nullptr;
    QLineEdit* edtCheckNo = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel *lbCAdj = nullptr, *lbCIntr = nullptr, *lbCSub = nullptr, *lbCDisc = nullptr, *lbCTot = nullptr, *lbPAdj = nullptr,
           *lbPCheck = nullptr, *lbPTot = nullptr, *lbDiff = nullptr;
    // The customer's spreading.
    QCheckBox* cbxSpreadPayment = nullptr;

    std::unique_ptr<lw::db::MemTable> FBills;
    std::unique_ptr<lw::db::MemTable> FCredits;
    // The copy "Undo Changes" takes the loaded values from.
    std::unique_ptr<lw::db::MemTable> RxMemoryDataBillUndo;
    // The most that may be settled per entry, as loaded.
    QHash<int, Currency> FMostCharge, FMostCredit;
    TPayTotals FTotals;
    Variant FPersonID;
    Currency FCheckAmount;
    bool FOfferingCheck = false;

    QMetaObject::Connection FLeaveGrids;
};
