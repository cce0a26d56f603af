/*
 * Shows checks in a grid over an in-memory table, and either deposits them into a bank account or
 * lets the checks of a stored deposit be undeposited one at a time. The ID given at construction
 * fixes the mode: with -1 the caller fills the table and lends the register, and accepting the
 * dialog runs Deposit; with another ID LoadDetails fills the table from the database. Each
 * undeposit runs in its own transaction, after which AfterUndeposit reloads the rows. A deposit
 * with no rows left closes the window.
 */
#include "transactions/banking/frmMakeDeposits.h"

#include "transactions/common/WindowHelpers.h"
#include "transactions/banking/BankingSupport.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "controls/manager/IReportManager.h"
#include "controls/manager/ReportParameters.h"
#include "engine/actions/DepositChecks.h"
#include "engine/operations/AEAccount.h"
#include "engine/operations/AECheck.h"
#include "engine/registers/AECheckRegistry.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEOperation.h"
#include "objmodel/core/ScopedTransaction.h"
#include "objmodel/core/uConsts.h"
#include "platform/core/Exception.h"
#include "platform/db/MemTable.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"

#include <QAction>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>

#include <tuple>

namespace {

const QString Caption = QStringLiteral("frmMakeDeposits: ");
// Counted from 0 in the field list given to FChecks in the constructor: DATE is 0, MEMO is 8,
// SUBACCOUNT_TYPE is 9. A field inserted before it there shifts this number.
const int SubaccountTypeField = 9;   // in the table's field order

// A row whose payer kind has a colour is written in it (the highlight text when focused).
class TPayerColorDelegate : public QStyledItemDelegate {
public:
    TPayerColorDelegate(lw::db::MemTable* table, QObject* parent) : QStyledItemDelegate(parent), FTable(table) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The cell with the focus keeps its standard colours, and an empty table has no row to
        // read a code from.
        if (FTable->IsEmpty() || (option->state & QStyle::State_HasFocus))
            return;
        // The colour table is shared and filled on first use, so the first painted cell pays for
        // it.
        if (uConsts::PersonKindColors.empty())
            InitPersonKindColors();
        // The row is read by its index, without moving the table's current record; moving it while
        // painting would set off the after-scroll callback.
        const QString code = FTable->VisibleValue(index.row(), SubaccountTypeField).ToString().trimmed();
        for (const TAccColor& row : uConsts::PersonKindColors)
            if (QString(row.Code) == code) {
                // Red is in the lowest byte, then green, then blue: 0x0000FF gives QColor(255, 0,
                // 0), which is red, and 0xFF0000 gives blue.
                const QColor color(int(row.Color & 0xFF), int((row.Color >> 8) & 0xFF), int((row.Color >> 16) & 0xFF));
                // Both palette roles are set, so a selected row keeps the payer's colour as well.
                option->palette.setColor(QPalette::Text, color);
                option->palette.setColor(QPalette::HighlightedText, color);
            }
    }

private:
    lw::db::MemTable* FTable;
};

}  // namespace

TfrmMakeDeposits* TfrmMakeDeposits::CreateByID(QWidget* owner, int id)
{
    return new TfrmMakeDeposits(owner, id);
}

