#pragma once

#include "masterdata/lists/EditorDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TEditHistoryButton;
namespace lw::ui {
class NumericEdit;
}

// The terms editor ("CDETerms"): days to pay, an early discount (percent) or credit
// (amount) and a late charge (percent) or fee (amount), each with its day limit.
class TfrmTerms : public TEditorDialog {
    Q_OBJECT
public:
    TfrmTerms(QWidget* owner, TEzAggregableObject* row);

protected:
    void Validate() override;
    void WriteProperties() override;
    void CheckUniqueness() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    lw::ui::NumericEdit* AddNumber(const char* name, int decimals, int maxLength);
    void Load();
    // Percent (index 0) or amount (index 1) on the amount edit; clears it.
    static void ApplyType(int index, lw::ui::NumericEdit* edit);
    void TypeChanged(QComboBox* combo, int& remembered, lw::ui::NumericEdit* edit);

    QLineEdit* TermNameEdit;
    lw::ui::NumericEdit* DaysEdit;
    QComboBox* cbEarlyType;
    lw::ui::NumericEdit* edtDiscountCredit;
    lw::ui::NumericEdit* edtEarlyDay;
    QComboBox* cbLateType;
    lw::ui::NumericEdit* edtChargeFee;
    lw::ui::NumericEdit* edtlateDay;
    QCheckBox* StatusCheckBox;
    TEditHistoryButton* EditHistoryButton;
    int FEarlyIndex = 0;
    int FLateIndex = 0;
};
