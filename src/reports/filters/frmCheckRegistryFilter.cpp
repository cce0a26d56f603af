#include "reports/filters/frmCheckRegistryFilter.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"
#include "reports/filters/CheckRegisterRules.h"
#include "reports/filters/FilterCombos.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const lw::Currency TfrmCheckRegistryFilter::NoAmount = lw::Currency::FromString(QStringLiteral("0.001"));

TfrmCheckRegistryFilter::TfrmCheckRegistryFilter(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCheckRegistryFilter"));
    setWindowTitle(QStringLiteral("Set Filter"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* group = new QGroupBox(QStringLiteral("Show those Enteries Where:"), this);
    auto* form = new QFormLayout(group);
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

    const TFilterButtons filterButtons = MakeFilterButtons(this, QStringLiteral("Cancel"));
    btnSetFilter = filterButtons.SetFilter;
    btnRemoveFilter = filterButtons.RemoveFilter;
    btnCancel = filterButtons.Cancel;
    auto* buttons = filterButtons.Row;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(btnSetFilter, &QPushButton::clicked, this, &TfrmCheckRegistryFilter::SetFilterClick);
    connect(btnRemoveFilter, &QPushButton::clicked, this, &TfrmCheckRegistryFilter::RemoveFilterClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    dtpDateFrom->installEventFilter(this);
    dtpDateTo->installEventFilter(this);

    edtDebit->SetValue(NoAmount);
    edtCredit->SetValue(NoAmount);

    IManage* manage = Manage();
    if (manage)
        manage->RestoreFormState(this);
    SetupFilterAccountCombo(cbAccount, true);
    SetupFilterPersonCombo(cbPerson, true);
    SetupFilterSourceCombo(cbOperType, true);
    LoadFilterCombos(manage, cbAccount, nullptr, cbPerson, cbOperType);
    dtpDateFrom->setFocus();
}

TfrmCheckRegistryFilter::~TfrmCheckRegistryFilter()
{
    if (Manage())
        Manage()->SaveFormState(this);
}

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
    chkShowNonChecks->setChecked(true);
}

void TfrmCheckRegistryFilter::HoldInYear(lw::ui::DateEdit* edit, bool isFrom)
{
    IManage* manage = Manage();
    if (!manage)
        return;
    if (const auto replacement = ReplaceOutOfYear(edit->Value(), isFrom, manage->FiscalYearStart(), manage->FiscalYearEnd())) {
        edit->SetValue(replacement->Date);
        lw::ui::MessageBox::Show(QStringLiteral("Incorrect Date"), replacement->Text, mtWarning, mbOK, std::nullopt, this);
    }
}

void TfrmCheckRegistryFilter::SetFilterClick()
{
    HoldInYear(dtpDateFrom, true);
    HoldInYear(dtpDateTo, false);
    accept();
}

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
        HoldInYear(edit, edit == dtpDateFrom);
    }
    return true;
}

bool TfrmCheckRegistryFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Tested before the edit itself fixes the text up on losing the focus.
    if (event->type() == QEvent::FocusOut && (watched == dtpDateFrom || watched == dtpDateTo))
        DateExit(static_cast<lw::ui::DateEdit*>(watched), static_cast<lw::ui::DateEdit*>(watched)->text());
    return QDialog::eventFilter(watched, event);
}
