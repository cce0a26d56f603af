/*
 * Edits a bill in a dialog whose controls and in-memory expense table hold the data until OK. The
 * constructor builds the controls, fills the combos and, for a non-zero id, loads the bill and
 * shows it with most inputs locked. While a new bill is typed, hooks on FLines tidy a line before
 * it is posted, drop it if empty and refresh the amount due. On OK, done() posts the pending cell,
 * sums the lines, checks Values() and runs Store() inside a transaction. FLines has a single
 * cursor, so a method that walks it moves the current line for the others too.
 */
#include "transactions/payments/frmBillEdit.h"

#include "transactions/common/DialogButtons.h"
#include "transactions/common/WindowHelpers.h"
#include "transactions/common/TransactionCombos.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "engine/operations/AEAccount.h"
#include "engine/operations/AEBill.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEPerson.h"
#include "engine/operations/AEScheduledTask.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/ScopedTransaction.h"
#include "objmodel/core/uConsts.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <cmath>

using lw::db::FieldType;

namespace {

constexpr char WindowName[] = "Bill";

// The position in this array is the shared key: entry i belongs to rgPeriod[i] and to page i of
// the stack, so 'M' is button 2 and page 2. Reordering one of the three means reordering all.
// There is no terminating zero, so a conversion to text must pass the length 4.
const char PeriodCodes[] = {'D', 'W', 'M', 'Y'};

// Builds a list of day names with check boxes, all clear. The row position carries the meaning:
// row i stands for day number i + 1, which is how ShowBill() ticks the rows again.
QListWidget* DayList(QWidget* parent, const char* name, const QStringList& days)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (const QString& day : days) {
        auto* item = new QListWidgetItem(day, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

// Gives one flag per row in list order, so index 0 is Monday in the week list and the 1st in the
// month list.
std::vector<bool> Checked(const QListWidget* list)
{
    std::vector<bool> checked;
    for (int i = 0; i < list->count(); ++i)
        checked.push_back(list->item(i)->checkState() == Qt::Checked);
    return checked;
}

}  // namespace

std::unique_ptr<TfrmBillEdit> TfrmBillEdit::CreateByID(QWidget* owner, int billId)
{
    return std::make_unique<TfrmBillEdit>(owner, billId);
}

// The order matters: controls first, then defaults, then the combo collections, and the stored
// bill last, because ShowBill() selects values in combos that must already be filled.
TfrmBillEdit::TfrmBillEdit(QWidget* owner, int billId) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmBillEdit"));
    setWindowTitle(QStringLiteral("Task"));
    BuildControls();
    if (Manage())
        Manage()->RestoreFormState(this);
    // The date serial keeps the time of day in its fraction; floor leaves the plain date.
    const lw::TDateTime today = std::floor(lw::Today());
    edtDate->SetValue(today);
    edtStartDate->SetValue(today);
    // The schedule runs for one month by default. addMonths stays inside the target month, so 31
    // January gives the last day of February.
    edtEndDate->SetValue(lw::DateToSerial(lw::SerialToDate(today).addMonths(1)));
    cbxWriteCheck->setChecked(true);
    // Called directly because toggled fires only on a change: a box that already has its state
    // would leave the group and the window height unset.
    ScheduleChanged();

    TAEDataProvider* gateway = RequiredGateway(WindowName);
    Variant result;
    // The accounts are those of the current employee's branch; without an employee the gateway's
    // own branch is used.
    const Variant company = Manage()->CurrentEmployee() ? Manage()->CurrentEmployee()->GetPropertyByName(QStringLiteral("BranchID"))->GetValue()
                                                        : Variant(gateway->BranchID());
    // The record set stays open as a member, since LineBeforePost() searches it again whenever a
    // line is posted.
    gateway->OpenProc(FAccounts, QStringLiteral("ae_chart_of_accounts_getall"), QStringLiteral("company_id"), {company}, result);
    QVector<QPair<Variant, QString>> accounts;
    for (FAccounts->First(); !FAccounts->Eof(); FAccounts->Next())
        accounts.append({FAccounts->FieldByName(QStringLiteral("ACCOUNT_ID")).Value(),
                         FAccounts->FieldByName(QStringLiteral("ACCOUNT")).AsString() + QStringLiteral(" - ") +
                             FAccounts->FieldByName(QStringLiteral("DESCRIPTION")).AsString()});
    // The column stores the ACCOUNT_ID while the user picks from texts of the form "number -
    // description".
    lw::ui::DataGridColumn account;
    account.FieldName = QStringLiteral("ACCOUNT_ID");
    account.Title = QStringLiteral("Account");
    account.Width = 26 * 8;
    account.ColumnKind = lw::ui::DataGridColumn::Kind::Lookup;
    account.LookupItems = accounts;
    lw::ui::DataGridColumn value;
    value.FieldName = QStringLiteral("VALUE");
    value.Title = QStringLiteral("Amount");
    value.Width = 21 * 6;
    lw::ui::DataGridColumn description;
    description.FieldName = QStringLiteral("DESCRIPTION");
    description.Title = QStringLiteral("Description");
    description.Width = 29 * 8;
    grdTrans->SetColumns({account, value, description});

    SetupAccountCombo(cbAPAccount, QStringLiteral("Status=1 and AccountType='P'"));
    SetupAccountCombo(cbBankAccount, QStringLiteral("Status=1 and AccountType='B'"));
    // Persons carry "Active" where the other lists carry "Status".
    SetComboView(cbPayTo, {QStringLiteral("Number"), QStringLiteral("Name")}, QStringLiteral("Name"),
                 QStringLiteral("Active<>0 and ($ClassName='CDEVendor' or $ClassName='CDEPayee')"));
    cbPayTo->SetDisplayMethod(TEZCustomComboBoxEx::dmBorderedColumns);
    cbPayTo->SetCollection(Manage()->GetCollection(QStringLiteral("collections.CDEPerson")).release());
    SetComboView(cbTerms, {QStringLiteral("Name")}, QStringLiteral("Name"), QStringLiteral("Status=1"));
    // The blank entry lets the user go back to no terms; Store() writes an empty value as a null
    // term.
    cbTerms->SetExtraItems({QString()});
    cbTerms->SetCollection(Manage()->GetCollection(QStringLiteral("collections.CDETerms")).release());

    // An exception from Load() leaves the constructor, so the caller gets no half-filled dialog.
    if (billId != 0) {
        FBill = std::make_unique<TAEBill>(gateway);
        FBill->SetObjectID(QString::number(billId));
        FBill->Load();
        ShowBill();
    }
    // Last, so that filling the combo does not run it.
    connect(cbPayTo, &TEZCustomComboBoxEx::Changed, this, [this] { PersonChanged(); });
}

TfrmBillEdit::~TfrmBillEdit()
{
    if (Manage())
        Manage()->SaveFormState(this);
    // The grid is a child widget, destroyed by the QDialog base after this class's members. FLines
    // and FAccounts are gone by then, so the grid must let go of its data here.
    grdTrans->SetTable(nullptr);
    grdTrans->SetDataSet(nullptr);
}

// Creates the widgets, the expense table and the signal connections. It reads no data, and it has
// to run before anything else in the constructor touches a control.
void TfrmBillEdit::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* info = new QGroupBox(QStringLiteral("&Bill Information:"), this);
    auto* form = new QFormLayout(info);
    edtBillNumber = new QLineEdit(info);
    edtBillNumber->setObjectName(QStringLiteral("edtBillNumber"));
    edtDate = new lw::ui::DateEdit(info);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    cbPayTo = new TEZComboBoxEx(info);
    cbPayTo->setObjectName(QStringLiteral("cbPayTo"));
    cbPayTo->setMinimumWidth(300);
    cbAPAccount = new TEZComboBoxEx(info);
    cbAPAccount->setObjectName(QStringLiteral("cbAPAccount"));
    cbTerms = new TEZComboBoxEx(info);
    cbTerms->setObjectName(QStringLiteral("cbTerms"));
    edtRefNo = new QLineEdit(info);
    edtRefNo->setObjectName(QStringLiteral("edtRefNo"));
    edtAmount = new lw::ui::CurrencyEdit(info);
    edtAmount->setObjectName(QStringLiteral("edtAmount"));
    // The amount is the sum of the expense lines, written by SumLines(), so it takes no typing.
    edtAmount->setEnabled(false);
    edtMemo = new QPlainTextEdit(info);
    edtMemo->setObjectName(QStringLiteral("edtMemo"));
    edtMemo->setMaximumHeight(60);
    cbxScheduleBill = new QCheckBox(QStringLiteral("&Scheduled Bill"), info);
    cbxScheduleBill->setObjectName(QStringLiteral("cbxScheduleBill"));
    form->addRow(QStringLiteral("Bill &Number:"), edtBillNumber);
    form->addRow(QStringLiteral("&Date:"), edtDate);
    form->addRow(QStringLiteral("&Pay Bill To:"), cbPayTo);
    form->addRow(QStringLiteral("Payer Account:"), cbAPAccount);
    // The form layout makes the label itself; it is kept so that label and combo can be shown and
    // hidden together.
    lblAPAccount = form->labelForField(cbAPAccount);
    form->addRow(QStringLiteral("&Terms:"), cbTerms);
    form->addRow(QStringLiteral("&Reference No.:"), edtRefNo);
    form->addRow(QStringLiteral("&Amount Due:"), edtAmount);
    form->addRow(QStringLiteral("&Memo:"), edtMemo);
    form->addRow(QString(), cbxScheduleBill);
    layout->addWidget(info);
    // Hidden until a payee is chosen: a vendor brings its own account, a payee needs one picked
    // here.
    lblAPAccount->hide();
    cbAPAccount->hide();

