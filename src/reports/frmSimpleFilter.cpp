/*
 * Lets the user narrow ledger entries by account, check number, reference, person, entry number,
 * amounts, source and flags. The constructor builds the widgets, restores the saved form state,
 * configures the three lookup combos and then gives them their collections. A caller copies
 * existing criteria in with Fill, runs the dialog and takes the result out with Read; generalView
 * should be the same in both, since it decides whether the account takes part. The debit and
 * credit edits hold NoAmount when there is no criterion. Closing goes through done, which refuses
 * while the entry number is invalid.
 */
#include "reports/frmSimpleFilter.h"

#include "controls/EZComboBoxEx.h"
#include "controls/IManage.h"
#include "objmodel/EzAggregableObject.h"
#include "objmodel/EzAggregableObjectCollection.h"
#include "objmodel/uConsts.h"
#include "platform/ui/CurrencyEdit.h"
#include "platform/ui/MessageBox.h"
#include "reports/CheckRegisterRules.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Marks an amount edit as unused. Because it differs from zero, a typed 0.00 is still a criterion:
// Read compares 0 with 0.001, finds them different and stores the zero.
const lw::Currency TfrmSimpleFilter::NoAmount = lw::Currency::FromString(QStringLiteral("0.001"));

namespace {

// Gives a combo the settings the three lookups share: a blank extra entry meaning no choice,
// ObjectID as the search property, sorting, and destruction of its collection. An empty filter
// leaves filtering untouched, as the operation types need.
void Lookup(TEZComboBoxEx* combo, const QStringList& display, const QString& sort, const QString& filter)
{
    combo->SetExtraItems({QString()});
    combo->EZCollectionSettings().SetDisplayProperties(display);
    combo->EZCollectionSettings().SetSearchProperty(QStringLiteral("ObjectID"));
    combo->EZCollectionSettings().SetSortProperty(sort);
    combo->EZCollectionSettings().SetSorted(true);
    combo->EZCollectionSettings().SetDestroyCollection(true);
    if (!filter.isEmpty()) {
        combo->EZCollectionSettings().SetFilterStr(filter);
        combo->EZCollectionSettings().SetFiltered(true);
    }
}

// Turns a combo prepared by Lookup into a tree: childLink names the property leading down to the
// children, selfRefLink the one leading back up to the parent.
void Tree(TEZComboBoxEx* combo, const QString& childLink, const QString& selfRefLink)
{
    combo->EZCollectionSettings().SetTreeChildLink(childLink);
    combo->EZCollectionSettings().SetTreeSelfRefLink(selfRefLink);
    combo->EZCollectionSettings().SetShowAsTree(true);
}

}  // namespace