TfrmMakeDeposits::TfrmMakeDeposits(QWidget* owner, int id) : QDialog(owner), FDepositID(id)
{
    setObjectName(QStringLiteral("frmMakeDeposits"));
    setWindowTitle(QStringLiteral("Make Deposits"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(860, 420);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    cbAccount = new TEZComboBoxEx(this);
    cbAccount->setObjectName(QStringLiteral("cbAccount"));
    top->addRow(QStringLiteral("&Deposit To:"), cbAccount);
    layout->addLayout(top);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("gbxMakeDeposits"));
    auto* fields = new QFormLayout(group);
    edtDate = new lw::ui::DateEdit(group);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    fields->addRow(QStringLiteral("Da&te:"), edtDate);
    edtAmount = new QLineEdit(group);
    edtAmount->setObjectName(QStringLiteral("edtAmount"));
    // The amount is worked out from the rows, by the caller or by LoadDetails, and is never typed
    // in.
    edtAmount->setEnabled(false);
    fields->addRow(QStringLiteral("&Amount:($):"), edtAmount);
    mmDescription = new QPlainTextEdit(group);
    mmDescription->setObjectName(QStringLiteral("mmDescription"));
    mmDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmDescription->setFixedHeight(48);
    fields->addRow(QStringLiteral("&Memo:"), mmDescription);
    layout->addWidget(group);

    const auto field = [](const char* name, lw::db::FieldType type, int size = 0) {
        return lw::db::FieldDef{QString::fromLatin1(name), type, size};
    };
    using FT = lw::db::FieldType;
    // The order of these fields matters: the colour delegate finds SUBACCOUNT_TYPE by its
    // position. The other code here goes by field name, so new fields are best added at the end.
    FChecks = std::make_unique<lw::db::MemTable>(QVector<lw::db::FieldDef>{
        field("DATE", FT::DateTime), field("CHECK_NUMBER", FT::String, 20), field("REFERENCE_NUMBER", FT::String, 20),
        field("NAME", FT::String, 20), field("DEPOSITS", FT::Currency), field("PAYMENTS", FT::String, 20),
        field("EFFECTIVE_ACCOUNT", FT::String, 20), field("SOURCE", FT::String, 20), field("MEMO", FT::String, 20),
        field("SUBACCOUNT_TYPE", FT::String, 20), field("PERSON_TYPE", FT::String, 20), field("POSTED_DATE", FT::DateTime),
        field("BANK_ACCOUNT", FT::Integer), field("BRANCH_ID", FT::String, 20), field("ID", FT::Integer),
        field("OPERATION_ID", FT::Integer)});
    // Names and accounts longer than the grid's columns are kept whole.
    grdChecksToDeposit = new lw::ui::DataGrid(this);
    grdChecksToDeposit->setObjectName(QStringLiteral("grdChecksToDeposit"));
    grdChecksToDeposit->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdChecksToDeposit->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdChecksToDeposit->SetTable(FChecks.get());
    grdChecksToDeposit->setItemDelegate(new TPayerColorDelegate(FChecks.get(), grdChecksToDeposit));
    const int charWidth = fontMetrics().averageCharWidth();
    QVector<lw::ui::DataGridColumn> columns;
    for (const auto& [name, title, width] : std::initializer_list<std::tuple<const char*, const char*, int>>{
             {"DATE", "Date", 10}, {"CHECK_NUMBER", "Check No.", 12}, {"REFERENCE_NUMBER", "Reference No.", 12}, {"NAME", "Name", 20},
             {"DEPOSITS", "Deposits", 11}, {"PAYMENTS", "Payments", 12}, {"EFFECTIVE_ACCOUNT", "Effective Account", 21},
             {"SOURCE", "Source", 22}}) {
        lw::ui::DataGridColumn column;
        column.FieldName = QString::fromLatin1(name);
        column.Title = QString::fromLatin1(title);
        // Widths are listed in characters: with an average character of 7 pixels, the Name column
        // gets 20 * 7 + 8 = 148 pixels.
        column.Width = width * charWidth + 8;
        column.ReadOnly = true;
        columns << column;
    }
    grdChecksToDeposit->SetColumns(columns);
    layout->addWidget(grdChecksToDeposit, 1);

    auto* buttons = new QHBoxLayout;
    btnUndeposit = new QPushButton(QStringLiteral("&Undeposit"), this);
    btnUndeposit->setObjectName(QStringLiteral("btnUndeposit"));
    btnPrint = new QPushButton(QStringLiteral("&Print"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnUndeposit);
    buttons->addWidget(btnPrint);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // Undeposit and Print belong to the details mode. They start hidden, and LoadDetails shows
    // them, so a new deposit does not offer them.
    btnUndeposit->hide();
    btnUndeposit->setEnabled(false);
    btnPrint->hide();

    pmChecks = new QMenu(this);
    miViewCheck = pmChecks->addAction(QStringLiteral("&View Check Details..."));
    miViewCheck->setObjectName(QStringLiteral("miViewCheck"));
    pmChecks->setDefaultAction(miViewCheck);
    miSeparator = pmChecks->addSeparator();
    miUndepositCheck = pmChecks->addAction(QStringLiteral("&Undeposit Check"));
    miUndepositCheck->setObjectName(QStringLiteral("miUndepositCheck"));
    miSeparator->setVisible(false);
    miUndepositCheck->setVisible(false);
    miUndepositCheck->setEnabled(false);
    grdChecksToDeposit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdChecksToDeposit, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The state is worked out before the menu opens, so that Undeposit Check matches the row
        // it would act on.
        UpdateRowState();
        pmChecks->popup(grdChecksToDeposit->viewport()->mapToGlobal(at));
    });
    connect(miViewCheck, &QAction::triggered, this, &TfrmMakeDeposits::ViewCheck);
    connect(miUndepositCheck, &QAction::triggered, this, &TfrmMakeDeposits::UndepositCheck);
    connect(grdChecksToDeposit, &QAbstractItemView::doubleClicked, this, &TfrmMakeDeposits::ViewCheck);
    connect(btnUndeposit, &QPushButton::clicked, this, &TfrmMakeDeposits::Undeposit);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmMakeDeposits::Print);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Moving to another record updates the undeposit controls. UpdateRowState reads through
    // RowValue, which leaves the record where it is, so this callback does not set itself off.
    FChecks->SetAfterScroll([this](lw::db::MemTable&) { UpdateRowState(); });

    try {
        edtDate->SetValue(lw::Today());
        // The combo must have its accounts before LoadDetails runs, because that selects the
        // deposit's account in it.
        SetupAccountCombo(cbAccount, QStringLiteral("Status=1 and AccountType='B'"), true);
        if (DetailsMode())
            LoadDetails();
    } catch (const lw::EAbort&) {
        // An abort is passed on without a message, here and in the other handlers; other errors
        // are shown as a warning.
        throw;
    } catch (const std::exception& e) {
        Warn(this, Caption + QStringLiteral("FormCreate: ") + lw::ExceptionMessage(e));
    }
}

