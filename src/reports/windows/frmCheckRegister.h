#pragma once

// The check register: the checks, payments and deposits of one bank or cash account,
// with the running balance while no filter narrows the list.

#include "controls/manager/ManagedWindows.h"
#include "platform/core/Currency.h"
#include "platform/db/RecordSet.h"
#include "reports/filters/CheckRegisterRules.h"

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TAECheckRegistry;
class TDataGridSorting;
class TEZComboBoxEx;
namespace lw::ui {
class DataGrid;
}

class TfrmCheckRegister : public QWidget, public ICheckRegisterWindow {
    Q_OBJECT
public:
    explicit TfrmCheckRegister(QWidget* owner = nullptr);
    ~TfrmCheckRegister() override;

    // ICheckRegisterWindow: the setters keep what they get (texts from instance messages).
    void ResetFilter() override;
    void SetDateFrom(const Variant& value) override { FValues.DateFrom = value; }
    void SetDateTo(const Variant& value) override { FValues.DateTo = value; }
    void SetEffectiveAccountID(const Variant& value) override { FValues.EffectiveAccountID = value; }
    void SetCheckNumber(const Variant& value) override { FValues.CheckNumber = value; }
    void SetPersonType(const Variant& value) override { FValues.PersonType = value; }
    void SetPersonID(const Variant& value) override { FValues.PersonID = value; }
    void SetDeposit(const Variant& value) override { FValues.Deposit = value; }
    void SetPayment(const Variant& value) override { FValues.Payment = value; }
    void SetSourceType(const Variant& value) override { FValues.SourceType = value; }
    // Reads the rows of the filter values: the register's procedure in filter mode, the
    // balance procedure otherwise. Database errors reach the caller.
    void LoadRegister() override;

    const TCheckRegisterValues& Values() const { return FValues; }
    bool BalanceMode() const { return FBalanceMode; }
    Currency DepositsTotal() const { return FDepositsTotal; }
    Currency PaymentsTotal() const { return FPaymentsTotal; }
    Currency StartingBalance() const { return FStartingBalance; }
    Currency EndingBalance() const { return FEndingBalance; }
    // The rows shown (the register's or the window's own); nullptr before the first load.
    lw::db::RecordSet* Rows() const;
    TAECheckRegistry* Register() const { return FRegister.get(); }
    // The text of the first footer cell ("Starting Balance: ..." in balance mode).
    QString StartingBalanceText() const;

    TEZComboBoxEx* cbBankAccount = nullptr;
    QToolButton* btnSetFilter = nullptr;
    QToolButton* btnRemoveFilter = nullptr;
    QPushButton* btnRefresh = nullptr;
    QComboBox* cbSourceFilter = nullptr;
    QWidget* pnlFiltered = nullptr;
    lw::ui::DataGrid* grdCheckRegister = nullptr;
    QMenu* pmGrdCheckRegister = nullptr;
    QAction* miViewCheck = nullptr;
    QAction* miEditCheck = nullptr;
    QAction* miPrintCheck = nullptr;
    QAction* miVoidCheck = nullptr;
    QAction* miUndepositCheck = nullptr;
    QAction* miRefresh = nullptr;

    // Enables the menu items for the current row, as the pop-up does before it shows.
    void pmGrdCheckRegisterPopup();
    void cbBankAccountChange();
    void btnSetFilterClick();
    void btnRemoveFilterClick();
    void miViewCheckClick();
    void miEditCheckClick();
    void miPrintCheckClick();
    void miVoidCheckClick();
    void miUndepositCheckClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Positions the shown rows on the grid's current row; false without rows.
    bool CurrentRow() const;
    Variant Current(const char* field) const;
    void SetColumns(bool withBalance);
    void UpdateFooter();
    QString StartingText() const;

    TCheckRegisterValues FValues;
    std::unique_ptr<TAECheckRegistry> FRegister;
    lw::db::RecordSetPtr FBalanceRows;   // the window's own rows in balance mode
    bool FBalanceMode = false;
    bool FHasBalanceColumn = false;
    QString FSortText;
    Currency FDepositsTotal, FPaymentsTotal, FStartingBalance, FEndingBalance;
    std::unique_ptr<TDataGridSorting> FSorting;
    QLabel* FStartingLabel = nullptr;
};
