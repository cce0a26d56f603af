/*
 * Prepares object combo boxes for editors: SetupCombo turns a TComboSetup into collection
 * settings, and ColorByAccountType adds colours keyed by a code property.
 */
#include "masterdata/lists/EditorCombos.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/core/uConsts.h"

void SetupCombo(TEZComboBoxEx* combo, const TComboSetup& setup)
{
    TEZCollectionSettings& settings = combo->EZCollectionSettings();
    settings.SetDisplayProperties(setup.Shown);
    settings.SetSearchProperty(QStringLiteral("ObjectID"));
    settings.SetSortProperty(setup.Sort);
    settings.SetSorted(true);
    // An empty Filter leaves the filter settings untouched, so a filter set earlier on the same
    // combo would stay.
    if (!setup.Filter.isEmpty()) {
        settings.SetFilterStr(setup.Filter);
        settings.SetFiltered(true);
    }
    if (!setup.TreeParent.isEmpty()) {
        settings.SetTreeSelfRefLink(setup.TreeParent);
        settings.SetTreeChildLink(setup.TreeChildren);
        settings.SetShowAsTree(true);
        settings.SetCanSelectGroup(true);
    }
    if (setup.EmptyFirstItem)
        combo->SetExtraItems({QString()});
    combo->SetDisplayMethod(TEZCustomComboBoxEx::dmDelimiter);
    combo->SetDelimiter(QStringLiteral(" - "));
}

void ColorByAccountType(TEZComboBoxEx* combo, const QString& property)
{
    // The colour table is shared and filled on first use; later calls find it ready.
    if (uConsts::AccountTypeColors.empty())
        InitAccountTypeColors();
    // Clearing first keeps a repeated call from appending the same codes twice.
    combo->ColorMap().clear();
    for (const TAccColor& row : uConsts::AccountTypeColors)
        combo->ColorMap().append({QString(row.Code), quint32(row.Color)});
    combo->EZCollectionSettings().SetColorProperty(property);
    combo->SetUseCustomColors(true);
}