TfrmMakeDeposits::~TfrmMakeDeposits()
{
    // The table is a member and is freed right after this body, while the child widgets live on
    // until the QWidget base destructor. Without these calls the grid would keep a pointer to a
    // freed table and the callback could reach a half-destroyed dialog.
    FChecks->SetAfterScroll({});
    grdChecksToDeposit->SetTable(nullptr);
    cbAccount->SetCollection(nullptr);
}

void TfrmMakeDeposits::SetAmountText(const QString& text)
{
    edtAmount->setText(text);
}

// Runs from the constructor and again after each successful undeposit, so every step has to bear
// repeating.
void TfrmMakeDeposits::LoadDetails()
{
    setWindowTitle(QStringLiteral("Deposit Details"));
    miSeparator->setVisible(true);
    miUndepositCheck->setVisible(true);
    btnUndeposit->show();
    btnPrint->show();
    try {
        TAEDataProvider* gateway = ManagerGateway();
        lw::db::RecordSetPtr rows;
        Variant result;
        gateway->OpenProc(rows, QStringLiteral("ae_check_deposit_info"), QStringLiteral("check_id; "), {FDepositID}, result);
        FChecks->Cancel();
        // The rows of the previous load go first; otherwise the checks still in the deposit would
        // be listed twice after an undeposit.
        while (!FChecks->IsEmpty()) {
            FChecks->First();
            FChecks->Delete();
        }
        rows->First();
        if (rows->Eof()) {
            // During construction the window is not visible yet and there is nothing to close, so
            // the flag leaves that to showEvent. On a later reload the window is visible and is
            // closed at once.
            FEmpty = true;
            if (isVisible())
                reject();
            return;
        }
        cbAccount->setEnabled(false);
        // Account, date and description belong to the whole deposit, so they are taken from the
        // first row only.
        SelectComboID(cbAccount, rows->FieldByName(QStringLiteral("ACCOUNT_ID")).AsString());
        edtDate->SetValue(rows->FieldByName(QStringLiteral("DEPOSITED_DATE")).Value().ToDate());
        edtDate->setReadOnly(true);
        mmDescription->setPlainText(rows->FieldByName(QStringLiteral("DESCRIPTION")).AsString());
        mmDescription->setReadOnly(true);
        edtAmount->setReadOnly(true);
        Currency sum;
        for (; !rows->Eof(); rows->Next()) {
            // Reads from the procedure's current row, so it gives new values after each Next; the
            // set function below writes to the row just appended to FChecks.
            const auto value = [&](const char* name) { return rows->FieldByName(QString::fromLatin1(name)).Value(); };
            FChecks->Append();
            const auto set = [&](const char* name, const Variant& v) { FChecks->FieldByName(QString::fromLatin1(name)).SetValue(v); };
            set("ID", value("ID"));
            set("OPERATION_ID", value("OPERATION_ID"));
            set("DATE", value("ENTRY_DATE"));
            set("CHECK_NUMBER", value("CHECK_NUMBER"));
            set("SUBACCOUNT_TYPE", value("PAYER_TYPE"));
            set("REFERENCE_NUMBER", value("REFERENCE_NUMBER"));
            set("NAME", value("NAME"));
            set("DEPOSITS", value("AMOUNT"));
            set("PAYMENTS", QString());
            set("EFFECTIVE_ACCOUNT", value("EFFECTIVE_ACCOUNT"));
            set("SOURCE", QStringLiteral("Deposit"));
            set("POSTED_DATE", value("POSTED_DATE"));
            set("BRANCH_ID", gateway->BranchID());
            FChecks->Post();
            // The total is built from the rows actually loaded, so it drops when a check is
            // undeposited: 100 and 50 show 150, then 100 once the second is gone. A row without an
            // amount counts as nothing.
            if (!value("AMOUNT").IsEmptyOrNull())
                sum = sum + value("AMOUNT").ToCurrency();
        }
        edtAmount->setText(CurrencyAmountText(sum));
        FChecks->First();
        grdChecksToDeposit->selectRow(0);
        // Any scroll callback during the load came before the grid's first row was selected, so
        // the state is worked out once more for that row.
        UpdateRowState();
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Warn(this, Caption + QStringLiteral("ShowDepositedChecks: ") + lw::ExceptionMessage(e));
    }
}