    grpSchedule = new QGroupBox(QStringLiteral("&Schedule Information:"), this);
    grpSchedule->setObjectName(QStringLiteral("grpSchedule"));
    auto* schedule = new QVBoxLayout(grpSchedule);
    auto* dates = new QFormLayout;
    edtStartDate = new lw::ui::DateEdit(grpSchedule);
    edtStartDate->setObjectName(QStringLiteral("edtStartDate"));
    edtEndDate = new lw::ui::DateEdit(grpSchedule);
    edtEndDate->setObjectName(QStringLiteral("edtEndDate"));
    dates->addRow(QStringLiteral("&Start Date:"), edtStartDate);
    dates->addRow(QStringLiteral("&End Date:"), edtEndDate);
    schedule->addLayout(dates);
    auto* period = new QHBoxLayout;
    auto* kinds = new QGroupBox(QStringLiteral(" Period Type: "), grpSchedule);
    auto* kindsLayout = new QVBoxLayout(kinds);
    const char* const captions[] = {"Every Selected &Days", "Every Selected Days of &Week", "Every Selected Days of &Month", "Every &Year"};
    pages = new QStackedWidget(grpSchedule);
    for (int i = 0; i < 4; ++i) {
        rgPeriod[i] = new QRadioButton(QString::fromLatin1(captions[i]), kinds);
        rgPeriod[i]->setObjectName(QStringLiteral("rgPeriod%1").arg(i));
        kindsLayout->addWidget(rgPeriod[i]);
        // Changing the choice fires toggled twice, once for the button going off and once for the
        // one going on. Only the second may switch the page.
        connect(rgPeriod[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                pages->setCurrentIndex(i);
        });
    }
    // The range starts at 1, so a repeat count read from these boxes cannot be zero or negative.
    const auto spin = [&](QWidget* parent, const char* name, int most) {
        auto* box = new QSpinBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(1, most);
        box->setValue(1);
        return box;
    };
    auto* daysPage = new QWidget(pages);
    auto* daysForm = new QFormLayout(daysPage);
    upNDays = spin(daysPage, "upNDays", 365);
    daysForm->addRow(QStringLiteral("Number of &Days:"), upNDays);
    auto* weekPage = new QWidget(pages);
    auto* weekLayout = new QVBoxLayout(weekPage);
    weekLayout->addWidget(new QLabel(QStringLiteral("Select Day(s) of &Week:"), weekPage));
    lstWeekDays = DayList(weekPage, "lstWeekDays", {QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                                                     QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday"),
                                                     QStringLiteral("Sunday")});
    weekLayout->addWidget(lstWeekDays);
    upNWeek = spin(weekPage, "upNWeek", 52);
    auto* weekEvery = new QFormLayout;
    weekEvery->addRow(QStringLiteral("&Every"), upNWeek);
    weekLayout->addLayout(weekEvery);
    auto* monthPage = new QWidget(pages);
    auto* monthLayout = new QVBoxLayout(monthPage);
    monthLayout->addWidget(new QLabel(QStringLiteral("Select Day(s) of &Month:"), monthPage));
    QStringList days;
    for (int day = 1; day <= 31; ++day)
        days << QString::number(day);
    lstMonthDays = DayList(monthPage, "lstMonthDays", days);
    monthLayout->addWidget(lstMonthDays);
    upNMonth = spin(monthPage, "upNMonth", 12);
    auto* monthEvery = new QFormLayout;
    monthEvery->addRow(QStringLiteral("&Every"), upNMonth);
    monthLayout->addLayout(monthEvery);
    // The pages go in by the order of PeriodCodes. The yearly period has nothing to set, yet it
    // needs its empty page so that index 3 exists.
    for (QWidget* page : {daysPage, weekPage, monthPage, new QWidget(pages)})
        pages->addWidget(page);
    // Done after the pages are added, so that the toggled handler finds page 0 to switch to.
    rgPeriod[0]->setChecked(true);
    period->addWidget(kinds);
    period->addWidget(pages, 1);
    schedule->addLayout(period);
    auto* bank = new QHBoxLayout;
    cbxWriteCheck = new QCheckBox(QStringLiteral("&Write Check"), grpSchedule);
    cbxWriteCheck->setObjectName(QStringLiteral("cbxWriteCheck"));
    cbBankAccount = new TEZComboBoxEx(grpSchedule);
    cbBankAccount->setObjectName(QStringLiteral("cbBankAccount"));
    bank->addWidget(cbxWriteCheck);
    bank->addWidget(new QLabel(QStringLiteral("Bank Account:"), grpSchedule));
    bank->addWidget(cbBankAccount, 1);
    schedule->addLayout(bank);
    layout->addWidget(grpSchedule);

