#pragma once

// The object combo boxes the payment windows share: the chart of accounts as a
// coloured tree, and the active persons of a kind.

#include <QString>
#include <QStringList>

class TEZComboBoxEx;

// The combo shows its collection's objects by those properties and finds them by
// ObjectID; sorted by sortBy and filtered by filter when given; it frees the
// collection it is given.
void SetComboView(TEZComboBoxEx* combo, const QStringList& display, const QString& sortBy, const QString& filter);

// Fills the combo from a fresh collection of the manager (owned by the combo), shown
// as "number - description", searched by ObjectID; tree over the parent account when asked.
void SetupAccountCombo(TEZComboBoxEx* combo, const QString& filter, bool tree);
// "collections.ChartOfAccounts" as a tree of number and description, sorted by
// number, filtered, coloured by account type; the first item selected. Nothing
// without a manager.
void SetupAccountCombo(TEZComboBoxEx* combo, const QString& filter);
// Colours by AccountType from the colour table.
void ColorByAccountType(TEZComboBoxEx* combo);
// The active persons of a collection ("collections.ActivVendors"), number and name,
// the value the person's id; nothing selected.
void SetupPersonCombo(TEZComboBoxEx* combo, const QString& collection);
