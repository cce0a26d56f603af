/*
 * Lets the user set the register's conditions and keeps the two dates valid. The constructor lays
 * out the controls, restores their state and prepares three lookup combos, configuring each before
 * it gets its collection. A date is tested when the focus leaves its edit, and both dates are held
 * inside the fiscal year once more when the filter is set. An IManage supplies the form state, the
 * collections and the year's limits; where there is none, those steps are skipped.
 */
#include "reports/frmCheckRegistryFilter.h"

#include "controls/EZComboBoxEx.h"
#include "controls/IManage.h"
#include "objmodel/EzAggregableObjectCollection.h"
#include "objmodel/uConsts.h"
#include "platform/ui/CurrencyEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "reports/CheckRegisterRules.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// An amount below one cent serves as the marker, so that 0.00 remains distinct from "no
// condition". Code reading the amount edits has to compare with this constant.
const lw::Currency TfrmCheckRegistryFilter::NoAmount = lw::Currency::FromString(QStringLiteral("0.001"));

namespace {

// Applies the settings that the three lookups share: a blank extra entry for "no choice", the
// shown columns, ObjectID as the search key and a sort order. The combo is also told to destroy
// its collection, which is why the constructor hands collections over with release.
void Lookup(TEZComboBoxEx* combo, const QStringList& display, const QString& sort, const QString& filter)
{
    combo->SetExtraItems({QString()});
    combo->EZCollectionSettings().SetDisplayProperties(display);
    combo->EZCollectionSettings().SetSearchProperty(QStringLiteral("ObjectID"));
    combo->EZCollectionSettings().SetSortProperty(sort);
    combo->EZCollectionSettings().SetSorted(true);
    combo->EZCollectionSettings().SetDestroyCollection(true);
    // Without a filter text the filter settings are left as they are.
    if (!filter.isEmpty()) {
        combo->EZCollectionSettings().SetFilterStr(filter);
        combo->EZCollectionSettings().SetFiltered(true);
    }
}

// Shows the combo's objects as a hierarchy. The two names must be properties of the listed class,
// one leading to the children and one back to the parent, such as SubAccounts and ParentAccount.
void Tree(TEZComboBoxEx* combo, const QString& childLink, const QString& selfRefLink)
{
    combo->EZCollectionSettings().SetTreeChildLink(childLink);
    combo->EZCollectionSettings().SetTreeSelfRefLink(selfRefLink);
    combo->EZCollectionSettings().SetShowAsTree(true);
}

}  // namespace