    auto* tabs = new QTabWidget(this);
    grdTrans = new lw::ui::DataGrid(tabs);
    grdTrans->setObjectName(QStringLiteral("grdTrans"));
    tabs->addTab(grdTrans, QStringLiteral("&Expenses"));
    layout->addWidget(tabs, 1);
    // ShowBill() appends rows by position, so a change in the order of these fields must be
    // repeated there.
    FLines = std::make_unique<lw::db::MemTable>(QVector<lw::db::FieldDef>{{QStringLiteral("ACCOUNT_ID"), FieldType::Integer},
                                                                         {QStringLiteral("ACCOUNT"), FieldType::String, 255},
                                                                         {QStringLiteral("DESCRIPTION"), FieldType::String, 255},
                                                                         {QStringLiteral("VALUE"), FieldType::Currency},
                                                                         {QStringLiteral("ACC_TYPE"), FieldType::String, 1}});
    // The two hooks work as a pair: the first turns a useless amount into null, and the second
    // relies on that null to recognise an empty line.
    FLines->SetBeforePost([this](lw::db::MemTable& table) { LineBeforePost(table); });
    FLines->SetAfterPost([this](lw::db::MemTable&) { LineAfterPost(); });
    grdTrans->SetTable(FLines.get());

    AddDialogButtons(this, layout);
    connect(cbxScheduleBill, &QCheckBox::toggled, this, [this] { ScheduleChanged(); });
    connect(cbxWriteCheck, &QCheckBox::toggled, this, [this] { ScheduleChanged(); });
}

