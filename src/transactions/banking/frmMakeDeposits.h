#pragma once

// "Make Deposits": deposits the checks chosen in Deposit Funds into a bank account;
// "Deposit Details": the checks of one stored deposit, with undepositing and printing.

#include "controls/manager/ManagedWindows.h"
#include "platform/db/RecordSet.h"

#include <QDialog>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TAECheckRegistry;
class TEZComboBoxEx;
namespace lw::db {
class MemTable;
}
namespace lw::ui {
class DataGrid;
class DateEdit;
}

class TfrmMakeDeposits : public QDialog, public IMakeDepositsWindow {
    Q_OBJECT
public:
    // id -1: a new deposit; any other id: the details of that deposit entry. Errors are
    // reported ("frmMakeDeposits: FormCreate: ..."); the window is still made.
    static TfrmMakeDeposits* CreateByID(QWidget* owner, int id);
    ~TfrmMakeDeposits() override;

    bool ResultFlag() const override { return FChanged; }
    bool DetailsMode() const { return FDepositID != -1; }
    // The rows to deposit (new mode) or of the deposit (details).
    lw::db::MemTable* Checks() const { return FChecks.get(); }
    // The register whose selected rows are deposited (not owned).
    void SetRegistry(TAECheckRegistry* registry) { FRegistry = registry; }
    void SetAmountText(const QString& text);

    void Undeposit();
    void UndepositCheck();
    void ViewCheck();
    void Print();
    // Undeposit and Undeposit Check are offered for the current row.
    void UpdateRowState();

    TEZComboBoxEx* cbAccount = nullptr;
    lw::ui::DateEdit* edtDate = nullptr;
    QLineEdit* edtAmount = nullptr;
    QPlainTextEdit* mmDescription = nullptr;
    lw::ui::DataGrid* grdChecksToDeposit = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnUndeposit = nullptr;
    QPushButton* btnPrint = nullptr;
    QMenu* pmChecks = nullptr;
    QAction* miViewCheck = nullptr;
    QAction* miSeparator = nullptr;
    QAction* miUndepositCheck = nullptr;

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    TfrmMakeDeposits(QWidget* owner, int id);
    void LoadDetails();
    bool Deposit();
    // The current row's value; Null without a row.
    Variant RowValue(const char* field) const;
    bool DepositCleared();
    // The current row is neither posted nor in a cleared deposit (which is shown).
    bool Undepositable();
    // The user's OK to undeposit the selected "entry" or "check".
    bool ConfirmUndeposit(const QString& what);
    void AfterUndeposit(int answer);

    int FDepositID;
    bool FChanged = false;
    bool FEmpty = false;
    TAECheckRegistry* FRegistry = nullptr;
    std::unique_ptr<lw::db::MemTable> FChecks;
};