TfrmCheckRegistryFilter::TfrmCheckRegistryFilter(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCheckRegistryFilter"));
    setWindowTitle(QStringLiteral("Set Filter"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* group = new QGroupBox(QStringLiteral("Show those Enteries Where:"), this);
    auto* form = new QFormLayout(group);
    // Adds one captioned row; the buddy makes the mnemonic in the caption move the focus to the
    // field.
    const auto row = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, group);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    dtpDateFrom = new lw::ui::DateEdit(group);
    dtpDateFrom->setObjectName(QStringLiteral("dtpDateFrom"));
    row(QStringLiteral("Entry Date &from:"), dtpDateFrom);
    dtpDateTo = new lw::ui::DateEdit(group);
    dtpDateTo->setObjectName(QStringLiteral("dtpDateTo"));
    row(QStringLiteral("Entry Date &to:"), dtpDateTo);
    cbAccount = new TEZComboBoxEx(group);
    cbAccount->setObjectName(QStringLiteral("cbAccount"));
    cbAccount->setMinimumWidth(260);
    row(QStringLiteral("&Effective Account:"), cbAccount);
    edtCheckNo = new QLineEdit(group);
    edtCheckNo->setObjectName(QStringLiteral("edtCheckNo"));
    row(QStringLiteral("&Check Number:"), edtCheckNo);
    cbPerson = new TEZComboBoxEx(group);
    cbPerson->setObjectName(QStringLiteral("cbPerson"));
    row(QStringLiteral("&Name:"), cbPerson);
    edtDebit = new lw::ui::CurrencyEdit(group);
    edtDebit->setObjectName(QStringLiteral("edtDebit"));
    edtDebit->setMaxLength(10);
    row(QStringLiteral("&Deposits:"), edtDebit);
    edtCredit = new lw::ui::CurrencyEdit(group);
    edtCredit->setObjectName(QStringLiteral("edtCredit"));
    row(QStringLiteral("&Payments:"), edtCredit);
    cbOperType = new TEZComboBoxEx(group);
    cbOperType->setObjectName(QStringLiteral("cbOperType"));
    row(QStringLiteral("&Source:"), cbOperType);
    chkShowNonChecks = new QCheckBox(QStringLiteral("&Also Show Non-check Operations"), group);
    chkShowNonChecks->setObjectName(QStringLiteral("chkShowNonChecks"));
    form->addRow(QString(), chkShowNonChecks);

    btnSetFilter = new QPushButton(QStringLiteral("&Set Filter"), this);
    btnSetFilter->setObjectName(QStringLiteral("btnSetFilter"));
    btnSetFilter->setDefault(true);
    btnRemoveFilter = new QPushButton(QStringLiteral("&Remove Filter"), this);
    btnRemoveFilter->setObjectName(QStringLiteral("btnRemoveFilter"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSetFilter);
    buttons->addWidget(btnRemoveFilter);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(btnSetFilter, &QPushButton::clicked, this, &TfrmCheckRegistryFilter::SetFilterClick);
    connect(btnRemoveFilter, &QPushButton::clicked, this, &TfrmCheckRegistryFilter::RemoveFilterClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog watches both date edits so that eventFilter sees a focus loss before the edit
    // handles it.
    dtpDateFrom->installEventFilter(this);
    dtpDateTo->installEventFilter(this);

    // Set before RestoreFormState, so anything that call puts into these edits stands.
    edtDebit->SetValue(NoAmount);
    edtCredit->SetValue(NoAmount);

    IManage* manage = Manage();
    if (manage)
        manage->RestoreFormState(this);
    // The list is limited to accounts whose Status is 1.
    Lookup(cbAccount, {QStringLiteral("AccountNumber"), QStringLiteral("Description")}, QStringLiteral("AccountNumber"),
           QStringLiteral("Status=1"));
    Tree(cbAccount, QStringLiteral("SubAccounts"), QStringLiteral("ParentAccount"));
    cbAccount->EZCollectionSettings().SetColorProperty(QStringLiteral("AccountType"));
    // The colour table is shared and filled on first use; later dialogs find it ready and only
    // copy it.
    if (uConsts::AccountTypeColors.empty())
        InitAccountTypeColors();
    cbAccount->SetUseCustomColors(true);
    // The map is keyed by the account type code as a string, to match the AccountType property
    // named as the colour property above.
    for (const TAccColor& c : uConsts::AccountTypeColors)
        cbAccount->ColorMap().append({QString(c.Code), c.Color});

    // Persons with Status 1 are listed, except objects of class CDEShipTo. They are coloured by
    // class name, so the map below is keyed by class and not by a type code.
    Lookup(cbPerson, {QStringLiteral("Name")}, QStringLiteral("Name"), QStringLiteral("Status=1 and $ClassName<>'CDEShipTo'"));
    Tree(cbPerson, QStringLiteral("SubPersons"), QStringLiteral("ParentPerson"));
    cbPerson->EZCollectionSettings().SetColorProperty(QStringLiteral("$ClassName"));
    if (uConsts::PersonKindClassColors.empty())
        InitPersonKindColors();
    cbPerson->SetUseCustomColors(true);
    for (const TObjectColor& c : uConsts::PersonKindClassColors)
        cbPerson->ColorMap().append({c.ClassName, c.Color});

    Lookup(cbOperType, {QStringLiteral("Description")}, QStringLiteral("Description"), QString());
    if (manage) {
        // release gives up the caller's ownership; the combo takes over the deletion, as set by
        // SetDestroyCollection in Lookup.
        cbAccount->SetCollection(manage->GetCollection(QStringLiteral("collections.ChartOfAccounts")).release());
        cbPerson->SetCollection(manage->GetCollection(QStringLiteral("CDEPerson")).release());
        // The operation types are created directly on the data provider and need their own Load
        // before the combo gets them. Without a provider this combo receives no collection.
        if (manage->DataProvider()) {
            auto types = TEzAggregableObjectCollection::Create(manage->DataProvider(), QStringLiteral("CAEOperationType"));
            types->Load();
            cbOperType->SetCollection(types.release());
        }
    }
    dtpDateFrom->setFocus();
}

// Saves the state that the constructor restores at the next opening; the child controls still
// exist at this point.
TfrmCheckRegistryFilter::~TfrmCheckRegistryFilter()
{
    if (Manage())
        Manage()->SaveFormState(this);
}

// Resets the controls without closing. Nothing here goes through HoldInYear, so the zero dates are
// not replaced and no message appears.
void TfrmCheckRegistryFilter::RemoveFilterClick()
{
    dtpDateFrom->SetValue(0);
    dtpDateTo->SetValue(0);
    cbAccount->setCurrentIndex(0);
    edtCheckNo->clear();
    cbPerson->setCurrentIndex(0);
    cbOperType->setCurrentIndex(0);
    edtDebit->SetValue(NoAmount);
    edtCredit->SetValue(NoAmount);
    // The cleared state is ticked, so removing the filter also brings the non-check operations
    // back into view.
    chkShowNonChecks->setChecked(true);
}

// Replaces a date that ReplaceOutOfYear finds outside the fiscal year and tells the user why; when
// it returns nothing, the edit is left alone. isFrom says which end of the range the date is.
// Without a manager the year is unknown and the date stays as entered.
void TfrmCheckRegistryFilter::HoldInYear(lw::ui::DateEdit* edit, bool isFrom)
{
    IManage* manage = Manage();
    if (!manage)
        return;
    if (const auto replacement = ReplaceOutOfYear(edit->Value(), isFrom, manage->FiscalYearStart(), manage->FiscalYearEnd())) {
        // The date is replaced before the message is shown, so a focus loss raised while the box
        // is open meets the corrected date.
        edit->SetValue(replacement->Date);
        lw::ui::MessageBox::Show(QStringLiteral("Incorrect Date"), replacement->Text, mtWarning, mbOK, std::nullopt, this);
    }
}

// Each date is held on its own, so up to two messages can appear. A replacement does not stop the
// closing: the dialog is accepted with the corrected dates.
void TfrmCheckRegistryFilter::SetFilterClick()
{
    HoldInYear(dtpDateFrom, true);
    HoldInYear(dtpDateTo, false);
    accept();
}

// Tells three cases apart: unreadable text warns and returns false, blank text is accepted with
// the edit's value untouched, and a readable date is stored and then held inside the year. A date
// that had to be replaced still returns true.
bool TfrmCheckRegistryFilter::DateExit(lw::ui::DateEdit* edit, const QString& text)
{
    const std::optional<TDateText> read = ReadDateText(text);
    if (!read) {
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("Please, enter the correct date."), mtWarning,
                                 mbOK, std::nullopt, this);
        edit->setFocus();
        return false;
    }
    if (!read->Empty) {
        edit->SetValue(read->Date);
        // The edit's identity decides which end of the range is being checked.
        HoldInYear(edit, edit == dtpDateFrom);
    }
    return true;
}

// The text is read instead of the value, because the edit has not yet taken over what was typed.
// The result of DateExit is not needed here: it has already moved the focus back, and the event
// goes on to the edit either way.
bool TfrmCheckRegistryFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Tested before the edit itself fixes the text up on losing the focus.
    if (event->type() == QEvent::FocusOut && (watched == dtpDateFrom || watched == dtpDateTo))
        DateExit(static_cast<lw::ui::DateEdit*>(watched), static_cast<lw::ui::DateEdit*>(watched)->text());
    return QDialog::eventFilter(watched, event);
}
