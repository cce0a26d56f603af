#pragma once

// The ledger's simple filter: the values of one view, with an entry number that must
// be an integer before the dialog closes (Cancel included).

#include "platform/core/Currency.h"
#include "reports/filters/MTLedgerRules.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TEZComboBoxEx;
namespace lw::ui {
class CurrencyEdit;
}

class TfrmSimpleFilter : public QDialog {
    Q_OBJECT
public:
    // The amount that stands for "no amount condition".
    static const lw::Currency NoAmount;

    explicit TfrmSimpleFilter(QWidget* owner = nullptr);
    ~TfrmSimpleFilter() override;

    // The view's values into the controls; the account is left out in the account view.
    void Fill(const TLedgerValues& values, bool generalView);
    // The controls into values already reset by the caller.
    void Read(TLedgerValues& values, bool generalView) const;

    QLabel* lblAccount = nullptr;
    TEZComboBoxEx* cbAccount = nullptr;
    QLineEdit* edtCheckNo = nullptr;
    QLineEdit* edtRef = nullptr;
    TEZComboBoxEx* cbPerson = nullptr;
    QLineEdit* edtEntryNo = nullptr;
    lw::ui::CurrencyEdit* edtDebit = nullptr;
    lw::ui::CurrencyEdit* edtCredit = nullptr;
    TEZComboBoxEx* cbOperType = nullptr;
    QCheckBox* cbxShowVoid = nullptr;
    QCheckBox* cbxShowGroupedEntries = nullptr;
    QPushButton* btnSetFilter = nullptr;
    QPushButton* btnRemoveFilter = nullptr;
    QPushButton* btnCancel = nullptr;

    void RemoveFilterClick();
    // False (after the warning, the focus on the entry number) when it is no integer.
    bool CheckEntryNumber();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
