/*
 * Builds the sales tax code dialog on the shared simple editor: Spec gives the two required texts
 * and their messages, and the constructor adds a taxable check box and a history button. LoadExtra
 * and WriteExtra carry the IsTaxable flag between the edited object and the check box. Both use
 * widgets made in the constructor, so these must exist before either runs.
 */
#include "masterdata/lists/frmSalesTaxCode.h"

#include "controls/combos/EditHistoryButton.h"
#include "controls/manager/IManage.h"
#include "objmodel/collections/EzAggregableObject.h"

#include <QCheckBox>
#include <QGridLayout>

namespace {

const TSimpleEditorSpec Spec{
    "frmSalesTaxCode", "CDETaxCode", "New Sales Tax Code", "Edit Sales Tax Code",
    {{"CodeEdit", "&Sales Tax Code:", 3, "Code",
      "Cannot Save.The \"Sales Tax Code\" cannot be blank.\r\n Please specify a \"Sales Tax Code\""},
     {"DescriptionEdit", "&Description:", 255, "Description",
      "Cannot Save.The \"Description\" cannot be blank.\r\n Please specify a \"Description\""}},
    "StatusCheckBox", true, true, "CodeIsUnique",
    "Cannot Save.The \"Sales Tax Code\" is already exists.\r\nPlease specify a new \"Sales Tax Code\"", "LWCustomClass",
    TEditorDialog::TCloseStyle::CloseQuery, false};

}  // namespace

TfrmSalesTaxCode::TfrmSalesTaxCode(QWidget* owner, TEzAggregableObject* row) : TSimpleEditor(owner, row, Spec)
{
    AddTexts();
    FIsTaxable = AddCheck("IsTaxableCheckBox", "Is Ta&xable");
    FHistory = new TEditHistoryButton(this);
    Grid()->addWidget(FHistory, Grid()->rowCount(), 1, Qt::AlignRight);
    Finish();
}

void TfrmSalesTaxCode::LoadExtra()
{
    const Variant taxable = EditedObject()->GetPropertyByName(QStringLiteral("IsTaxable"))->GetValue();
    // A null flag shows as unchecked; WriteExtra then stores false, so a saved code no longer has
    // a null here.
    FIsTaxable->setChecked(!taxable.IsEmptyOrNull() && taxable.ToBool());
    FHistory->AttachObject(EditedObject());
    FHistory->RecordEdit(Manage()->UserName());
}

void TfrmSalesTaxCode::WriteExtra()
{
    EditedObject()->GetPropertyByName(QStringLiteral("IsTaxable"))->SetValue(FIsTaxable->isChecked());
}