// Fits the window to the two check boxes: 600 high with the schedule group, 370 without. A width
// above 100 is kept, and a smaller one becomes 640. The bank combo shows only while a check is to
// be written.
void TfrmBillEdit::ScheduleChanged()
{
    grpSchedule->setVisible(cbxScheduleBill->isChecked());
    cbBankAccount->setVisible(cbxWriteCheck->isChecked());
    resize(width() > 100 ? width() : 640, cbxScheduleBill->isChecked() ? 600 : 370);
}

// Decides by the class name of the selected person, since vendors and payees share one combo. With
// nothing selected the answer is false, so the bill is treated as a vendor's.
bool TfrmBillEdit::IsPayee() const
{
    TEzAggregableObject* person = cbPayTo->GetSelectedObject();
    return person && person->GetPropertyByName(QStringLiteral("$ClassName"))->GetValue().ToString() == QLatin1String("CDEPayee");
}

void TfrmBillEdit::PersonChanged()
{
    lblAPAccount->setVisible(IsPayee());
    cbAPAccount->setVisible(IsPayee());
}

// Copies the loaded bill into the controls and locks what Store() does not write back for a stored
// bill, such as person, terms, memo and expense lines.
void TfrmBillEdit::ShowBill()
{
    cbAPAccount->SetReadOnly(true);
    cbPayTo->SetReadOnly(true);
    cbTerms->SetReadOnly(true);
    edtBillNumber->setText(FBill->Number());
    if (FBill->Person())
        SetComboValue(cbPayTo, FBill->Person()->ObjectID());
    if (!FBill->TermID().IsEmptyOrNull())
        SetComboValue(cbTerms, FBill->TermID());
    // The bill's own person is asked here, by type code "O", rather than the combo through
    // IsPayee(). The handler for a change of person is not connected yet, so the account row is
    // shown or hidden by hand.
    const bool payee = FBill->Person() && FBill->Person()->TypeCode() == QLatin1String("O");
    if (payee)
        SetComboValue(cbAPAccount, FBill->PersonAccount()->ObjectID());
    lblAPAccount->setVisible(payee);
    cbAPAccount->setVisible(payee);
    edtDate->SetValue(FBill->EntryDate());
    edtRefNo->setText(FBill->ReferenceNo());
    edtMemo->setPlainText(FBill->Description());
    edtAmount->SetValue(FBill->Amount());
    // The grid is detached while the rows are loaded and gets the table back once it is complete.
    grdTrans->SetTable(nullptr);
    lw::db::RecordSetPtr items = FBill->OpenExpenseItems();
    // Loaded lines must stay as they were stored, so the hooks that rename, drop and sum lines are
    // taken off first. They stay off, because a stored bill's lines are not edited.
    FLines->SetBeforePost({});
    FLines->SetAfterPost({});
    for (items->First(); !items->Eof(); items->Next())
        FLines->AppendRow({items->FieldByName(QStringLiteral("ACCOUNT_ID")).Value(), items->FieldByName(QStringLiteral("ACCOUNT")).Value(),
                           items->FieldByName(QStringLiteral("DESCRIPTION")).Value(), items->FieldByName(QStringLiteral("VALUE")).Value(),
                           items->FieldByName(QStringLiteral("ACC_TYPE")).Value()});
    // A guard that answers false refuses new rows. Together with the edit triggers switched off
    // below, it makes the expense grid read-only.
    FLines->SetInsertGuard([](lw::db::MemTable&) { return false; });
    grdTrans->SetTable(FLines.get());
    grdTrans->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (TAEScheduledTask* task = FBill->ScheduledTask()) {
        cbxScheduleBill->setChecked(true);
        // A missing date is handed to the edit as 0.
        edtStartDate->SetValue(task->StartDate().IsEmptyOrNull() ? 0 : task->StartDate().ToDate());
        edtEndDate->SetValue(task->EndDate().IsEmptyOrNull() ? 0 : task->EndDate().ToDate());
        cbxWriteCheck->setChecked(task->WriteCheck());
        if (!task->BankAccount()->ObjectID().isEmpty())
            SetComboValue(cbBankAccount, task->BankAccount()->ObjectID());
        // Finds the button for the stored code: 'W' gives 1. An unknown code gives -1 and falls
        // back to button 0, every selected days.
        const int kind = QString::fromLatin1(PeriodCodes, 4).indexOf(task->PeriodType());
        rgPeriod[kind < 0 ? 0 : kind]->setChecked(true);
        // Ticks the rows whose number occurs in the stored text. Numbers have two digits and a
        // semicolon, so row 0 looks for "01;" and row 11 for "12;". The leading zero keeps day 1
        // from being found inside "11;" or "21;".
        const auto check = [&](QListWidget* list) {
            for (int i = 0; i < list->count(); ++i)
                if (task->PeriodNumbers().contains(QStringLiteral("%1;").arg(i + 1, 2, 10, QLatin1Char('0'))))
                    list->item(i)->setCheckState(Qt::Checked);
        };
        // Only the page of the stored period is filled; the others keep their defaults. A yearly
        // period has neither days nor a count.
        if (task->PeriodType() == QLatin1Char('W')) {
            check(lstWeekDays);
            upNWeek->setValue(task->PeriodEvery());
        } else if (task->PeriodType() == QLatin1Char('M')) {
            check(lstMonthDays);
            upNMonth->setValue(task->PeriodEvery());
        } else if (task->PeriodType() == QLatin1Char('D')) {
            upNDays->setValue(task->PeriodEvery());
        }
    }
    edtMemo->setEnabled(false);
    edtRefNo->setEnabled(false);
    edtAmount->setEnabled(false);
    // The date can still be changed until the bill is paid.
    edtDate->setEnabled(!FBill->IsPaid());
}

