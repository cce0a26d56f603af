/*
 * Builds and runs list editor dialogs out of a TSimpleEditorSpec, so a subclass supplies a spec
 * and a few extra controls. A subclass calls AddTexts, adds its own rows, then calls Finish, which
 * creates the active box and loads the object. On saving, Validate tests the controls and
 * WriteProperties copies them back. FEdits and FSpec.Texts run in parallel: edit i belongs to
 * binding i, so the texts must not change while the dialog lives.
 */
#include "masterdata/lists/SimpleEditor.h"

#include "masterdata/lists/EditorCombos.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// FSpec is a reference, not a copy, so the caller's spec must outlive the dialog.
TSimpleEditor::TSimpleEditor(QWidget* owner, TEzAggregableObject* row, const TSimpleEditorSpec& spec)
    : TEditorDialog(owner, QString::fromLatin1(spec.ClassName), row, spec.Style, QString::fromLatin1(spec.DiagnosticsName)),
      FSpec(spec)
{
    setObjectName(QString::fromLatin1(spec.FormName));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FGrid = new QGridLayout;
    FGrid->setColumnMinimumWidth(1, 240);
    layout->addLayout(FGrid);
}

TSimpleEditor::~TSimpleEditor() = default;

void TSimpleEditor::AddTexts()
{
    for (const TTextBinding& binding : FSpec.Texts) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(binding.Control));
        edit->setMaxLength(binding.MaxLength);
        auto* label = new QLabel(QString::fromLatin1(binding.Caption), this);
        label->setBuddy(edit);
        // Read once before adding: the label makes the grid grow, and a second rowCount() would
        // put the edit one row lower.
        const int row = FGrid->rowCount();
        FGrid->addWidget(label, row, 0);
        FGrid->addWidget(edit, row, 1);
        FEdits.append(edit);
    }
}

QCheckBox* TSimpleEditor::AddCheck(const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), this);
    box->setObjectName(QString::fromLatin1(name));
    FGrid->addWidget(box, FGrid->rowCount(), 1);
    return box;
}

TEZComboBoxEx* TSimpleEditor::AddCombo(const char* name, const char* caption)
{
    auto* combo = new TEZComboBoxEx(this);
    combo->setObjectName(QString::fromLatin1(name));
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->setBuddy(combo);
    const int row = FGrid->rowCount();
    FGrid->addWidget(label, row, 0);
    FGrid->addWidget(combo, row, 1);
    return combo;
}

// The list in shown must not be empty, as its last property is also passed as a setting of its
// own.
void TSimpleEditor::ShowCollection(TEZComboBoxEx* combo, std::unique_ptr<TEzAggregableObjectCollection> collection,
                                   const QStringList& shown, const QString& filter)
{
    SetupCombo(combo, {shown, shown.constLast(), filter, {}, {}, false});
    // Set before release() gives up the pointer, so that the combo deletes the collection.
    combo->EZCollectionSettings().SetDestroyCollection(true);
    combo->SetCollection(collection.release());
}

void TSimpleEditor::Finish()
{
    FActive = AddCheck(FSpec.ActiveControl, "&Active");
    layout()->addWidget(NewOkCancel(this, "btnOK"));

    setWindowTitle(QString::fromLatin1(IsNew() ? FSpec.NewCaption : FSpec.EditCaption));
    TEzAggregableObject* object = EditedObject();
    for (int i = 0; i < FEdits.size(); ++i)
        FEdits[i]->setText(object->GetPropertyByName(QString::fromLatin1(FSpec.Texts[i].Property))->GetAsString());
    LoadExtra();
    const Variant status = object->GetPropertyByName(QStringLiteral("Status"))->GetValue();
    // A new object starts active; a stored one is active for a non-zero status, and null counts as
    // inactive.
    FActive->setChecked(IsNew() || (!status.IsEmptyOrNull() && status.ToInt() != 0));
    if (FSpec.CenteredOnMainWindow)
        CenterOnMainWindow();
}

Variant TSimpleEditor::LinkID(const char* link) const
{
    TEzAggregableObject* linked = EditedObject()->GetPropertyByName(QString::fromLatin1(link))->GetAsObject();
    return linked ? linked->GetObjectID() : Variant::Null();
}

// Does nothing when the link property holds no object, so the id is then dropped silently.
void TSimpleEditor::SetLinkID(const char* link, const Variant& id)
{
    if (TEzAggregableObject* linked = EditedObject()->GetPropertyByName(QString::fromLatin1(link))->GetAsObject())
        linked->SetLinkedObjectID(id);
}

// Validate and WriteProperties both read through here, so the text tested is the text saved. With
// Trimmed set, " AB " gives "AB" and blanks alone count as empty; without it, blanks alone pass.
QString TSimpleEditor::Text(int index) const
{
    const QString text = FEdits[index]->text();
    return FSpec.Trimmed ? text.trimmed() : text;
}

void TSimpleEditor::Validate()
{
    ValidateExtra();
    for (int i = 0; i < FEdits.size(); ++i)
        if (Text(i).isEmpty())
            Refuse(QString::fromLatin1(FSpec.Texts[i].EmptyMessage), FEdits[i]);
}

void TSimpleEditor::WriteProperties()
{
    TEzAggregableObject* object = EditedObject();
    for (int i = 0; i < FEdits.size(); ++i)
        object->GetPropertyByName(QString::fromLatin1(FSpec.Texts[i].Property))->SetAsString(Text(i));
    // Runs after the texts and before Status and CompanyID, so those two override whatever a
    // subclass writes to them.
    WriteExtra();
    object->GetPropertyByName(QStringLiteral("Status"))->SetValue(FActive->isChecked() ? 1 : 0);
    if (FSpec.WritesCompany)
        object->GetPropertyByName(QStringLiteral("CompanyID"))->SetValue(CompanyID());
}

void TSimpleEditor::CheckUniqueness()
{
    // value(0) gives a null focus widget for a spec without texts, where an index would be out of
    // range.
    CheckUnique(QString::fromLatin1(FSpec.UniqueMethod), QString::fromLatin1(FSpec.UniqueMessage), FEdits.value(0));
}

QWidget* TSimpleEditor::FirstEdit() const
{
    return FEdits.value(0);
}
