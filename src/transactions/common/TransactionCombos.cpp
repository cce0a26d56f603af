/*
 * Configures combos over the manager's collections. SetComboView sets which properties are shown,
 * sorted and filtered; the account and person setups add the display style on top and hand over
 * the collection after these settings. Without a manager a combo is still configured but gets no
 * collection.
 */
#include "transactions/common/TransactionCombos.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "objmodel/core/uConsts.h"

void SetComboView(TEZComboBoxEx* combo, const QStringList& display, const QString& sortBy, const QString& filter)
{
    TEZCollectionSettings& settings = combo->EZCollectionSettings();
    settings.SetDisplayProperties(display);
    settings.SetSearchProperty(QStringLiteral("ObjectID"));
    // An empty sort property or filter leaves the combo's earlier setting in place and does not
    // switch it off.
    if (!sortBy.isEmpty()) {
        settings.SetSortProperty(sortBy);
        settings.SetSorted(true);
    }
    if (!filter.isEmpty()) {
        settings.SetFilterStr(filter);
        settings.SetFiltered(true);
    }
    settings.SetDestroyCollection(true);
}

void SetupAccountCombo(TEZComboBoxEx* combo, const QString& filter, bool tree)
{
    SetComboView(combo, {QStringLiteral("AccountNumber"), QStringLiteral("Description")}, QStringLiteral("AccountNumber"), filter);
    TEZCollectionSettings& settings = combo->EZCollectionSettings();
    if (tree) {
        settings.SetTreeSelfRefLink(QStringLiteral("ParentAccount"));
        settings.SetTreeChildLink(QStringLiteral("SubAccounts"));
        settings.SetShowAsTree(true);
    }
    settings.SetCanSelectGroup(true);
    combo->SetDisplayMethod(TEZCustomComboBoxEx::dmDelimiter);
    combo->SetDelimiter(QStringLiteral(" - "));
    ColorByAccountType(combo);
    // release() detaches the collection from its owning pointer, so nothing here frees it;
    // SetComboView has already asked for its disposal through SetDestroyCollection(true).
    if (Manage())
        combo->SetCollection(Manage()->GetCollection(QStringLiteral("collections.ChartOfAccounts")).release());
}

// This form asks for a tree and preselects the first entry; the one with the tree argument makes
// no selection of its own.
void SetupAccountCombo(TEZComboBoxEx* combo, const QString& filter)
{
    SetupAccountCombo(combo, filter, true);
    if (Manage() && combo->count() > 0)
        combo->setCurrentIndex(0);
}

void ColorByAccountType(TEZComboBoxEx* combo)
{
    // The colour table is shared and filled only while empty, whereas the combo's own map is
    // cleared on each call so that a repeated setup does not double its entries.
    if (uConsts::AccountTypeColors.empty())
        InitAccountTypeColors();
    combo->ColorMap().clear();
    for (const TAccColor& row : uConsts::AccountTypeColors)
        combo->ColorMap().append({QString(row.Code), quint32(row.Color)});
    combo->EZCollectionSettings().SetColorProperty(QStringLiteral("AccountType"));
    combo->SetUseCustomColors(true);
}

void SetupPersonCombo(TEZComboBoxEx* combo, const QString& collection)
{
    // Persons carry "Active"; the collection holds the active ones already.
    SetComboView(combo, {QStringLiteral("Number"), QStringLiteral("Name")}, QString(), QStringLiteral("Active<>0"));
    combo->SetDisplayMethod(TEZCustomComboBoxEx::dmBorderedColumns);
    if (Manage())
        combo->SetCollection(Manage()->GetCollection(collection).release());
}
