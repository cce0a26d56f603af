/*
 * Describes the customer-class dialog as a constant spec with two texts, code and description,
 * each with its own message for a blank.
 */
#include "masterdata/lists/frmCustomerClass.h"

namespace {

// Values are matched by position, so their order must follow TSimpleEditorSpec.
const TSimpleEditorSpec Spec{
    "frmCustomerClass", "CDECustomerClass", "New Customer Class", "Edit Customer Class",
    {{"CodeEdit", "&Code:", 10, "Code", "Cannot Save.The \"Code\" cannot be blank.\r\n Please specify a \"Code\""},
     {"DescriptionEdit", "&Description:", 255, "Description",
      "Cannot Save.The \"Description\" cannot be blank.\r\n Please specify a \"Description\""}},
    "StatusCheckBox", true, true, "CodeIsUnique", "Cannot Save.The \"Code\" is already exists.\r\nPlease specify a new \"Code\"",
    "LWCustomClass", TEditorDialog::TCloseStyle::CloseQuery, false};

}  // namespace

TfrmCustomerClass::TfrmCustomerClass(QWidget* owner, TEzAggregableObject* row) : TSimpleEditor(owner, row, Spec)
{
    // The texts are added before Finish completes the dialog.
    AddTexts();
    Finish();
}