// The closing is queued with a zero timer because the window is still in the middle of being shown
// here; it runs when control is back in the event loop.
void TfrmMakeDeposits::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A deposit with nothing left in it has no details to show.
    if (FEmpty)
        QTimer::singleShot(0, this, &QDialog::reject);
}

Variant TfrmMakeDeposits::RowValue(const char* field) const
{
    if (FChecks->IsEmpty())
        return Variant::Null();
    // The grid's current row, read without moving the table (which would scroll it again).
    int row = grdChecksToDeposit->currentIndex().row();
    // The grid gives -1 while it has no current cell. The table's record numbers start at 1 and
    // rows at 0, so record 3 is row 2.
    if (row < 0)
        row = FChecks->RecNo() - 1;
    // The name must match exactly, case included. An unknown name gives Null, just like an empty
    // table, so a misspelt "POSTED_DATE" would make each row look unposted.
    const QVector<lw::db::FieldDef>& fields = FChecks->FieldDefs();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].Name == QLatin1String(field))
            return FChecks->VisibleValue(row, i);
    return Variant::Null();
}

void TfrmMakeDeposits::UpdateRowState()
{
    // In a new deposit the controls stay disabled, as the constructor left them.
    if (!DetailsMode())
        return;
    // A row with a posted date is closed to undepositing. The cleared state of the deposit is not
    // asked here, since that needs the database; Undepositable asks it when the user acts.
    const bool open = !FChecks->IsEmpty() && RowValue("POSTED_DATE").IsEmptyOrNull();
    btnUndeposit->setEnabled(open);
    miUndepositCheck->setEnabled(open);
}

bool TfrmMakeDeposits::DepositCleared()
{
    // This looks at the deposit entry itself, not at the current row, and asks for its status anew
    // each time.
    TAEOperation deposit(ManagerGateway());
    deposit.SetObjectID(QString::number(FDepositID));
    if (deposit.GetStatus() != 2)
        return false;
    lw::ui::MessageBox::Show(QStringLiteral("Undeposit"), QStringLiteral("You cannot undeposit cleared entry."), lw::mtWarning, lw::mbOK,
                             std::nullopt, this);
    return true;
}

void TfrmMakeDeposits::AfterUndeposit(int answer)
{
    // -1 is the one answer taken as failure; the rows on screen are then left as they are.
    if (answer == -1) {
        lw::ui::MessageBox::Show(QStringLiteral("Undeposit"), QStringLiteral("Cannot undeposit.\r\nThe entry was not changed."),
                                 lw::mtWarning, lw::mbOK, std::nullopt, this);
        return;
    }
    // ResultFlag passes this on to the caller. It is needed because undepositing the last check
    // ends the dialog with Rejected, which alone would look like no change.
    FChanged = true;
    LoadDetails();
}

bool TfrmMakeDeposits::Undepositable()
{
    // The order counts: DepositCleared comes last because it queries the database and may show a
    // message, which happens only for a row that is otherwise open.
    return !FChecks->IsEmpty() && RowValue("POSTED_DATE").IsEmptyOrNull() && !DepositCleared();
}