TfrmSimpleFilter::TfrmSimpleFilter(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSimpleFilter"));
    setWindowTitle(QStringLiteral("Simple Filter"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* group = new QGroupBox(QStringLiteral(" Show those entries where "), this);
    auto* form = new QFormLayout(group);
    // The buddy makes the caption's & shortcut move the focus to the field. The label is returned
    // because Fill has to grey out the account caption together with its combo.
    const auto row = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, group);
        label->setBuddy(field);
        form->addRow(label, field);
        return label;
    };
    cbAccount = new TEZComboBoxEx(group);
    cbAccount->setObjectName(QStringLiteral("cbAccount"));
    cbAccount->setMinimumWidth(280);
    lblAccount = row(QStringLiteral("&Account Number:"), cbAccount);
    edtCheckNo = new QLineEdit(group);
    edtCheckNo->setObjectName(QStringLiteral("edtCheckNo"));
    row(QStringLiteral("and &Check Number is:"), edtCheckNo);
    edtRef = new QLineEdit(group);
    edtRef->setObjectName(QStringLiteral("edtRef"));
    row(QStringLiteral("and &Reference is:"), edtRef);
    cbPerson = new TEZComboBoxEx(group);
    cbPerson->setObjectName(QStringLiteral("cbPerson"));
    row(QStringLiteral("and &Name is:"), cbPerson);
    edtEntryNo = new QLineEdit(group);
    edtEntryNo->setObjectName(QStringLiteral("edtEntryNo"));
    row(QStringLiteral("and &Entry No. is:"), edtEntryNo);
    edtDebit = new lw::ui::CurrencyEdit(group);
    edtDebit->setObjectName(QStringLiteral("edtDebit"));
    edtDebit->setMaxLength(10);
    row(QStringLiteral("and &Debit Amount is:"), edtDebit);
    edtCredit = new lw::ui::CurrencyEdit(group);
    edtCredit->setObjectName(QStringLiteral("edtCredit"));
    row(QStringLiteral("and &Credit Amount is:"), edtCredit);
    cbOperType = new TEZComboBoxEx(group);
    cbOperType->setObjectName(QStringLiteral("cbOperType"));
    row(QStringLiteral("and &Source is:"), cbOperType);
    cbxShowVoid = new QCheckBox(QStringLiteral("Show &Voided Operations Only"), group);
    cbxShowVoid->setObjectName(QStringLiteral("cbxShowVoid"));
    form->addRow(QString(), cbxShowVoid);
    cbxShowGroupedEntries = new QCheckBox(QStringLiteral("Show &Grouped Entries"), group);
    cbxShowGroupedEntries->setObjectName(QStringLiteral("cbxShowGroupedEntries"));
    cbxShowGroupedEntries->setEnabled(false);
    form->addRow(QString(), cbxShowGroupedEntries);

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

    connect(btnSetFilter, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnRemoveFilter, &QPushButton::clicked, this, &TfrmSimpleFilter::RemoveFilterClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Grouping needs an entry number, so the box follows the text: emptying the number both
    // disables and unchecks it, and Read then stores Null for ShowGrouped.
    connect(edtEntryNo, &QLineEdit::textChanged, this, [this](const QString& text) {
        const bool entry = !text.isEmpty();
        cbxShowGroupedEntries->setEnabled(entry);
        if (!entry)
            cbxShowGroupedEntries->setChecked(false);
    });
    // Routes the edit's events through eventFilter, which checks the number as the focus leaves.
    edtEntryNo->installEventFilter(this);

    edtDebit->SetValue(NoAmount);
    edtCredit->SetValue(NoAmount);

    // May be null; the dialog then works without saved state and with no collections in its
    // combos.
    IManage* manage = Manage();
    if (manage)
        manage->RestoreFormState(this);
    Lookup(cbAccount, {QStringLiteral("AccountNumber"), QStringLiteral("Description")}, QStringLiteral("AccountNumber"),
           QStringLiteral("Status=1"));
    Tree(cbAccount, QStringLiteral("SubAccounts"), QStringLiteral("ParentAccount"));
    cbAccount->EZCollectionSettings().SetColorProperty(QStringLiteral("AccountType"));
    // The colour table is shared through uConsts, so it is filled only when still empty and later
    // dialogs reuse it. The person colours below work the same way.
    if (uConsts::AccountTypeColors.empty())
        InitAccountTypeColors();
    cbAccount->SetUseCustomColors(true);
    for (const TAccColor& c : uConsts::AccountTypeColors)
        cbAccount->ColorMap().append({QString(c.Code), c.Color});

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
        // release() gives up ownership here; the combo takes the collection over, having been told
        // through SetDestroyCollection to destroy it.
        cbAccount->SetCollection(manage->GetCollection(QStringLiteral("collections.ChartOfAccounts")).release());
        cbPerson->SetCollection(manage->GetCollection(QStringLiteral("CDEPerson")).release());
        // The operation types are created and loaded directly from the data provider, so without
        // one the source combo gets no collection.
        if (manage->DataProvider()) {
            auto types = TEzAggregableObjectCollection::Create(manage->DataProvider(), QStringLiteral("CAEOperationType"));
            types->Load();
            cbOperType->SetCollection(types.release());
        }
    }
}

// Saves the state that the constructor of the next dialog restores, whichever way this one was
// closed.
TfrmSimpleFilter::~TfrmSimpleFilter()
{
    if (Manage())
        Manage()->SaveFormState(this);
}

