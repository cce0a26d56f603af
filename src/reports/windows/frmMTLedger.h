#pragma once

// The master transaction ledger: the journal lines of every entry between two dates,
// all of them (the general view) or those of one account, person or account type
// (the account view), with filters, totals and the entries' source, log,
// adjustments, voiding and reversing.

#include "controls/manager/ManagedWindows.h"
#include "platform/core/Currency.h"
#include "platform/db/RecordSet.h"
#include "reports/filters/MTLedgerRules.h"

#include <QWidget>
#include <memory>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TDataGridSorting;
class TfrmCustomFilter;
namespace lw::ui {
class DataGrid;
class DateEdit;
}

class TfrmMTLedger : public QWidget, public ILedgerWindow {
    Q_OBJECT
public:
    explicit TfrmMTLedger(QWidget* owner = nullptr);
    ~TfrmMTLedger() override;

    // ILedgerWindow: the setters fill the general view and keep what they get.
    void ShowFirstPage() override;
    void ResetFilter() override;
    void SetDateFrom(const Variant& value) override { FDateFrom = value; }
    void SetDateTo(const Variant& value) override { FDateTo = value; }
    void SetAccountID(const Variant& value) override { FGeneral.AccountID = value; }
    void SetCheckNumber(const Variant& value) override { FGeneral.CheckNumber = value; }
    void SetReferenceNumber(const Variant& value) override { FGeneral.RefNumber = value; }
    void SetPersonType(const Variant& value) override { FGeneral.PersonType = value; }
    void SetPersonID(const Variant& value) override { FGeneral.PersonID = value; }
    void SetEntryNo(const Variant& value) override { FGeneral.EntryNo = value; }
    void SetEntryFilter(bool on) override { FGeneral.ShowGrouped = on ? Variant(1) : Variant::Null(); }
    void SetDebit(const Variant& value) override { FGeneral.Debit = value; }
    void SetCredit(const Variant& value) override { FGeneral.Credit = value; }
    void SetSource(const Variant& value) override { FGeneral.OperationType = value; }
    // Runs the ledger procedure for the active view; database errors reach the caller.
    void LoadLedger() override;
    // The general view's custom filter (Null: none) and the sort its rows take while it is set.
    void SetCustomFilter(const Variant& fragment, const QString& sort);

    // Dates and "View Type:" from the controls, then LoadLedger.
    void Refresh();

    bool GeneralView() const;
    const TLedgerValues& GeneralValues() const { return FGeneral; }
    const TLedgerValues& AccountValues() const { return FAccount; }
    const Variant& DateFrom() const { return FDateFrom; }
    const Variant& DateTo() const { return FDateTo; }
    int ShowPosted() const { return FShowPosted; }
    bool HasRows(bool generalView) const { return generalView ? FGenHasRows : FAccHasRows; }
    Currency DebitTotal(bool generalView) const { return generalView ? FGenDebit : FAccDebit; }
    Currency CreditTotal(bool generalView) const { return generalView ? FGenCredit : FAccCredit; }
    bool AccountFilterChosen() const { return FAccountChosen; }
    // The custom filter dialog, made on first use; nullptr before.
    TfrmCustomFilter* CustomFilterDialog() const { return FCustomFilter.get(); }
    // The rows each view shows; nullptr before its first load.
    lw::db::RecordSet* Rows(bool generalView) const { return generalView ? FGenRows.get() : FAccRows.get(); }
    // The first footer cell's text ("Total Transactions Count: n"), empty without rows.
    QString CountText() const;

    QToolButton* btnSimpleFilter = nullptr;
    QToolButton* btnCustomFilter = nullptr;
    QToolButton* btnRemoveFilter = nullptr;
    lw::ui::DateEdit* edtDateFrom = nullptr;
    lw::ui::DateEdit* edtDateTo = nullptr;
    QGroupBox* rgType = nullptr;
    QRadioButton* rbAll = nullptr;
    QRadioButton* rbPosted = nullptr;
    QPushButton* btnRefresh = nullptr;
    QWidget* pnlFiltered = nullptr;
    QTabWidget* pcMTLView = nullptr;
    lw::ui::DataGrid* grdGenView = nullptr;
    lw::ui::DataGrid* grdAccView = nullptr;
    QGroupBox* gbAccFilter = nullptr;
    QToolButton* btnSimpleFilterAcc = nullptr;
    QToolButton* btnRemoveFilterAcc = nullptr;
    QToolButton* btnAccountFilter = nullptr;
    QLineEdit* edtAccFilterName = nullptr;
    QMenu* pmGrid = nullptr;
    QAction* miGoToSource = nullptr;
    QAction* miGroupedOnly = nullptr;
    QAction* miAdjustments = nullptr;
    QAction* miRefresh = nullptr;
    QAction* miSimpleFilter = nullptr;
    QAction* miCustomFilter = nullptr;
    QAction* miRemoveFilter = nullptr;
    QAction* miOperationLog = nullptr;
    QAction* miReverse = nullptr;
    QAction* miVoid = nullptr;
    QAction* miPrint = nullptr;

    // Enables the menu items for the current row, as the pop-up does before it shows.
    void pmGridPopup();
    void SimpleFilterClick();
    void CustomFilterClick();
    void AccountFilterClick();
    void RemoveFilterClick();
    void GoToSourceClick();
    void GroupedOnlyClick();
    void AdjustmentsClick();
    void OperationLogClick();
    void VoidClick();
    void ReverseClick();
    void PrintClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PageChanged();
    void ReadSettings();
    void WriteSettings();
    lw::ui::DataGrid* ActiveGrid() const;
    TLedgerValues& ActiveValues() { return GeneralView() ? FGeneral : FAccount; }
    // Positions the active view's rows on its grid's current row; false without rows.
    bool CurrentRow() const;
    Variant Current(const char* field) const;
    void ShowFiltered();
    void UpdateFooter(lw::ui::DataGrid* grid, bool generalView);
    void PlaceCount(lw::ui::DataGrid* grid);
    static QString CountTextOf(const lw::db::RecordSet& rows);

    TLedgerValues FGeneral, FAccount;
    Variant FAccPersonID = Variant::Null(), FAccPersonType = Variant::Null();   // the account filter's person
    Variant FDateFrom = Variant::Null(), FDateTo = Variant::Null();
    int FShowPosted = 0;
    lw::db::RecordSetPtr FGenRows, FAccRows;
    bool FGenHasRows = false, FAccHasRows = false;
    Currency FGenDebit, FGenCredit, FAccDebit, FAccCredit;
    bool FAccountChosen = false;
    int FAccFilterRow = 0;
    bool FCreated = false;
    std::unique_ptr<TDataGridSorting> FGenSorting, FAccSorting;
    std::unique_ptr<TfrmCustomFilter> FCustomFilter;
    QString FCustomSort;
    QLabel* FGenCount = nullptr;
    QLabel* FAccCount = nullptr;
};
