#include "reports/filters/FilterCombos.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/uConsts.h"

#include <QBoxLayout>
#include <QPushButton>

namespace {

void Lookup(TEZComboBoxEx* combo, bool blankItem, const QStringList& display, const QString& sort, const QString& filter)
{
    if (blankItem)
        combo->SetExtraItems({QString()});
    combo->EZCollectionSettings().SetDisplayProperties(display);
    combo->EZCollectionSettings().SetSearchProperty(QStringLiteral("ObjectID"));
    combo->EZCollectionSettings().SetSortProperty(sort);
    combo->EZCollectionSettings().SetSorted(true);
    combo->EZCollectionSettings().SetDestroyCollection(true);
    if (!filter.isEmpty()) {
        combo->EZCollectionSettings().SetFilterStr(filter);
        combo->EZCollectionSettings().SetFiltered(true);
    }
}

void Tree(TEZComboBoxEx* combo, const QString& childLink, const QString& selfRefLink)
{
    combo->EZCollectionSettings().SetTreeChildLink(childLink);
    combo->EZCollectionSettings().SetTreeSelfRefLink(selfRefLink);
    combo->EZCollectionSettings().SetShowAsTree(true);
}

}  // namespace

void SetupFilterAccountCombo(TEZComboBoxEx* combo, bool blankItem)
{
    Lookup(combo, blankItem, {QStringLiteral("AccountNumber"), QStringLiteral("Description")}, QStringLiteral("AccountNumber"),
           QStringLiteral("Status=1"));
    Tree(combo, QStringLiteral("SubAccounts"), QStringLiteral("ParentAccount"));
    combo->EZCollectionSettings().SetColorProperty(QStringLiteral("AccountType"));
    if (uConsts::AccountTypeColors.empty())
        InitAccountTypeColors();
    combo->SetUseCustomColors(true);
    for (const TAccColor& c : uConsts::AccountTypeColors)
        combo->ColorMap().append({QString(c.Code), c.Color});
}

void SetupFilterPersonCombo(TEZComboBoxEx* combo, bool blankItem)
{
    Lookup(combo, blankItem, {QStringLiteral("Name")}, QStringLiteral("Name"), QStringLiteral("Status=1 and $ClassName<>'CDEShipTo'"));
    Tree(combo, QStringLiteral("SubPersons"), QStringLiteral("ParentPerson"));
    combo->EZCollectionSettings().SetColorProperty(QStringLiteral("$ClassName"));
    if (uConsts::PersonKindClassColors.empty())
        InitPersonKindColors();
    combo->SetUseCustomColors(true);
    for (const TObjectColor& c : uConsts::PersonKindClassColors)
        combo->ColorMap().append({c.ClassName, c.Color});
}

void SetupFilterSourceCombo(TEZComboBoxEx* combo, bool blankItem)
{
    Lookup(combo, blankItem, {QStringLiteral("Description")}, QStringLiteral("Description"), QString());
}

void LoadFilterCombos(IManage* manage, TEZComboBoxEx* account, TEZComboBoxEx* effectiveAccount, TEZComboBoxEx* person,
                      TEZComboBoxEx* source)
{
    if (!manage)
        return;
    for (TEZComboBoxEx* accounts : {account, effectiveAccount})
        if (accounts)
            accounts->SetCollection(manage->GetCollection(QStringLiteral("collections.ChartOfAccounts")).release());
    if (person)
        person->SetCollection(manage->GetCollection(QStringLiteral("CDEPerson")).release());
    if (source && manage->DataProvider()) {
        auto types = TEzAggregableObjectCollection::Create(manage->DataProvider(), QStringLiteral("CAEOperationType"));
        types->Load();
        source->SetCollection(types.release());
    }
}

TFilterButtons MakeFilterButtons(QWidget* dialog, const QString& cancelCaption)
{
    TFilterButtons b;
    b.SetFilter = new QPushButton(QStringLiteral("&Set Filter"), dialog);
    b.SetFilter->setObjectName(QStringLiteral("btnSetFilter"));
    b.SetFilter->setDefault(true);
    b.RemoveFilter = new QPushButton(QStringLiteral("&Remove Filter"), dialog);
    b.RemoveFilter->setObjectName(QStringLiteral("btnRemoveFilter"));
    b.Cancel = new QPushButton(cancelCaption, dialog);
    b.Cancel->setObjectName(QStringLiteral("btnCancel"));
    b.Row = new QHBoxLayout;
    b.Row->addStretch();
    b.Row->addWidget(b.SetFilter);
    b.Row->addWidget(b.RemoveFilter);
    b.Row->addWidget(b.Cancel);
    return b;
}
