#pragma once

// How the lookups of the report frames, filter dialogs and register windows show their
// collections, and the filter dialogs' own account, person and source lookups.

#include <QColor>
#include <QString>
#include <optional>

class IManage;
class TEZComboBoxEx;

// The collection sorted by a property; only the objects passing a filter; shown as a
// tree by its child and parent links.
void SortLookupBy(TEZComboBoxEx* combo, const QString& property);
void FilterLookup(TEZComboBoxEx* combo, const QString& filter);
void ShowLookupAsTree(TEZComboBoxEx* combo, const QString& childLink, const QString& selfRefLink);
// The items in the colours of the account types (the colour map replaced).
void UseAccountTypeColors(TEZComboBoxEx* combo);
// The colour of an account type by its code's first letter; nothing for an empty or
// unknown code.
std::optional<QColor> AccountTypeColor(const QString& code);

// The ledger filters' shared combos: accounts as a coloured tree, persons coloured by kind, the
// operation sources. `blankItem` puts an empty first entry that clears the choice.
void SetupFilterAccountCombo(TEZComboBoxEx* combo, bool blankItem);
void SetupFilterPersonCombo(TEZComboBoxEx* combo, bool blankItem);
void SetupFilterSourceCombo(TEZComboBoxEx* combo, bool blankItem);

// Gives each set-up combo its collection; a null combo is skipped.
void LoadFilterCombos(IManage* manage, TEZComboBoxEx* account, TEZComboBoxEx* effectiveAccount, TEZComboBoxEx* person,
                      TEZComboBoxEx* source);
