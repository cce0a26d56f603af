#pragma once

// "Write Check": a check from a bank account to a vendor, customer, employee or payee
// (with an expense split for the last two); the same window shows a written check
// ("Check Details") or edits its header ("Edit Check Details").

#include "transactions/common/CheckDialog.h"

#include "platform/db/RecordSet.h"

class QPlainTextEdit;
class TAECheck;

class TfrmWriteCheck : public TCheckDialog {
    Q_OBJECT
public:
    enum class TMode { New, View, Edit };

    // id -1: a new check; any other id: that stored check in view mode.
    static TfrmWriteCheck* CreateByID(QWidget* owner, const Variant& id);
    // mode 0: a new check (no check) or view mode (a loaded check); mode 1: edit mode.
    // The check is borrowed.
    static TfrmWriteCheck* CreateWithCheck(QWidget* owner, int mode, TAECheck* check);
    ~TfrmWriteCheck() override;

    TMode Mode() const { return FMode; }
    lw::db::MemTable* Rows() const { return FRows.get(); }
    lw::db::RecordSet* Accounts() const { return FAccounts.get(); }
    // The current split row takes that account of the lookup (as its close-up does).
    void ChooseAccount(const Variant& accountID);
    // The amount becomes the split rows' sum; the current row is kept.
    void SumRows();
    // Empties the window for the next check; bank account, "To Print" and the grid stay.
    void ClearForNext() override;

    TEZComboBoxEx* cbPayTo = nullptr;
    QLineEdit* edtCheckNo = nullptr;
    QPlainTextEdit* edtMemo = nullptr;
    QLabel* lBalance = nullptr;
    QCheckBox* cbxToPrint = nullptr;
    lw::ui::DataGrid* grdTrans = nullptr;

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmWriteCheck(QWidget* owner, TMode mode, TAECheck* check, std::unique_ptr<TAECheck> owned);
    void BuildControls();
    void Open();
    void ShowCheck();
    void ShowGrid(bool visible);
    void AccountChanged();
    void PayToChanged();
    void BeforeRowPost();
    bool Validate();
    // true: written; false: the window keeps what was entered.
    bool WriteNew();
    bool UpdateHeader();
    void PrintCheck();

    TMode FMode;
    TAECheck* FCheck = nullptr;                 // the loaded check (view, edit)
    std::unique_ptr<TAECheck> FOwnedCheck;      // the loaded check when made from an id
    std::unique_ptr<TAECheck> FNewCheck;
    lw::db::RecordSetPtr FAccounts;             // the lookup of the split's accounts
};
