/*
 * Configures lookup combos and then gives them their collections. The Setup functions store
 * display, sort, filter, tree and colour settings on a combo, and LoadFilterCombos fetches the
 * data and passes over its ownership. The colour tables in uConsts are shared by the whole program
 * and are filled on first use by whichever function needs them.
 */
#include "reports/filters/FilterCombos.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/uConsts.h"
#include "platform/ui/widgets/TemplateColor.h"

namespace {

// The settings common to the three filter combos. An empty filter string leaves filtering
// untouched instead of switching it on with no condition.
void Lookup(TEZComboBoxEx* combo, bool blankItem, const QStringList& display, const QString& sort, const QString& filter)
{
    if (blankItem)
        combo->SetExtraItems({QString()});
    combo->EZCollectionSettings().SetDisplayProperties(display);
    combo->EZCollectionSettings().SetSearchProperty(QStringLiteral("ObjectID"));
    SortLookupBy(combo, sort);
    // LoadFilterCombos gives up its pointers with release(), so the combo has to be the one that
    // destroys the collection.
    combo->EZCollectionSettings().SetDestroyCollection(true);
    if (!filter.isEmpty())
        FilterLookup(combo, filter);
}

}  // namespace

void SortLookupBy(TEZComboBoxEx* combo, const QString& property)
{
    combo->EZCollectionSettings().SetSortProperty(property);
    combo->EZCollectionSettings().SetSorted(true);
}

void FilterLookup(TEZComboBoxEx* combo, const QString& filter)
{
    // Storing the text is not enough: filtering has its own switch, as sorting does in
    // SortLookupBy.
    combo->EZCollectionSettings().SetFilterStr(filter);
    combo->EZCollectionSettings().SetFiltered(true);
}

void ShowLookupAsTree(TEZComboBoxEx* combo, const QString& childLink, const QString& selfRefLink)
{
    combo->EZCollectionSettings().SetTreeChildLink(childLink);
    combo->EZCollectionSettings().SetTreeSelfRefLink(selfRefLink);
    combo->EZCollectionSettings().SetShowAsTree(true);
}

void UseAccountTypeColors(TEZComboBoxEx* combo)
{
    if (uConsts::AccountTypeColors.empty())
        InitAccountTypeColors();
    combo->SetUseCustomColors(true);
    // Cleared first so that a second call on the same combo does not add the entries twice.
    combo->ColorMap().clear();
    for (const TAccColor& c : uConsts::AccountTypeColors)
        combo->ColorMap().append({QString(c.Code), c.Color});
}

std::optional<QColor> AccountTypeColor(const QString& code)
{
    if (uConsts::AccountTypeColors.empty())
        InitAccountTypeColors();
    if (!code.isEmpty())
        for (const TAccColor& c : uConsts::AccountTypeColors)
            if (c.Code == code.at(0))
                return lw::ui::TemplateColor(c.Color);
    return std::nullopt;
}

void SetupFilterAccountCombo(TEZComboBoxEx* combo, bool blankItem)
{
    // Status=1 is part of the lookup itself, so accounts with another status cannot be picked.
    Lookup(combo, blankItem, {QStringLiteral("AccountNumber"), QStringLiteral("Description")}, QStringLiteral("AccountNumber"),
           QStringLiteral("Status=1"));
    ShowLookupAsTree(combo, QStringLiteral("SubAccounts"), QStringLiteral("ParentAccount"));
    combo->EZCollectionSettings().SetColorProperty(QStringLiteral("AccountType"));
    UseAccountTypeColors(combo);
}

void SetupFilterPersonCombo(TEZComboBoxEx* combo, bool blankItem)
{
    // Persons of the ship-to class are kept out of the list along with those whose Status is not
    // 1.
    Lookup(combo, blankItem, {QStringLiteral("Name")}, QStringLiteral("Name"), QStringLiteral("Status=1 and $ClassName<>'CDEShipTo'"));
    ShowLookupAsTree(combo, QStringLiteral("SubPersons"), QStringLiteral("ParentPerson"));
    // The class name is the colour key, so it must match the ClassName entries added to the map
    // below.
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
    // Each account combo gets a collection from its own GetCollection call. One shared collection
    // would have two owners, since each combo is set to destroy what it holds.
    for (TEZComboBoxEx* accounts : {account, effectiveAccount})
        if (accounts)
            accounts->SetCollection(manage->GetCollection(QStringLiteral("collections.ChartOfAccounts")).release());
    if (person)
        person->SetCollection(manage->GetCollection(QStringLiteral("CDEPerson")).release());
    // Operation types are built here from the data provider, so without one the source combo is
    // left as it was. They are loaded before the combo receives them.
    if (source && manage->DataProvider()) {
        auto types = TEzAggregableObjectCollection::Create(manage->DataProvider(), QStringLiteral("CAEOperationType"));
        types->Load();
        source->SetCollection(types.release());
    }
}
