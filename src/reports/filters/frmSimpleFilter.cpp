#include "reports/filters/frmSimpleFilter.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/app/MessageBox.h"
#include "reports/filters/CheckRegisterRules.h"
#include "reports/filters/FilterCombos.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const lw::Currency TfrmSimpleFilter::NoAmount = lw::Currency::FromString(QStringLiteral("0.001"));

TfrmSimpleFilter::TfrmSimpleFilter(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSimpleFilter"));
    setWindowTitle(QStringLiteral("Simple Filter"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* group = new QGroupBox(QStringLiteral(" Show those entries where "), this);
    auto* form = new QFormLayout(group);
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

    const TFilterButtons filterButtons = MakeFilterButtons(this, QStringLiteral("Cancel"));
    btnSetFilter = filterButtons.SetFilter;
    btnRemoveFilter = filterButtons.RemoveFilter;
    btnCancel = filterButtons.Cancel;
    auto* buttons = filterButtons.Row;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(btnSetFilter, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnRemoveFilter, &QPushButton::clicked, this, &TfrmSimpleFilter::RemoveFilterClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtEntryNo, &QLineEdit::textChanged, this, [this](const QString& text) {
        const bool entry = !text.isEmpty();
        cbxShowGroupedEntries->setEnabled(entry);
        if (!entry)
            cbxShowGroupedEntries->setChecked(false);
    });
    edtEntryNo->installEventFilter(this);

    edtDebit->SetValue(NoAmount);
    edtCredit->SetValue(NoAmount);

    IManage* manage = Manage();
    if (manage)
        manage->RestoreFormState(this);
    SetupFilterAccountCombo(cbAccount, true);
    SetupFilterPersonCombo(cbPerson, true);
    SetupFilterSourceCombo(cbOperType, true);
    LoadFilterCombos(manage, cbAccount, nullptr, cbPerson, cbOperType);
}

TfrmSimpleFilter::~TfrmSimpleFilter()
{
    if (Manage())
        Manage()->SaveFormState(this);
}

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
    cbxShowGroupedEntries->setChecked(!v.ShowGrouped.IsEmptyOrNull());
    if (!v.Debit.IsEmptyOrNull())
        edtDebit->SetValue(v.Debit.ToCurrency());
    if (!v.Credit.IsEmptyOrNull())
        edtCredit->SetValue(v.Credit.ToCurrency());
    SetComboValue(cbOperType, v.OperationType);
    cbxShowVoid->setChecked(!v.ShowVoid.IsEmptyOrNull() && v.ShowVoid.ToInt() == 1);
}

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

bool TfrmSimpleFilter::CheckEntryNumber()
{
    if (EntryNumberValid(edtEntryNo->text()))
        return true;
    lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("Entry number should be integer."), mtWarning, mbOK, std::nullopt, this);
    edtEntryNo->setFocus();
    return false;
}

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
        QWidget* next = QApplication::focusWidget();
        if (next != btnSetFilter && next != btnCancel && next != btnRemoveFilter)
            CheckEntryNumber();
    }
    return QDialog::eventFilter(watched, event);
}
