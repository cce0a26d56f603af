#pragma once

// "Bank Reconciliation": the account's uncleared deposits and payments are ticked
// against a statement; "Reconcile Now" clears them and posts the difference.

#include "transactions/common/SelectionMemo.h"

#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;
class TAECheckRegistry;
class TEZComboBoxEx;
class TTickListModel;
namespace lw::ui {
class CurrencyEdit;
class DateEdit;
class OwnerDataView;
}

// The totals of the ticked rows against the statement.
struct TReconcileTotals {
    int DepositCount = 0;
    int PaymentCount = 0;
    Currency Deposits;
    Currency Payments;
    Currency Ending;
    Currency Cleared;      // deposits - payments + beginning
    Currency Difference;   // ending - cleared
};

class TfrmBankReconcilation : public QWidget {
    Q_OBJECT
public:
    explicit TfrmBankReconcilation(QWidget* parent = nullptr);
    ~TfrmBankReconcilation() override;

    TAECheckRegistry* Deposits() const { return FDeposits.get(); }
    TAECheckRegistry* Payments() const { return FPayments.get(); }
    Currency BeginningBalance() const { return FBeginning; }
    const TReconcileTotals& Totals() const { return FTotals; }
    // A deposits row counts DEPOSITS, or minus AMOUNT without it; a payments row the other way round.
    static Currency DepositRowAmount(const Variant& deposits, const Variant& amount);

    // Loads the chosen account's uncleared rows, beginning balance and totals.
    void LoadAccount();
    // The same for an account given by id and type ("B" bank, "C" cash).
    void ShowAccount(const QString& account, const QString& accountType);
    void RefreshAccount();
    void ToggleRow(bool deposits, int position);
    void SelectAll();
    void UnselectAll();
    void SortByColumn(bool deposits, int column);
    void RecomputeTotals();
    void GoToCheck();
    void ReconcileNow();
    // Applies the rights to the controls they guard.
    void ApplyRights();

    TEZComboBoxEx* cbBankAccount = nullptr;
    lw::ui::DateEdit* dtpTo = nullptr;
    QLabel* lbBeginningBalance = nullptr;
    lw::ui::CurrencyEdit* ceEndingBalance = nullptr;
    QPushButton* btnRefresh = nullptr;
    lw::ui::OwnerDataView* lvDeposits = nullptr;
    lw::ui::OwnerDataView* lvPayments = nullptr;
    TEZComboBoxEx* cbAccount = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnUnselectAll = nullptr;
    QPushButton* btnReconcileNow = nullptr;
    QPushButton* btnGoToCheck = nullptr;
    QTableWidget* lvSelectedItems = nullptr;
    QTableWidget* lvBalance = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Allowed(const QString& name, const QString& parent) const;
    lw::ui::OwnerDataView* MakeList(const char* name, TTickListModel* model);
    // Ticks (or clears) every row of both open lists, the memos as well.
    void TickAll(bool ticked);

    std::unique_ptr<TAECheckRegistry> FDeposits;
    std::unique_ptr<TAECheckRegistry> FPayments;
    TTickListModel* FDepositModel = nullptr;
    TTickListModel* FPaymentModel = nullptr;
    TSelectionMemo FDepositMemo;
    TSelectionMemo FPaymentMemo;
    lw::ui::OwnerDataView* FLastClicked = nullptr;
    Currency FBeginning;
    TReconcileTotals FTotals;
};