bool TfrmMakeDeposits::ConfirmUndeposit(const QString& what)
{
    return lw::ui::MessageBox::Show(QStringLiteral("Confirm"),
                                    QStringLiteral("You are about to undeposit selected %1.\r\nDo you really want to do this?").arg(what),
                                    lw::mtConfirmation, lw::mbOK | lw::mbCancel, std::nullopt, this)
           == lw::mrOk;
}

void TfrmMakeDeposits::Undeposit()
{
    if (!Undepositable())
        return;
    // A nonzero ID is a check and goes through UndepositCheck, which makes the same tests and asks
    // its own question, so the user confirms once. An ID of 0 is an entry without a check and is
    // undeposited by its operation number.
    if (RowValue("ID").ToInt() != 0) {
        UndepositCheck();
        return;
    }
    if (!ConfirmUndeposit(QStringLiteral("entry")))
        return;
    TAEDataProvider* gateway = ManagerGateway();
    Variant result;
    {
        // The block ends the transaction before AfterUndeposit runs, so that no message box waits
        // for the user while it is open.
        ScopedTransaction transaction(*gateway);
        gateway->ExecProc(QStringLiteral("ae_br_undeposit_entry"), QStringLiteral("login_id;operation_id"),
                          {gateway->LoginID(), RowValue("OPERATION_ID")}, result);
        transaction.Commit();
    }
    // A procedure that returns no result is treated as a failure.
    AfterUndeposit(result.IsEmptyOrNull() ? -1 : result.ToInt());
}

void TfrmMakeDeposits::UndepositCheck()
{
    // A cleared deposit is refused here too: the statement already counted the check.
    if (!Undepositable() || !ConfirmUndeposit(QStringLiteral("check")))
        return;
    TAEDataProvider* gateway = ManagerGateway();
    TAECheck check(gateway);
    check.SetObjectID(RowValue("ID").ToString());
    // Starts as a failure, so only an answer from the check itself can report success.
    int answer = -1;
    {
        ScopedTransaction transaction(*gateway);
        answer = check.UndepositCheck();
        transaction.Commit();
    }
    AfterUndeposit(answer);
}

void TfrmMakeDeposits::ViewCheck()
{
    // Without a row RowValue gives Null, and the double click or menu command does nothing.
    const Variant operation = RowValue("OPERATION_ID");
    if (!operation.IsEmptyOrNull() && Manage())
        Manage()->OpenOperationSource(operation, false);
}

void TfrmMakeDeposits::Print()
{
    IManage* manage = Manage();
    if (!manage || !manage->ReportManager())
        return;
    auto parameters = std::make_shared<TReportParameters>();
    const Variant date = RowValue("DATE");
    // The report's range is the single day of the current row, with 0 standing in when there is no
    // date; the deposit itself is passed by its ID.
    const lw::TDateTime day = date.IsEmptyOrNull() ? 0 : date.ToDate();
    parameters->SetDateFrom(day);
    parameters->SetDateTo(day);
    parameters->SetObjectID(QString::number(FDepositID));
    TObserverPtr observer;
    manage->ReportManager()->ShowReport(QStringLiteral("Banking"), QStringLiteral("de_deposit_detail"), observer, parameters, true, nullptr);
}

// The table on screen is not used here: what is deposited comes from the register, so removing a
// row from FChecks would not keep its check out of the deposit.
bool TfrmMakeDeposits::Deposit()
{
    try {
        auto account = std::make_unique<TAEAccount>(ManagerGateway());
        account->SetObjectID(ComboID(cbAccount));
        account->Load();
        DepositChecks(account.get(), *FRegistry, edtDate->Value(), mmDescription->toPlainText());
        return true;
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // Deposit rolled everything back: the dialog stays for another try.
        Warn(this, Caption + QStringLiteral("DepositCheck: ") + lw::ExceptionMessage(e));
        return false;
    }
}

// OK, Cancel and the close button all end up here. Returning before QDialog::done keeps the dialog
// open, so a new deposit closes with Accepted only after the account is chosen, the date is
// accepted and Deposit has succeeded. Details mode and Cancel skip these tests.
void TfrmMakeDeposits::done(int result)
{
    if (result == QDialog::Accepted && !DetailsMode()) {
        if (ComboID(cbAccount).isEmpty()) {
            Warn(this, QStringLiteral("Please choose bank account"));
            return;
        }
        if (Manage() && !Manage()->IsValidDate(edtDate->Value()))
            return;
        if (!FRegistry || !Deposit())
            return;
    }
    QDialog::done(result);
}
