#pragma once

// "Deposit Funds": the receipts waiting in cash (undeposited-funds) accounts; the
// ticked ones go to Make Deposits.

#include "transactions/common/RegisterTicks.h"

#include "platform/core/Currency.h"

#include <QWidget>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class TAECheckRegistry;
class TAECheckRegistryRecord;
class TEZComboBoxEx;
class TTickListModel;
namespace lw::ui {
class OwnerDataView;
}

class TfrmDepositFunds : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDepositFunds(QWidget* parent = nullptr);
    ~TfrmDepositFunds() override;

    TAECheckRegistry* Registry() const { return FRegistry.get(); }
    int Count() const { return FTicks->Count(); }
    Currency Balance() const { return FTicks->Balance(); }
    // Loads the rows of the chosen cash account ("<All Accounts>": every one).
    void LoadList();
    void RefreshList();
    void SelectAll();
    void UnselectAll();
    // Flips the tick of the row at that list position.
    void ToggleRow(int position);
    // A click on a column title: sorts by it, ticks kept.
    void SortByColumn(int column);
    void ViewCheck();
    // Hands the ticked rows to Make Deposits.
    void DepositChecks();

    TEZComboBoxEx* cbAccount = nullptr;
    lw::ui::OwnerDataView* lvChecks = nullptr;
    QLabel* lblCountValue = nullptr;
    QLabel* lblBalance = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnUnselectAll = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnOk = nullptr;
    QMenu* pmChecks = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTotals();
    TAECheckRegistryRecord* RowAt(int position) const;

    std::unique_ptr<TAECheckRegistry> FRegistry;
    TTickListModel* FModel = nullptr;
    std::unique_ptr<TRegisterTicks> FTicks;
};
