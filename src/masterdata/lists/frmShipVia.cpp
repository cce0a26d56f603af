/*
 * Describes the ship-via dialog as data, a code of up to 10 characters and a method of up to 255,
 * and leaves loading, checking and saving to the shared simple editor.
 */
#include "masterdata/lists/frmShipVia.h"

namespace {

const TSimpleEditorSpec Spec{
    "frmShipVia", "CDEShipVia", "New Ship Via", "Edit Ship Via",
    {{"edtShippingCode", "Shipping &Code:", 10, "Code", "You should fill \"Shipping Code\"."},
     {"edtShippingMethod", "Shipping &Method:", 255, "Name", "You should fill \"Shipping Method\"."}},
    "cbxActive", false, true, "CodeIsUnique", "You \"Shipping Code\" must be unique.", "ShipObj",
    TEditorDialog::TCloseStyle::ResetModalResult, true};

}  // namespace

TfrmShipVia::TfrmShipVia(QWidget* owner, TEzAggregableObject* row) : TSimpleEditor(owner, row, Spec)
{
    AddTexts();
    Finish();
}
