/*
 * Edits a TLedgerValues through plain controls: Fill puts the values in, Read takes them out after
 * the dialog is accepted, and an empty control adds no condition. The entry number governs the
 * grouped-entries box, which can be used only while a number is present. That number is also
 * checked, once when the focus leaves its edit and again in done, which refuses to close while it
 * is not valid.
 */
#include "reports/filters/frmSimpleFilter.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/app/MessageBox.h"
#include "reports/filters/FilterCombos.h"
#include "reports/filters/FilterForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

// A marker compared for equality in Read, and used by TfrmCustomFilter as well. It is a static
// object, so static initialisers in other source files must not count on it being set.
const lw::Currency TfrmSimpleFilter::NoAmount = NoAmountCondition();

TfrmSimpleFilter::TfrmSimpleFilter(QWidget* owner) : QDialog(owner)
{
    TFilterForm form(this, "frmSimpleFilter", QStringLiteral("Simple Filter"), QStringLiteral(" Show those entries where "));
    cbAccount = form.Field<TEZComboBoxEx>("cbAccount", QStringLiteral("&Account Number:"));
    cbAccount->setMinimumWidth(280);
    lblAccount = form.LabelOf(cbAccount);
    edtCheckNo = form.Field<QLineEdit>("edtCheckNo", QStringLiteral("and &Check Number is:"));
    edtRef = form.Field<QLineEdit>("edtRef", QStringLiteral("and &Reference is:"));
    cbPerson = form.Field<TEZComboBoxEx>("cbPerson", QStringLiteral("and &Name is:"));
    edtEntryNo = form.Field<QLineEdit>("edtEntryNo", QStringLiteral("and &Entry No. is:"));
    form.AmountFields(QStringLiteral("and &Debit Amount is:"), QStringLiteral("and &Credit Amount is:"), edtDebit, edtCredit);
    cbOperType = form.Field<TEZComboBoxEx>("cbOperType", QStringLiteral("and &Source is:"));
    cbxShowVoid = form.Check("cbxShowVoid", QStringLiteral("Show &Voided Operations Only"));
    cbxShowGroupedEntries = form.Check("cbxShowGroupedEntries", QStringLiteral("Show &Grouped Entries"));
    // There is no entry number yet, so the box starts disabled; the textChanged handler below
    // enables it.
    cbxShowGroupedEntries->setEnabled(false);
    form.Finish(btnSetFilter, btnRemoveFilter, btnCancel);

    connect(btnSetFilter, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnRemoveFilter, &QPushButton::clicked, this, &TfrmSimpleFilter::RemoveFilterClick);
    // textChanged also comes from setText and clear, so Fill and RemoveFilterClick pass through
    // here as well as typing.
    connect(edtEntryNo, &QLineEdit::textChanged, this, [this](const QString& text) {
        const bool entry = !text.isEmpty();
        cbxShowGroupedEntries->setEnabled(entry);
        if (!entry)
            cbxShowGroupedEntries->setChecked(false);
    });
    edtEntryNo->installEventFilter(this);

    PrepareFilterLookups(this, cbAccount, cbPerson, cbOperType);
}

TfrmSimpleFilter::~TfrmSimpleFilter()
{
    if (Manage())
        Manage()->SaveFormState(this);
}

// In the account view the account combo and its label are disabled and the combo's value is left
// alone. An absent debit or credit leaves its edit as it stands.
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
    cbxShowGroupedEntries->setEnabled(!v.EntryNo.IsEmptyOrNull());
    // Set after the entry number, whose change handler can untick this box. Any value present
    // ticks it, as Read writes 1 or null; ShowVoid must be exactly 1.
    cbxShowGroupedEntries->setChecked(!v.ShowGrouped.IsEmptyOrNull());
    if (!v.Debit.IsEmptyOrNull())
        edtDebit->SetValue(v.Debit.ToCurrency());
    if (!v.Credit.IsEmptyOrNull())
        edtCredit->SetValue(v.Credit.ToCurrency());
    SetComboValue(cbOperType, v.OperationType);
    cbxShowVoid->setChecked(!v.ShowVoid.IsEmptyOrNull() && v.ShowVoid.ToInt() == 1);
}

// Text, combo and amount values are written only when present, so an old condition would survive
// in values that were not reset first. The two check boxes are written either way, as 1 or null.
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
        // The person's type goes with the person, but only when the combo can tell it; otherwise
        // PersonType stays as the caller left it.
        if (const std::optional<Variant> type = ChosenPersonType(cbPerson))
            v.PersonType = *type;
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
    // Clearing a filled entry number already unticks this box through the handler, but an edit
    // that was empty sends no signal.
    cbxShowGroupedEntries->setChecked(false);
}

// Shared by done and the focus check. On a bad number it warns and brings the focus back, so the
// user lands on the text to correct.
bool TfrmSimpleFilter::CheckEntryNumber()
{
    if (EntryNumberValid(edtEntryNo->text()))
        return true;
    lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("Entry number should be integer."), mtWarning, mbOK, std::nullopt, this);
    edtEntryNo->setFocus();
    return false;
}

// Accepting and rejecting both come through here; returning before the base call keeps the dialog
// open.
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
        // By now this is the widget gaining the focus. Skipping the three buttons avoids a warning
        // before their click is handled, and lets Remove Filter clear a bad number. A null, as
        // when the focus leaves the application, is not one of them, so the check runs.
        QWidget* next = QApplication::focusWidget();
        if (next != btnSetFilter && next != btnCancel && next != btnRemoveFilter)
            CheckEntryNumber();
    }
    return QDialog::eventFilter(watched, event);
}
