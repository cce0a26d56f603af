#pragma once

// The check register's "Set Filter" dialog: the register's filter values as controls.

#include "platform/core/Variant.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TEZComboBoxEx;
namespace lw::ui {
class CurrencyEdit;
class DateEdit;
}

class TfrmCheckRegistryFilter : public QDialog {
    Q_OBJECT
public:
    // The amount the amount edits hold for "no amount condition".
    static const lw::Currency NoAmount;

    explicit TfrmCheckRegistryFilter(QWidget* owner = nullptr);
    ~TfrmCheckRegistryFilter() override;

    lw::ui::DateEdit* dtpDateFrom = nullptr;
    lw::ui::DateEdit* dtpDateTo = nullptr;
    TEZComboBoxEx* cbAccount = nullptr;
    QLineEdit* edtCheckNo = nullptr;
    TEZComboBoxEx* cbPerson = nullptr;
    lw::ui::CurrencyEdit* edtDebit = nullptr;
    lw::ui::CurrencyEdit* edtCredit = nullptr;
    TEZComboBoxEx* cbOperType = nullptr;
    QCheckBox* chkShowNonChecks = nullptr;
    QPushButton* btnSetFilter = nullptr;
    QPushButton* btnRemoveFilter = nullptr;
    QPushButton* btnCancel = nullptr;

    // Clears every condition; the dialog stays open.
    void RemoveFilterClick();
    // Holds both dates inside the active year, then closes with OK.
    void SetFilterClick();
    // The test made on leaving a date edit with its text: false (focus kept) for a text
    // that is no date.
    bool DateExit(lw::ui::DateEdit* edit, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HoldInYear(lw::ui::DateEdit* edit, bool isFrom);
};
