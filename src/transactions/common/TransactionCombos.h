#pragma once

// The object combo boxes the payment windows share: the chart of accounts as a
// coloured tree, and the active persons of a kind.

#include <QString>

class TEZComboBoxEx;

// "collections.ChartOfAccounts" as a tree of number and description, sorted by
// number, filtered, coloured by account type; the first item selected. Nothing
// without a manager.
void SetupAccountCombo(TEZComboBoxEx* combo, const QString& filter);
// The active persons of a collection ("collections.ActivVendors"), number and name,
// the value the person's id; nothing selected.
void SetupPersonCombo(TEZComboBoxEx* combo, const QString& collection);
