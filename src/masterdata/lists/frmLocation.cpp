/*
 * Edits a state or province: a code, a name and the country it belongs to. The spec describes the
 * two texts, while the country combo is added by hand in the constructor. The three overrides
 * carry its value: LoadExtra shows the linked ID, ValidateExtra refuses a missing choice and
 * WriteExtra puts the chosen ID back into the link.
 */
#include "masterdata/lists/frmLocation.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"

namespace {

const TSimpleEditorSpec Spec{
    "frmLocation", "CDELocation", "Add State/Province", "Edit State/Province",
    {{"edtLocationCode", "State/Province &Code:", 10, "LocationCode", "You should fill \"State/Province Code\"."},
     {"edtLocationName", "State/Province &Name:", 255, "Name", "You should fill \"State/Province Name\"."}},
    "cbxActive", false, false, "CodeIsUnique", "You \"State/Province Code\" must be unique.", "LocObj",
    TEditorDialog::TCloseStyle::ResetModalResult, true};

}  // namespace

TfrmLocation::TfrmLocation(QWidget* owner, TEzAggregableObject* row) : TSimpleEditor(owner, row, Spec)
{
    FCountry = AddCombo("cbCountry", "Countr&y:");
    // Active countries only: a state of a deactivated one must be moved before it saves.
    ShowCollection(FCountry, TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CDECountry")),
                   {QStringLiteral("Name")}, QStringLiteral("Status=1"));
    AddTexts();
    Finish();
}

void TfrmLocation::LoadExtra()
{
    SetComboValue(FCountry, LinkID("Country"));
}

void TfrmLocation::ValidateExtra()
{
    // Empty and null both count as no country chosen; the combo is passed along with the message.
    if (GetComboValue(FCountry).IsEmptyOrNull())
        Refuse(QStringLiteral("You should select \"Country\"."), FCountry);
}

void TfrmLocation::WriteExtra()
{
    SetLinkID("Country", GetComboValue(FCountry));
}
