/*
 * Collects the conditions for the check register and holds both dates within the fiscal year. A
 * date is tested when its edit loses the focus, through eventFilter and DateExit, and again in
 * SetFilterClick before the dialog accepts. HoldInYear does the year test for both paths. The
 * dialog's state is restored on opening and saved on destruction.
 */
#include "reports/filters/frmCheckRegistryFilter.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"
#include "reports/filters/CheckRegisterRules.h"
#include "reports/filters/FilterForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

// AmountFields starts both amounts at no condition, and RemoveFilterClick uses this value to
// return them there.
const lw::Currency TfrmCheckRegistryFilter::NoAmount = NoAmountCondition();

TfrmCheckRegistryFilter::TfrmCheckRegistryFilter(QWidget* owner) : QDialog(owner)
{
    TFilterForm form(this, "frmCheckRegistryFilter", QStringLiteral("Set Filter"), QStringLiteral("Show those Enteries Where:"));
    dtpDateFrom = form.Field<lw::ui::DateEdit>("dtpDateFrom", QStringLiteral("Entry Date &from:"));
    dtpDateTo = form.Field<lw::ui::DateEdit>("dtpDateTo", QStringLiteral("Entry Date &to:"));
    cbAccount = form.Field<TEZComboBoxEx>("cbAccount", QStringLiteral("&Effective Account:"));
    cbAccount->setMinimumWidth(260);
    edtCheckNo = form.Field<QLineEdit>("edtCheckNo", QStringLiteral("&Check Number:"));
    cbPerson = form.Field<TEZComboBoxEx>("cbPerson", QStringLiteral("&Name:"));
    form.AmountFields(QStringLiteral("&Deposits:"), QStringLiteral("&Payments:"), edtDebit, edtCredit);
    cbOperType = form.Field<TEZComboBoxEx>("cbOperType", QStringLiteral("&Source:"));
    chkShowNonChecks = form.Check("chkShowNonChecks", QStringLiteral("&Also Show Non-check Operations"));
    form.Finish(btnSetFilter, btnRemoveFilter, btnCancel);

    connect(btnSetFilter, &QPushButton::clicked, this, &TfrmCheckRegistryFilter::SetFilterClick);
    connect(btnRemoveFilter, &QPushButton::clicked, this, &TfrmCheckRegistryFilter::RemoveFilterClick);
    dtpDateFrom->installEventFilter(this);
    dtpDateTo->installEventFilter(this);

    // Runs after the controls are made, because it restores their stored state and fills the three
    // combos.
    PrepareFilterLookups(this, cbAccount, cbPerson, cbOperType);
    dtpDateFrom->setFocus();
}

TfrmCheckRegistryFilter::~TfrmCheckRegistryFilter()
{
    // The child controls still exist in this destructor body, so their state can be saved. This
    // happens after Cancel as well.
    if (Manage())
        Manage()->SaveFormState(this);
}

void TfrmCheckRegistryFilter::RemoveFilterClick()
{
    dtpDateFrom->SetValue(0);
    dtpDateTo->SetValue(0);
    // Index 0 is the blank first item, which stands for no condition.
    cbAccount->setCurrentIndex(0);
    edtCheckNo->clear();
    cbPerson->setCurrentIndex(0);
    cbOperType->setCurrentIndex(0);
    edtDebit->SetValue(NoAmount);
    edtCredit->SetValue(NoAmount);
    // Removing the filter ticks this box rather than clearing it. The dialog stays open, and
    // nothing is accepted until Set Filter is clicked.
    chkShowNonChecks->setChecked(true);
}

void TfrmCheckRegistryFilter::HoldInYear(lw::ui::DateEdit* edit, bool isFrom)
{
    IManage* manage = Manage();
    // The fiscal year comes from the manager, so without one the date is left as it is.
    if (!manage)
        return;
    if (const auto replacement = ReplaceOutOfYear(edit->Value(), isFrom, manage->FiscalYearStart(), manage->FiscalYearEnd())) {
        // The edit gets the replacement before the warning appears, so the new date is already in
        // place behind the message.
        edit->SetValue(replacement->Date);
        lw::ui::MessageBox::Show(QStringLiteral("Incorrect Date"), replacement->Text, mtWarning, mbOK, std::nullopt, this);
    }
}

void TfrmCheckRegistryFilter::SetFilterClick()
{
    // Enter can press the default button while a date edit keeps the focus, so the focus test may
    // not have run yet. A replaced date does not stop the accept.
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
    // An empty text is accepted as it is, without setting a value or testing the year.
    if (!read->Empty) {
        edit->SetValue(read->Date);
        // Which edit was left decides whether the date is treated as the start or the end of the
        // range.
        HoldInYear(edit, edit == dtpDateFrom);
    }
    return true;
}

bool TfrmCheckRegistryFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Tested before the edit itself fixes the text up on losing the focus; a text that is
    // no date the edit refuses itself (one warning, not two).
    if (event->type() == QEvent::FocusOut && (watched == dtpDateFrom || watched == dtpDateTo)) {
        auto* edit = static_cast<lw::ui::DateEdit*>(watched);
        if (ReadDateText(edit->text()))
            DateExit(edit, edit->text());
    }
    // The event is passed on, so the edit still does its own work on losing the focus.
    return QDialog::eventFilter(watched, event);
}