// Shows the criteria in v. Outside the general view the account is not for the user to choose, so
// its combo and caption are disabled and v.AccountID is not shown.
void TfrmSimpleFilter::Fill(const TLedgerValues& v, bool generalView)
{
    if (generalView) {
        SetComboValue(cbAccount, v.AccountID);
    } else {
        cbAccount->setEnabled(false);
        lblAccount->setEnabled(false);
    }
    edtCheckNo->setText(v.CheckNumber.ToString());
    edtRef->setText(v.RefNumber.ToString());
    SetComboValue(cbPerson, v.PersonID);
    edtEntryNo->setText(v.EntryNo.ToString());
    // Set explicitly because textChanged does not fire when the text stays the same. It must
    // follow setText, whose handler unchecks the box when the number becomes empty.
    cbxShowGroupedEntries->setEnabled(!v.EntryNo.IsEmptyOrNull());
    cbxShowGroupedEntries->setChecked(!v.ShowGrouped.IsEmptyOrNull());
    // A missing amount leaves the edit alone, so it keeps the NoAmount given by the constructor
    // instead of turning into a zero criterion.
    if (!v.Debit.IsEmptyOrNull())
        edtDebit->SetValue(v.Debit.ToCurrency());
    if (!v.Credit.IsEmptyOrNull())
        edtCredit->SetValue(v.Credit.ToCurrency());
    SetComboValue(cbOperType, v.OperationType);
    cbxShowVoid->setChecked(!v.ShowVoid.IsEmptyOrNull() && v.ShowVoid.ToInt() == 1);
}

// Writes the criteria into v. A blank field leaves its member of v as it was, so what v holds
// beforehand matters; only ShowGrouped and ShowVoid are written every time, as 1 or Null.
void TfrmSimpleFilter::Read(TLedgerValues& v, bool generalView) const
{
    if (generalView) {
        const Variant account = GetComboValue(cbAccount);
        if (!account.IsEmptyOrNull())
            v.AccountID = account;
    }
    if (!edtCheckNo->text().isEmpty())
        v.CheckNumber = edtCheckNo->text();
    if (!edtRef->text().isEmpty())
        v.RefNumber = edtRef->text();
    if (!edtEntryNo->text().isEmpty())
        v.EntryNo = edtEntryNo->text();
    const Variant person = GetComboValue(cbPerson);
    if (!person.IsEmptyOrNull()) {
        v.PersonID = person;
        // The person's type comes from the class of the selected object, not from its ID. Without
        // an object or a class name, v.PersonType keeps its earlier value.
        if (TEzAggregableObject* chosen = cbPerson->GetSelectedObject())
            if (const Variant* className = chosen->PeekFieldValue(QStringLiteral("$ClassName")))
                v.PersonType = PersonTypeOfClass(className->ToString());
    }
    v.ShowGrouped = cbxShowGroupedEntries->isChecked() ? Variant(1) : Variant::Null();
    if (edtDebit->Value() != NoAmount)
        v.Debit = edtDebit->Value();
    if (edtCredit->Value() != NoAmount)
        v.Credit = edtCredit->Value();
    const Variant type = GetComboValue(cbOperType);
    if (!type.IsEmptyOrNull())
        v.OperationType = type;
    v.ShowVoid = cbxShowVoid->isChecked() ? Variant(1) : Variant::Null();
}

// Blanks the criteria in place and leaves the dialog open. Index 0 is taken to be the blank entry
// that Lookup adds, and the amounts go back to NoAmount, not to zero.
void TfrmSimpleFilter::RemoveFilterClick()
{
    cbAccount->setCurrentIndex(0);
    edtCheckNo->clear();
    edtRef->clear();
    cbPerson->setCurrentIndex(0);
    edtEntryNo->clear();
    cbOperType->setCurrentIndex(0);
    edtDebit->SetValue(NoAmount);
    edtCredit->SetValue(NoAmount);
    cbxShowGroupedEntries->setChecked(false);
}

// Warns and puts the focus back into the edit when the number is rejected; the result tells done
// whether it may close the dialog.
bool TfrmSimpleFilter::CheckEntryNumber()
{
    if (EntryNumberValid(edtEntryNo->text()))
        return true;
    lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("Entry number should be integer."), mtWarning, mbOK, std::nullopt, this);
    edtEntryNo->setFocus();
    return false;
}

// QDialog's accept and reject both end here, so one check covers Set Filter, Cancel, Escape and
// the title bar's close button. Returning early keeps the dialog open.
void TfrmSimpleFilter::done(int result)
{
    if (!CheckEntryNumber())
        return;
    QDialog::done(result);
}

bool TfrmSimpleFilter::eventFilter(QObject* watched, QEvent* event)
{
    // A focus leaving for one of the closing buttons is checked when the dialog closes.
    if (watched == edtEntryNo && event->type() == QEvent::FocusOut && isVisible()) {
        // Qt has already moved the focus when FocusOut arrives, so this is the widget gaining it,
        // or null when the focus leaves the application.
        QWidget* next = QApplication::focusWidget();
        if (next != btnSetFilter && next != btnCancel && next != btnRemoveFilter)
            CheckEntryNumber();
    }
    // The event is passed on in every case, so the edit still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}