// Runs on a line just before it is posted to FLines and works on that line's fields in place.
void TfrmBillEdit::LineBeforePost(lw::db::MemTable& table)
{
    lw::db::Field& value = table.FieldByName(QStringLiteral("VALUE"));
    // Zero and negative amounts become null: 0 or -5 is stored as no amount, which LineAfterPost()
    // and SumLines() both treat as empty.
    if (!value.IsNull() && value.AsCurrency() <= Currency())
        value.Clear();
    // The account picked names the line: its number and description, and its type.
    const Variant account = table.FieldByName(QStringLiteral("ACCOUNT_ID")).Value();
    // A linear search that moves the cursor of FAccounts, so no other code may count on its
    // position. If the id is not found, the name and type fields stay as they are.
    if (!account.IsEmptyOrNull() && FAccounts)
        for (FAccounts->First(); !FAccounts->Eof(); FAccounts->Next())
            if (FAccounts->FieldByName(QStringLiteral("ACCOUNT_ID")).AsInteger() == account.ToInt()) {
                table.FieldByName(QStringLiteral("ACCOUNT")).SetValue(FAccounts->FieldByName(QStringLiteral("ACCOUNT")).AsString() +
                                                                       QStringLiteral(" - ") +
                                                                       FAccounts->FieldByName(QStringLiteral("DESCRIPTION")).AsString());
                // ACC_TYPE holds one character, so only the first letter of the type is kept.
                table.FieldByName(QStringLiteral("ACC_TYPE")).SetValue(FAccounts->FieldByName(QStringLiteral("TYPE")).AsString().left(1));
                break;
            }
}

