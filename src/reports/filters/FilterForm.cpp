/*
 * Builds the common frame of the filter dialogs: a titled group of labelled fields above a row of
 * buttons. The constructor creates the group and its form, the row methods fill them, and Finish
 * puts group and buttons into the dialog. PrepareFilterLookups then configures and loads the
 * lookups, and ChosenPersonType reads a person's kind back from one.
 */
#include "reports/filters/FilterForm.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "reports/filters/CheckRegisterRules.h"
#include "reports/filters/FilterCombos.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

QHBoxLayout* MakeFilterButtons(QDialog* dialog, const QString& cancelCaption, QPushButton*& setFilter, QPushButton*& removeFilter,
                               QPushButton*& cancel)
{
    setFilter = new QPushButton(QStringLiteral("&Set Filter"), dialog);
    setFilter->setObjectName(QStringLiteral("btnSetFilter"));
    // As the default button, it is pressed by Enter in the dialog.
    setFilter->setDefault(true);
    removeFilter = new QPushButton(QStringLiteral("&Remove Filter"), dialog);
    removeFilter->setObjectName(QStringLiteral("btnRemoveFilter"));
    cancel = new QPushButton(cancelCaption, dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(setFilter);
    row->addWidget(removeFilter);
    row->addWidget(cancel);
    // Cancel is the one button connected here; the caller must connect the other two through the
    // references it gets back.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

lw::Currency NoAmountCondition()
{
    // Parsed from text because 0.001 has no exact binary floating-point form. AmountFields starts
    // both fields with this value.
    return lw::Currency::FromString(QStringLiteral("0.001"));
}

TFilterForm::TFilterForm(QDialog* dialog, const char* name, const QString& caption, const QString& title) : FDialog(dialog)
{
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(caption);
    // Setting the flags explicitly replaces the default set, leaving a title bar with a close
    // button.
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    FGroup = new QGroupBox(title, dialog);
    // Constructing the layout with the group as parent also installs it there, so rows added later
    // appear inside the group.
    FForm = new QFormLayout(FGroup);
}

QWidget* TFilterForm::Group() const
{
    return FGroup;
}

void TFilterForm::AddRow(const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption, FGroup);
    // The buddy makes an "&" shortcut in the caption move the focus to the field.
    label->setBuddy(field);
    FForm->addRow(label, field);
}

void TFilterForm::AmountFields(const QString& debitCaption, const QString& creditCaption, lw::ui::CurrencyEdit*& debit,
                               lw::ui::CurrencyEdit*& credit)
{
    debit = Field<lw::ui::CurrencyEdit>("edtDebit", debitCaption);
    debit->setMaxLength(10);
    credit = Field<lw::ui::CurrencyEdit>("edtCredit", creditCaption);
    debit->SetValue(NoAmountCondition());
    credit->SetValue(NoAmountCondition());
}

QCheckBox* TFilterForm::Check(const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, FGroup);
    box->setObjectName(QLatin1String(name));
    // The empty label places the box in the field column, in line with the other inputs.
    FForm->addRow(QString(), box);
    return box;
}

QLabel* TFilterForm::LabelOf(QWidget* field) const
{
    // Null when the field is not in the form or its row has no label, so callers must test the
    // result.
    return qobject_cast<QLabel*>(FForm->labelForField(field));
}

void TFilterForm::Finish(QPushButton*& setFilter, QPushButton*& removeFilter, QPushButton*& cancel)
{
    QHBoxLayout* buttons = MakeFilterButtons(FDialog, QStringLiteral("Cancel"), setFilter, removeFilter, cancel);
    // This installs the dialog's layout, and a widget takes just one, so call Finish once. Adding
    // the button row to it also gives that row its parent.
    auto* layout = new QVBoxLayout(FDialog);
    layout->addWidget(FGroup);
    layout->addLayout(buttons);
}

void PrepareFilterLookups(QDialog* dialog, TEZComboBoxEx* account, TEZComboBoxEx* person, TEZComboBoxEx* source)
{
    // Without a manager the combos are still configured, but LoadFilterCombos returns at once and
    // they get no collection. The three combos must exist, because the Setup functions use them
    // unchecked.
    IManage* manage = Manage();
    if (manage)
        manage->RestoreFormState(dialog);
    SetupFilterAccountCombo(account, true);
    SetupFilterPersonCombo(person, true);
    SetupFilterSourceCombo(source, true);
    LoadFilterCombos(manage, account, nullptr, person, source);
}

std::optional<Variant> ChosenPersonType(const TEZComboBoxEx* combo)
{
    // An empty optional means that no object is chosen or that it has no class name. A chosen
    // object of an unlisted class gives a Null Variant instead, while CDEVendor gives "V".
    if (TEzAggregableObject* chosen = combo->GetSelectedObject())
        if (const Variant* className = chosen->PeekFieldValue(QStringLiteral("$ClassName")))
            return PersonTypeOfClass(className->ToString());
    return std::nullopt;
}
