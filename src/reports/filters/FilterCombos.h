#pragma once

#include <QString>

class IManage;
class QPushButton;
class QWidget;
class QHBoxLayout;
class TEZComboBoxEx;

// The ledger filters' shared combos: accounts as a coloured tree, persons coloured by kind, the
// operation sources. `blankItem` puts an empty first entry that clears the choice.
void SetupFilterAccountCombo(TEZComboBoxEx* combo, bool blankItem);
void SetupFilterPersonCombo(TEZComboBoxEx* combo, bool blankItem);
void SetupFilterSourceCombo(TEZComboBoxEx* combo, bool blankItem);

// Gives each set-up combo its collection; a null combo is skipped.
void LoadFilterCombos(IManage* manage, TEZComboBoxEx* account, TEZComboBoxEx* effectiveAccount, TEZComboBoxEx* person,
                      TEZComboBoxEx* source);

// The filters' button row: "&Set Filter" (default), "&Remove Filter" and the cancel button.
struct TFilterButtons {
    QPushButton* SetFilter = nullptr;
    QPushButton* RemoveFilter = nullptr;
    QPushButton* Cancel = nullptr;
    QHBoxLayout* Row = nullptr;
};
TFilterButtons MakeFilterButtons(QWidget* dialog, const QString& cancelCaption);