// Runs after a line is posted. A line where the user typed just 0 has a null amount by now, so it
// counts as untouched and goes as well.
void TfrmBillEdit::LineAfterPost()
{
    // An untouched line is dropped.
    if (FLines->FieldByName(QStringLiteral("ACCOUNT_ID")).IsNull() && FLines->FieldByName(QStringLiteral("VALUE")).IsNull() &&
        FLines->FieldByName(QStringLiteral("DESCRIPTION")).IsNull()) {
        FLines->Delete();
    }
    // Summed after the possible delete, so the amount due matches the lines that remain.
    SumLines();
}

// Adds up the amounts of the lines and shows the result as the amount due, skipping nulls: 100,
// null and 25.50 give 125.50. Without lines the amount becomes zero.
void TfrmBillEdit::SumLines()
{
    Currency sum;
    const int current = FLines->RecNo();
    for (FLines->First(); !FLines->Eof(); FLines->Next())
        if (!FLines->FieldByName(QStringLiteral("VALUE")).IsNull())
            sum = sum + FLines->FieldByName(QStringLiteral("VALUE")).AsCurrency();
    // Puts the cursor back on the line the user was on. The number is tested first, because the
    // table may be empty or shorter after a delete.
    if (current > 0 && current <= FLines->RecordCount())
        FLines->SetRecNo(current);
    edtAmount->SetValue(sum);
}

