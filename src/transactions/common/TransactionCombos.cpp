#include "transactions/common/TransactionCombos.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "objmodel/core/uConsts.h"

void SetupAccountCombo(TEZComboBoxEx* combo, const QString& filter, bool tree)
{
    TEZCollectionSettings& settings = combo->EZCollectionSettings();
    settings.SetDisplayProperties({QStringLiteral("AccountNumber"), QStringLiteral("Description")});
    settings.SetSearchProperty(QStringLiteral("ObjectID"));
    settings.SetSortProperty(QStringLiteral("AccountNumber"));
    settings.SetSorted(true);
    if (!filter.isEmpty()) {
        settings.SetFilterStr(filter);
        settings.SetFiltered(true);
    }
    if (tree) {
        settings.SetTreeSelfRefLink(QStringLiteral("ParentAccount"));
        settings.SetTreeChildLink(QStringLiteral("SubAccounts"));
        settings.SetShowAsTree(true);
    }
    settings.SetCanSelectGroup(true);
    settings.SetDestroyCollection(true);
    combo->SetDisplayMethod(TEZCustomComboBoxEx::dmDelimiter);
    combo->SetDelimiter(QStringLiteral(" - "));
    ColorByAccountType(combo);
    if (Manage())
        combo->SetCollection(Manage()->GetCollection(QStringLiteral("collections.ChartOfAccounts")).release());
}

void SetupAccountCombo(TEZComboBoxEx* combo, const QString& filter)
{
    SetupAccountCombo(combo, filter, true);
    if (Manage() && combo->count() > 0)
        combo->setCurrentIndex(0);
}

void ColorByAccountType(TEZComboBoxEx* combo)
{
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
    TEZCollectionSettings& settings = combo->EZCollectionSettings();
    settings.SetDisplayProperties({QStringLiteral("Number"), QStringLiteral("Name")});
    settings.SetSearchProperty(QStringLiteral("ObjectID"));
    // Persons carry "Active"; the collection holds the active ones already.
    settings.SetFilterStr(QStringLiteral("Active<>0"));
    settings.SetFiltered(true);
    settings.SetDestroyCollection(true);
    combo->SetDisplayMethod(TEZCustomComboBoxEx::dmBorderedColumns);
    if (Manage())
        combo->SetCollection(Manage()->GetCollection(collection).release());
}
