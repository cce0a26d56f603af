/*
 * Builds the unit-of-measure editor from a table and one extra field. Spec supplies the code and
 * name edits with their messages, the constructor adds a type combo over the CDEUomType
 * collection, and LoadExtra and WriteExtra carry that combo's value from and to the UomType link.
 */
#include "masterdata/items/frmUOM.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"

namespace {

const TSimpleEditorSpec Spec{
    "frmUOM", "CDEUom", "Add unit of measure", "Edit unit of measure",
    {{"edtCode", "&Code:", 10, "Code", "Unit code can not be blank!"},
     {"edtName", "Measuring &Unit", 50, "Name", "Unit name can not be blank!"}},
    "cbxActive", true, true, "CodeIsUnique", "This name already exists!", "FUOM",
    TEditorDialog::TCloseStyle::KeepOpen, false};

}  // namespace

TfrmUOM::TfrmUOM(QWidget* owner, TEzAggregableObject* row) : TSimpleEditor(owner, row, Spec)
{
    AddTexts();
    FType = AddCombo("cbType", "Type");
    ShowCollection(FType, TEzAggregableObjectCollection::Create(Provider(), QStringLiteral("CDEUomType")),
                   {QStringLiteral("Description")}, QString());
    Finish();
}

void TfrmUOM::LoadExtra()
{
    // A new unit starts as a count.
    SetComboValue(FType, IsNew() ? Variant(1) : LinkID("UomType"));
}

void TfrmUOM::WriteExtra()
{
    // The link takes the combo's value, not the Description text that the list shows.
    SetLinkID("UomType", GetComboValue(FType));
}