// Turns the checked button back into its code; 'D' is the answer if none is checked.
QChar TfrmBillEdit::PeriodType() const
{
    for (int i = 0; i < 4; ++i)
        if (rgPeriod[i]->isChecked())
            return QLatin1Char(PeriodCodes[i]);
    return QLatin1Char('D');
}

// Gives the ticked days of the week or month as text. For the daily and yearly periods it is
// empty, even if rows on a hidden page are still ticked.
QString TfrmBillEdit::PeriodNumbers() const
{
    if (PeriodType() == QLatin1Char('W'))
        return PeriodNumbersText(Checked(lstWeekDays));
    if (PeriodType() == QLatin1Char('M'))
        return PeriodNumbersText(Checked(lstMonthDays));
    return QString();
}

// Reads the count from the page that belongs to the period, so numbers left on other pages have no
// effect. A yearly period counts as 1.
int TfrmBillEdit::PeriodEvery() const
{
    switch (PeriodType().toLatin1()) {
    case 'D': return upNDays->value();
    case 'W': return upNWeek->value();
    case 'M': return upNMonth->value();
    default: return 1;
    }
}

// Takes a snapshot of the input for the checks. Although const, it walks FLines and so moves the
// shared cursor, which it then sets back. The amount due comes from its control, so SumLines() has
// to run before it.
TBillValues TfrmBillEdit::Values() const
{
    TBillValues v;
    v.Number = edtBillNumber->text();
    v.HasPerson = !GetComboValue(cbPayTo).IsEmptyOrNull();
    // Asked only for a new bill; a stored one shows its payer account read-only.
    v.NeedsPayerAccount = !FBill && IsPayee() && GetComboValue(cbAPAccount).IsEmptyOrNull();
    v.Date = edtDate->Value();
    const int current = FLines->RecNo();
    // The values are passed as variants, so an amount left empty stays distinct from a number.
    for (FLines->First(); !FLines->Eof(); FLines->Next())
        v.Lines.push_back({FLines->FieldByName(QStringLiteral("ACCOUNT_ID")).Value(), FLines->FieldByName(QStringLiteral("VALUE")).Value()});
    if (current > 0)
        FLines->SetRecNo(current);
    v.AmountDue = edtAmount->Value();
    v.Scheduled = cbxScheduleBill->isChecked();
    v.Period = PeriodType();
    v.PeriodNumbers = PeriodNumbers();
    return v;
}

// Closes at once on any result but OK. On OK the base method is reached only after the checks pass
// and the transaction is committed; each early return leaves the dialog open with its input.
void TfrmBillEdit::done(int result)
{
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    // Must come first: an amount still being typed in a cell is not in FLines yet, and it would be
    // missing from the sum and the checks.
    grdTrans->PostEdits();
    SumLines();
    if (const std::optional<QString> refusal = BillRefusal(Values())) {
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), *refusal, mtWarning, mbOK, std::nullopt, this);
        return;
    }
    try {
        ScopedTransaction transaction(*RequiredGateway(WindowName));
        Store();
        // The last step in the block, so an exception from Store() skips the commit.
        transaction.Commit();
    } catch (const lw::EAbort&) {
        // An abort passes on to the caller without a message box.
        throw;
    } catch (const std::exception& e) {
        lw::ui::MessageBox::Show(QStringLiteral("Error"), QStringLiteral("Cannot add bill.\r\n") + lw::ExceptionMessage(e), mtError, mbOK,
                                 std::nullopt, this);
        return;
    }
    QDialog::done(result);
}

