/*
 * Describes the country dialog as a constant spec with one text, the name, and builds it on the
 * shared simple editor, adding the text before Finish.
 */
#include "masterdata/lists/frmCountry.h"

namespace {

const TSimpleEditorSpec Spec{
    "frmCountry", "CDECountry", "Add Country", "Edit Country",
    {{"edtCountry", "Enter new name of the &country here:", 255, "Name", "You must specify a country name or press Cancel"}},
    "cbxActive", true, false, "NameIsUnique", "Entered country name already exists!", "FCountry",
    TEditorDialog::TCloseStyle::KeepOpen, false};

}  // namespace

TfrmCountry::TfrmCountry(QWidget* owner, TEzAggregableObject* row) : TSimpleEditor(owner, row, Spec)
{
    AddTexts();
    Finish();
}
