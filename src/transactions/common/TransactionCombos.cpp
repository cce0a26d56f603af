#include "transactions/common/TransactionCombos.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "objmodel/core/uConsts.h"

void SetupAccountCombo(TEZComboBoxEx* combo, const QString& filter)
{
    TEZCollectionSettings& settings = combo->EZCollectionSettings();
    settings.SetDisplayProperties({QStringLiteral("AccountNumber"), QStringLiteral("Description")});
    settings.SetSearchProperty(QStringLiteral("ObjectID"));
    settings.SetSortProperty(QStringLiteral("AccountNumber"));
    settings.SetSorted(true);
    settings.SetFilterStr(filter);
    settings.SetFiltered(!filter.isEmpty());
    settings.SetTreeSelfRefLink(QStringLiteral("ParentAccount"));
    settings.SetTreeChildLink(QStringLiteral("SubAccounts"));
    settings.SetShowAsTree(true);
    settings.SetCanSelectGroup(true);
    settings.SetDestroyCollection(true);
    combo->SetDisplayMethod(TEZCustomComboBoxEx::dmDelimiter);
    combo->SetDelimiter(QStringLiteral(" - "));
    if (uConsts::AccountTypeColors.empty())
        InitAccountTypeColors();
    combo->ColorMap().clear();
    for (const TAccColor& row : uConsts::AccountTypeColors)
        combo->ColorMap().append({QString(row.Code), quint32(row.Color)});
    settings.SetColorProperty(QStringLiteral("AccountType"));
    combo->SetUseCustomColors(true);
    if (!Manage())
        return;
    combo->SetCollection(Manage()->GetCollection(QStringLiteral("collections.ChartOfAccounts")).release());
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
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