// Builds a schedule from the controls, or returns null when the bill is not scheduled. The caller
// owns the result.
std::unique_ptr<TAEScheduledTask> TfrmBillEdit::Schedule() const
{
    if (!cbxScheduleBill->isChecked())
        return nullptr;
    auto task = std::make_unique<TAEScheduledTask>(RequiredGateway(WindowName));
    task->SetStartDate(Variant::FromDate(edtStartDate->Value()));
    task->SetEndDate(Variant::FromDate(edtEndDate->Value()));
    task->SetDescription(edtMemo->toPlainText());
    task->SetWriteCheck(cbxWriteCheck->isChecked());
    task->SetPeriodType(PeriodType());
    task->SetPeriodNumbers(PeriodNumbers());
    task->SetPeriodEvery(PeriodEvery());
    // A bank account is set only when a check is to be written and one is chosen; a choice in the
    // hidden combo is ignored.
    if (cbxWriteCheck->isChecked() && !GetComboValue(cbBankAccount).IsEmptyOrNull())
        task->BankAccount()->SetObjectID(GetComboValue(cbBankAccount).ToString());
    return task;
}

// Expects an open transaction, which done() provides, since it writes in several steps that belong
// together.
void TfrmBillEdit::Store()
{
    TAEDataProvider* gateway = RequiredGateway(WindowName);
    if (FBill) {
        FBill->SetNumber(edtBillNumber->text());
        FBill->SetEntryDate(edtDate->Value());
        FBill->UpdateBill();
        std::unique_ptr<TAEScheduledTask> task = Schedule();
        // Passes a plain pointer, so the task stays owned here and lives until the return. It is
        // null when the schedule box is clear.
        FBill->SetSchedule(task.get());
        return;
    }
    auto bill = std::make_unique<TAEBill>(gateway);
    bill->SetNumber(edtBillNumber->text());
    const QString personId = GetComboValue(cbPayTo).ToString();
    if (IsPayee()) {
        auto payee = std::make_unique<TAEPayee>(gateway);
        payee->SetObjectID(personId);
        bill->SetPerson(std::move(payee));
        bill->PersonAccount()->SetObjectID(GetComboValue(cbAPAccount).ToString());
    } else {
        auto vendor = std::make_unique<TAEVendor>(gateway);
        vendor->SetObjectID(personId);
        // The vendor has to be loaded, as its account is read on the next line; for a payee the id
        // is enough because the account comes from the combo.
        vendor->Load();
        // Read before SetPerson(), because the move leaves the local pointer empty. A vendor
        // without an account gives an empty id.
        bill->PersonAccount()->SetObjectID(vendor->Account() ? vendor->Account()->ObjectID() : QString());
        bill->SetPerson(std::move(vendor));
    }
    bill->SetEntryDate(edtDate->Value());
    bill->SetAmount(edtAmount->Value());
    bill->SetReferenceNo(edtRefNo->text());
    bill->SetDescription(edtMemo->toPlainText());
    const Variant term = GetComboValue(cbTerms);
    bill->SetTermID(term.IsEmptyOrNull() ? Variant::Null() : term);
    bill->SetScheduledTask(Schedule());
    bill->AddBill();
    bill->WriteBillOpen();
    const TBillValues values = Values();
    const QString personAccount = bill->PersonAccount()->ObjectID();
    // The journal entry has one credit for the whole amount on the person's account and one debit
    // per expense line. Lines of 100 and 25.50 give a credit of 125.50 and two debits that add up
    // to it. Both sides agree because edtAmount was summed from these same lines.
    bill->WriteBillDetail({.PlusSide = TAEPlusSide::Credit, .AccountID = personAccount,
                           .EffectingAccountID = CreditLineEffectiveAccount(values.Lines), .Amount = edtAmount->Value(),
                           .Description = edtMemo->toPlainText(), .WithPerson = true});
    for (FLines->First(); !FLines->Eof(); FLines->Next()) {
        const int account = FLines->FieldByName(QStringLiteral("ACCOUNT_ID")).AsInteger();
        const Currency amount = FLines->FieldByName(QStringLiteral("VALUE")).AsCurrency();
        const Variant description = FLines->FieldByName(QStringLiteral("DESCRIPTION")).Value();
        // Each line is written twice, as an expense item of the bill and as a debit with the
        // person's account on the other side.
        bill->AddExpenseItem(account, description, amount);
        bill->WriteBillDetail({.PlusSide = TAEPlusSide::Debit, .AccountID = account, .EffectingAccountID = personAccount,
                               .Amount = amount, .Description = description, .WithPerson = false});
    }
}
