#pragma once

#include "masterdata/lists/EditorDialog.h"
#include "controls/manager/IManage.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TEZComboBoxEx;
class TEditHistoryButton;
class TEzAggregableObjectCollection;
namespace lw::ui {
class DateEdit;
class NumericEdit;
}

// The account editor ("CAEAccount"): number, description, type, parent, the
// undeposited-funds marker, a bank account's bank data, and once its opening
// balance, booked through the "Opening_Balance" rule in the save's transaction.
class TfrmAccount : public TEditorDialog {
    Q_OBJECT
public:
    TfrmAccount(QWidget* owner, TEzAggregableObject* row);
    ~TfrmAccount() override;

    bool HasOpeningBalance() const { return FHasOpeningBalance; }
    // The account editor describes nothing for an error report.
    QString GetDBInfo() override { return QString(); }

protected:
    void Validate() override;
    void WriteProperties() override;
    void Store() override;

private:
    void Load();
    void SetupOpeningBalance();
    void ApplyVisibility();
    void TypeChanged();
    void ParentChanged();
    QString TypeCode() const;
    TEzAggregableObject* ChosenType() const;
    bool OffersOpeningBalance() const;
    void PostOpeningBalance();

    QWidget* pnlMain;
    QWidget* pnlBank;
    QWidget* pnlBottom;
    QLineEdit* edtName;
    QPlainTextEdit* mmDescription;
    TEZComboBoxEx* cbType;
    TEZComboBoxEx* cbParentAccount;
    QCheckBox* cbxUndepositedFunds;
    QLabel* lblOpeningBalance;
    lw::ui::NumericEdit* edtOpeningBalance;
    QLabel* BalanceDate;
    lw::ui::DateEdit* dtpOpeningB;
    QLabel* lblOpeningBalanceDate;
    QLineEdit* edtBankName;
    QPlainTextEdit* mmAddress;
    QLineEdit* edtRoutingNumber;
    QLineEdit* edtBankAccountNumber;
    QLineEdit* edtFederalTax;
    QLineEdit* edtPhone;
    QCheckBox* cbxActive;
    TEditHistoryButton* btnHistory;

    std::unique_ptr<TEzAggregableObjectCollection> FTypes;
    TEzAggregableObject* FBank = nullptr;
    std::unique_ptr<TEzAggregableObject> FOwnedBank;
    bool FHasOpeningBalance = false;
    Variant FPreviousParent;
};
