/*
 * Runs the dialog that enters a new check, shows a written one or edits its header; FMode, set at
 * construction, decides which. BuildControls makes the widgets and the in-memory split rows, then
 * Open loads the lookups and passes an existing check to ShowCheck. While a new check is typed,
 * posting a split row runs BeforeRowPost and then SumRows, so the amount follows the lines.
 * Accepting or cancelling ends in done, which prints, updates, or validates and writes according
 * to the mode. The grid's pending edit has to be posted before the amount or the rows are read.
 */
#include "transactions/checks/frmWriteCheck.h"

#include "engine/actions/WriteCheck.h"
#include "transactions/common/WindowHelpers.h"
#include "transactions/banking/BankingSupport.h"
#include "transactions/common/CheckFormLayout.h"
#include "transactions/checks/WriteCheckRules.h"
#include "transactions/checks/frmPrintSettings.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "engine/operations/AEAccount.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEPerson.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/settings/EzRegistry.h"
#include "objmodel/core/uConsts.h"
#include "platform/core/Exception.h"
#include "platform/db/MemTable.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/DataGridModel.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/ModalRunner.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

using lw::db::FieldType;

namespace {

// The name is also the key of the "Stay open" choice: Open reads it by this constant, while
// RememberStayOpen writes it by objectName, which the constructor sets to the same text.
const QString WindowName = QStringLiteral("frmWriteCheck");
const QString CheckKey = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Check");
const QString LastAccount = QStringLiteral("LastAccount");
constexpr int SmallHeight = 250;
constexpr int GridHeight = 417;
// The last day of year 9998: every entry counts in the balance.
constexpr double BalanceDate = 2958465.99999 - 365;

}  // namespace

// An empty, null or -1 id means there is no check to load. Otherwise the check is loaded before
// the window is made, so an exception from Load reaches the caller with no window built and the
// unique_ptr frees the check.
TfrmWriteCheck* TfrmWriteCheck::CreateByID(QWidget* owner, const Variant& id)
{
    if (id.IsEmptyOrNull() || id.ToString() == QLatin1String("-1"))
        return new TfrmWriteCheck(owner, TMode::New, nullptr, nullptr);
    auto check = std::make_unique<TAECheck>(ManagerGateway());
    check->SetObjectID(id.ToString());
    check->Load();
    // The raw pointer is taken in its own statement because function arguments are evaluated in no
    // fixed order: a get() beside the std::move could find the pointer already emptied.
    TAECheck* loaded = check.get();
    return new TfrmWriteCheck(owner, TMode::View, loaded, std::move(check));
}

// A null check gives a new one whatever the mode, even 1; with a check, every mode other than 1
// means view. The window does not own the check, so the caller must keep it alive as long as the
// window.
TfrmWriteCheck* TfrmWriteCheck::CreateWithCheck(QWidget* owner, int mode, TAECheck* check)
{
    if (!check)
        return new TfrmWriteCheck(owner, TMode::New, nullptr, nullptr);
    return new TfrmWriteCheck(owner, mode == 1 ? TMode::Edit : TMode::View, check, nullptr);
}

// The methods work through FCheck whether the check is owned or borrowed; FOwnedCheck only keeps
// an owned one alive. BuildControls has to run before Open, which fills the widgets it creates.
TfrmWriteCheck::TfrmWriteCheck(QWidget* owner, TMode mode, TAECheck* check, std::unique_ptr<TAECheck> owned)
    : TCheckDialog(owner, WindowName, QStringLiteral("Write Check")), FMode(mode), FCheck(check), FOwnedCheck(std::move(owned))
{
    resize(560, SmallHeight);
    setMinimumWidth(520);
    BuildControls();
    Open();
}

TfrmWriteCheck::~TfrmWriteCheck()
{
    if (Manage())
        Manage()->SaveFormState(this);
    RememberStayOpen();
    // Qt deletes child widgets in the QWidget base destructor, after the FRows member is gone, so
    // the grid must let go of the table here, while both still exist.
    grdTrans->SetTable(nullptr);
    cbAccount->SetCollection(nullptr);
    cbPayTo->SetCollection(nullptr);
}

void TfrmWriteCheck::BuildControls()
{
    // The form object is only a local helper. The group and the layouts belong to the dialog
    // through their Qt parents and remain when it goes out of scope.
    const TCheckFormGrid form(this, QStringLiteral("Check Information"));
    QVBoxLayout* layout = form.Layout;
    QGroupBox* group = form.Group;
    QGridLayout* grid = form.Grid;
    cbAccount = new TEZComboBoxEx(group);
    // Fields sit in columns 1 and 3 because Field puts the label one column to the left. The
    // object name matters too: Validate finds the widget to focus by name.
    form.Field(cbAccount, "cbAccount", QStringLiteral("&Bank Account:"), 0, 1);
    edtCheckNo = new QLineEdit(group);
    edtCheckNo->setMaxLength(10);
    form.Field(edtCheckNo, "edtCheckNo", QStringLiteral("Check &No.:"), 0, 3);
    form.Label(QStringLiteral("Ending Balance:"), nullptr, 1, 0);
    lBalance = new QLabel(group);
    lBalance->setObjectName(QStringLiteral("lBalance"));
    grid->addWidget(lBalance, 1, 1);
    edtReferenceNo = new QLineEdit(group);
    edtReferenceNo->setMaxLength(50);
    form.Field(edtReferenceNo, "edtReferenceNo", QStringLiteral("&Reference No.:"), 1, 3);
    cbPayTo = new TEZComboBoxEx(group);
    form.Field(cbPayTo, "cbPayTo", QStringLiteral("Pay to the &Order Of:"), 2, 1);
    edtDate = new lw::ui::DateEdit(group);
    form.Field(edtDate, "edtDate", QStringLiteral("&Date:"), 2, 3);
    edtMemo = new QPlainTextEdit(group);
    edtMemo->setFixedHeight(38);
    // The memo spans rows 3 and 4, so it stands beside both the amount and the "To Print" box.
    form.Field(edtMemo, "edtMemo", QStringLiteral("&Memo:"), 3, 1, 2, 1);
    edtAmount = new lw::ui::CurrencyEdit(group);
    edtAmount->setMaxLength(18);
    lblAmount = form.Field(edtAmount, "edtAmount", QStringLiteral("&Amount:"), 3, 3);
    cbxToPrint = new QCheckBox(QStringLiteral("To &Print"), group);
    cbxToPrint->setObjectName(QStringLiteral("cbxToPrint"));
    cbxToPrint->setChecked(true);
    grid->addWidget(cbxToPrint, 4, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    layout->addWidget(group);

    grdTrans = new lw::ui::DataGrid(this);
    grdTrans->setObjectName(QStringLiteral("grdTrans"));
    layout->addWidget(grdTrans, 1);

    AddStayOpenButtons(layout, QStringLiteral("OK"), QStringLiteral("Cancel"));

    // ACCOUNT_ID is the key the lookup column writes. BeforeRowPost derives ACCOUNT, the readable
    // text, and ACC_TYPE, which picks the row's colour, from it.
    FRows = std::make_unique<lw::db::MemTable>(QVector<lw::db::FieldDef>{{QStringLiteral("ACCOUNT_ID"), FieldType::Integer},
                                                                        {QStringLiteral("ACCOUNT"), FieldType::String, 255},
                                                                        {QStringLiteral("DESCRIPTION"), FieldType::String, 255},
                                                                        {QStringLiteral("VALUE"), FieldType::Currency},
                                                                        {QStringLiteral("ACC_TYPE"), FieldType::String, 1}});
    FRows->SetBeforePost([this](lw::db::MemTable&) { BeforeRowPost(); });
    FRows->SetAfterPost([this](lw::db::MemTable&) { SumRows(); });
    grdTrans->SetTable(FRows.get());
    grdTrans->installEventFilter(this);
}

void TfrmWriteCheck::Open()
{
    IManage* manage = Manage();
    TAEDataProvider* gateway = ManagerGateway();
    if (manage) {
        manage->RestoreFormState(this);
        cbxStayOpen->setChecked(manage->GetStayOpen(WindowName));
    }
    lblAmount->setText(lblAmount->text() + QStringLiteral("($):"));
    edtDate->SetValue(std::floor(lw::Today()));
    // This follows RestoreFormState so that the small fixed height holds whatever size was
    // restored.
    ShowGrid(false);

    SetupAccountCombo(cbAccount, QStringLiteral("Status=1 and AccountType='B'"), true);
    SetupPayerCombo(cbPayTo);
    if (cbAccount->count() > 0)
        cbAccount->setCurrentIndex(0);

    // The split's account lookup: the company's active accounts.
    if (gateway && manage) {
        // The current employee's branch takes precedence; the gateway's branch serves as the
        // company id only when there is no current employee.
        const Variant company = manage->CurrentEmployee()
                                    ? manage->CurrentEmployee()->GetPropertyByName(QStringLiteral("BranchID"))->GetValue()
                                    : Variant(gateway->BranchID());
        Variant result;
        gateway->OpenProc(FAccounts, QStringLiteral("ae_chart_of_accounts_getall"), QStringLiteral("company_id"), {company}, result);
    }
    QVector<QPair<Variant, QString>> accounts;
    if (FAccounts)
        for (FAccounts->First(); !FAccounts->Eof(); FAccounts->Next())
            accounts.append({FAccounts->FieldByName(QStringLiteral("ACCOUNT_ID")).Value(),
                             FAccounts->FieldByName(QStringLiteral("ACCOUNT")).AsString() + QStringLiteral(" - ") +
                                 FAccounts->FieldByName(QStringLiteral("DESCRIPTION")).AsString()});
    // Column widths are counted in average characters: at 7 pixels a character the account column
    // is 26 * 7 = 182 pixels wide.
    const int chars = fontMetrics().averageCharWidth();
    lw::ui::DataGridColumn account;
    account.FieldName = QStringLiteral("ACCOUNT_ID");
    account.Title = QStringLiteral("Account");
    account.Width = 26 * chars;
    account.ColumnKind = lw::ui::DataGridColumn::Kind::Lookup;
    account.LookupItems = accounts;
    lw::ui::DataGridColumn value;
    value.FieldName = QStringLiteral("VALUE");
    value.Title = QStringLiteral("Amount");
    value.Width = 22 * chars;
    lw::ui::DataGridColumn description;
    description.FieldName = QStringLiteral("DESCRIPTION");
    description.Title = QStringLiteral("Description");
    description.Width = 28 * chars;
    // A written check shows its lines as plain text from ACCOUNT instead of through the lookup, so
    // a line whose account is not among the loaded accounts still has its text.
    if (FMode != TMode::New) {
        account.ColumnKind = lw::ui::DataGridColumn::Kind::Text;
        account.FieldName = QStringLiteral("ACCOUNT");
        for (lw::ui::DataGridColumn* column : {&account, &value, &description})
            column->ReadOnly = true;
    }
    grdTrans->SetColumns({account, value, description});
    // Each line in the colour of its account's type.
    if (uConsts::AccountTypeColors.empty())
        InitAccountTypeColors();
    // The table is walked backwards because insert replaces an existing key: when a code occurs
    // twice, the entry nearer the start of the table wins.
    QHash<QString, QColor> colors;
    for (auto it = uConsts::AccountTypeColors.rbegin(); it != uConsts::AccountTypeColors.rend(); ++it)
        colors.insert(QString(it->Code), QColor::fromRgb(it->Color));
    grdTrans->GridModel()->SetFontColors(QStringLiteral("ACC_TYPE"), colors);

    if (manage && gateway) {
        if (const std::optional<Variant> last = ReadUserSetting(CheckKey, LastAccount)) {
            // A remembered setting overrides the first-entry default. The selection is cleared
            // beforehand, so an empty setting leaves no account chosen. AccountChanged is called
            // by hand because the combo's signal is not connected yet.
            cbAccount->setCurrentIndex(-1);
            if (!last->IsEmptyOrNull())
                SelectComboID(cbAccount, last->ToString());
            AccountChanged();
        }
    }

    if (gateway) {
        // One object serves the new checks of this window in turn: WriteNew fills it and
        // ClearForNext asks it for the next number. For a loaded check, ShowCheck below replaces
        // the number shown.
        FNewCheck = std::make_unique<TAECheck>(gateway);
        QString number;
        FNewCheck->GetNewNumber(number);
        edtCheckNo->setText(number);
    }
    if (FCheck)
        ShowCheck();

    // The signals are connected last so that filling the combos above does not run the handlers
    // while the window is half set up.
    connect(cbAccount, &TEZComboBoxEx::Changed, this, &TfrmWriteCheck::AccountChanged);
    connect(cbPayTo, &TEZComboBoxEx::Changed, this, &TfrmWriteCheck::PayToChanged);
}

// Bank account, payee, amount and "To Print" are locked in both modes; view locks the remaining
// fields as well. Open must have loaded FAccounts and set the columns first, because posting the
// copied lines runs BeforeRowPost.
void TfrmWriteCheck::ShowCheck()
{
    for (TEZComboBoxEx* combo : {cbAccount, cbPayTo}) {
        combo->SetReadOnly(true);
        combo->setEnabled(false);
    }
    if (FCheck->BankAccount())
        SelectComboID(cbAccount, FCheck->BankAccount()->ObjectID());
    else
        cbAccount->setCurrentIndex(-1);
    // Without an origin, or with one the combo does not list, the payee is left blank rather than
    // showing some other entry.
    if (!FCheck->Origin() || !SelectComboID(cbPayTo, FCheck->Origin()->ObjectID()))
        cbPayTo->setCurrentIndex(-1);
    edtCheckNo->setText(FCheck->Number());
    edtReferenceNo->setText(FCheck->ReferenceNo());
    edtDate->SetValue(FCheck->EntryDate());
    edtAmount->SetValue(FCheck->Amount());
    edtMemo->setPlainText(FCheck->Description());
    cbxToPrint->setChecked(FCheck->ToPrint() != 0);
    cbxToPrint->setEnabled(false);
    edtAmount->setReadOnly(true);
    if (FMode == TMode::Edit) {
        setWindowTitle(QStringLiteral("Edit Check Details"));
    } else {
        setWindowTitle(QStringLiteral("Check Details"));
        // In view mode the OK button prints, so it is hidden for a check that is not marked for
        // printing; done relies on this meaning of OK.
        btnOK->setVisible(FCheck->ToPrint() != 0);
        btnOK->setText(QStringLiteral("&Print"));
        edtCheckNo->setReadOnly(true);
        edtReferenceNo->setReadOnly(true);
        edtDate->setEnabled(false);
        edtMemo->setReadOnly(true);
    }
    const QString type = FCheck->PersonType();
    const bool split = type == QLatin1String("E") || type == QLatin1String("O");
    if (split) {
        // The written lines, copied so the grid shows them as it shows new ones.
        const lw::db::RecordSetPtr lines = FCheck->OpenWriteCheckEntries();
        for (lines->First(); !lines->Eof(); lines->Next()) {
            // Post runs the same hooks as for typed rows: BeforeRowPost fills ACC_TYPE, and so the
            // colour, when the account is in the lookup. SumRows does nothing outside a new check,
            // so the stored amount stays.
            FRows->Append();
            FRows->FieldByName(QStringLiteral("ACCOUNT_ID")).SetValue(lines->FieldByName(QStringLiteral("ACCOUNT_ID")).Value());
            FRows->FieldByName(QStringLiteral("ACCOUNT"))
                .SetValue(lines->FieldByName(QStringLiteral("ACCOUNT")).AsString() + QStringLiteral(" - ") +
                          lines->FieldByName(QStringLiteral("ACCOUNT_NAME")).AsString());
            FRows->FieldByName(QStringLiteral("VALUE")).SetValue(lines->FieldByName(QStringLiteral("VALUE")).Value());
            FRows->FieldByName(QStringLiteral("DESCRIPTION")).SetValue(lines->FieldByName(QStringLiteral("DESCRIPTION")).Value());
            FRows->Post();
        }
        if (!FRows->IsEmpty())
            FRows->First();
        // The guard refuses inserts from here on, so it can only be set once the stored lines have
        // been appended.
        FRows->SetInsertGuard([](lw::db::MemTable&) { return false; });
    }
    ShowGrid(split);
    edtAmount->setEnabled(!split);
}

// The height is fixed rather than merely resized, so the window is 417 pixels high with the grid
// and 250 without it, and the user can change only its width.
void TfrmWriteCheck::ShowGrid(bool visible)
{
    grdTrans->setVisible(visible);
    setFixedHeight(visible ? GridHeight : SmallHeight);
}

// Shows the balance of the chosen account, for a new check only. EAbort has its own clause ahead
// of the general one, so an abort passes on to the caller instead of being swallowed.
void TfrmWriteCheck::AccountChanged()
{
    if (FMode != TMode::New || !cbAccount->GetSelectedObject())
        return;
    try {
        TAEAccount account(ManagerGateway());
        account.SetObjectID(ComboID(cbAccount));
        lBalance->setText(CurrencyAmountText(account.GetAccountBalance(BalanceDate)));
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception&) {
        // A balance that cannot be read leaves the label as it was.
    }
}

// For a split payee the amount comes from the rows, so its field is disabled. Rows already entered
// are not deleted when the payee changes; Validate and WriteNew gather them only for a split
// payee.
void TfrmWriteCheck::PayToChanged()
{
    if (FMode != TMode::New || !cbPayTo->GetSelectedObject())
        return;
    const bool split = IsSplitPerson(ComboProperty(cbPayTo, QStringLiteral("$ClassName")).ToString());
    ShowGrid(split);
    edtAmount->setEnabled(!split);
}

// The row must be in edit before its field is set. BeforeRowPost is called directly so that the
// account's text and type appear at once, although the row is not posted yet; layoutChanged makes
// the grid redraw.
void TfrmWriteCheck::ChooseAccount(const Variant& accountID)
{
    EditSplitRow();
    FRows->FieldByName(QStringLiteral("ACCOUNT_ID")).SetValue(accountID);
    BeforeRowPost();
    grdTrans->GridModel()->layoutChanged();
}

void TfrmWriteCheck::BeforeRowPost()
{
    // Only positive amounts are kept: 0.00 and -5.00 both become null. A row left with no account
    // and no description then counts as blank, and SumRows drops it.
    lw::db::Field& value = FRows->FieldByName(QStringLiteral("VALUE"));
    if (!value.IsNull() && !(value.AsCurrency() > Currency()))
        value.Clear();
    // The lookup writes the key: the line's text and type follow the account chosen.
    const Variant account = FRows->FieldByName(QStringLiteral("ACCOUNT_ID")).Value();
    if (account.IsEmptyOrNull() || !FAccounts)
        return;
    // A key that is not in the lookup falls through the loop and leaves the row's text and type
    // untouched; ShowCheck depends on this for the stored text of its lines.
    for (FAccounts->First(); !FAccounts->Eof(); FAccounts->Next())
        if (FAccounts->FieldByName(QStringLiteral("ACCOUNT_ID")).Value().Equals(account)) {
            FRows->FieldByName(QStringLiteral("ACCOUNT"))
                .SetValue(FAccounts->FieldByName(QStringLiteral("ACCOUNT")).AsString() + QStringLiteral(" - ") +
                          FAccounts->FieldByName(QStringLiteral("DESCRIPTION")).AsString());
            // ACC_TYPE holds a single character, so only the first letter of the type is stored.
            FRows->FieldByName(QStringLiteral("ACC_TYPE")).SetValue(FAccounts->FieldByName(QStringLiteral("TYPE")).AsString().left(1));
            return;
        }
}

// Restricted to a new check because the after-post hook also fires while ShowCheck copies stored
// lines, and a running sum would then replace the check's own amount.
void TfrmWriteCheck::SumRows()
{
    if (FMode == TMode::New)
        SumSplitRows({"ACCOUNT", "VALUE", "DESCRIPTION"});
}

void TfrmWriteCheck::ClearForNext()
{
    if (FNewCheck) {
        QString number;
        FNewCheck->GetNewNumber(number);
        edtCheckNo->setText(number);
    }
    edtReferenceNo->clear();
    edtMemo->clear();
    // With no payee selected PayToChanged returns early, so the grid keeps its visibility for the
    // next check.
    cbPayTo->setCurrentIndex(-1);
    lBalance->setText(CurrencyAmountText(Currency()));
    // The rows are deleted without summing, which is why the amount is reset separately below.
    ClearSplitRows();
    edtDate->SetValue(std::floor(lw::Today()));
    edtAmount->SetValue(Currency());
}

bool TfrmWriteCheck::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdTrans && FMode == TMode::New) {
        // Returning true keeps the key from the grid, which would otherwise act on the same Down
        // or Insert again.
        if (event->type() == QEvent::KeyPress && AppendSplitRowOnKey(*static_cast<QKeyEvent*>(event), grdTrans))
            return true;
        // Leaving the grid brings the amount up to date even when no post has just done so.
        if (event->type() == QEvent::FocusOut && !FRows->IsEmpty())
            SumRows();
    }
    return QDialog::eventFilter(watched, event);
}

// Collects the entries into a plain input structure and lets CheckWriteCheck judge them. It runs
// for new and edited checks; done skips it in view mode.
bool TfrmWriteCheck::Validate()
{
    // A line amount still being typed counts in the check's amount before anything is read.
    if (FMode == TMode::New)
        grdTrans->PostEdits();
    if (Manage() && !Manage()->IsValidDate(edtDate->Value()))
        return false;
    TWriteCheckInput input;
    input.CheckNumber = edtCheckNo->text();
    input.AccountID = ComboID(cbAccount);
    input.AccountStatus = ComboProperty(cbAccount, QStringLiteral("Status"));
    if (TEzAggregableObject* person = cbPayTo->GetSelectedObject()) {
        Q_UNUSED(person);
        input.PersonClass = ComboProperty(cbPayTo, QStringLiteral("$ClassName")).ToString();
        input.PersonID = ComboID(cbPayTo);
    }
    input.Amount = edtAmount->Value();
    input.Date = edtDate->Value();
    // Split rows are passed on only for a new check to a split payee. The grid is disabled while
    // the loop moves the table's current row, and the cursor ends on the first row.
    if (FMode == TMode::New && IsSplitPerson(input.PersonClass)) {
        grdTrans->setEnabled(false);
        for (FRows->First(); !FRows->Eof(); FRows->Next())
            input.Rows.append({FRows->FieldByName(QStringLiteral("ACCOUNT")).AsString(), FRows->FieldByName(QStringLiteral("ACCOUNT_ID")).Value(),
                               FRows->FieldByName(QStringLiteral("VALUE")).Value(), FRows->FieldByName(QStringLiteral("ACC_TYPE")).AsString()});
        FRows->First();
        grdTrans->setEnabled(true);
    }
    if (const std::optional<TWriteCheckRefusal> refusal = CheckWriteCheck(input)) {
        Warn(this, refusal->Text);
        // Focus holds an object name, so the names given to the widgets in BuildControls must
        // match those the rules use. An unknown name just leaves the focus alone.
        if (refusal->Focus)
            if (auto* focus = findChild<QWidget*>(QString::fromLatin1(refusal->Focus)))
                focus->setFocus();
        return false;
    }
    return true;
}

// Fills FNewCheck from the window and writes it, with the expense lines for a split payee. On
// failure it returns false without clearing any field, so done leaves the window open.
bool TfrmWriteCheck::WriteNew()
{
    TAEDataProvider* gateway = ManagerGateway();
    const QString className = ComboProperty(cbPayTo, QStringLiteral("$ClassName")).ToString();
    const bool split = IsSplitPerson(className);
    try {
        // Posting comes before the amount is read below, because the after-post hook recalculates
        // it. With a posted row of 40.00 and 60.00 still being typed, the amount becomes 100.00
        // only after this call.
        if (split)
            grdTrans->PostEdits();
        // The account and the person are created with just their ids and then moved into the
        // check, which owns them from there on.
        auto bank = std::make_unique<TAEAccount>(gateway);
        bank->SetObjectID(ComboID(cbAccount));
        FNewCheck->SetBankAccount(std::move(bank));
        FNewCheck->SetNumber(edtCheckNo->text());
        FNewCheck->SetReferenceNo(edtReferenceNo->text());
        std::unique_ptr<TAEPerson> person = PersonOfClass(gateway, className, WindowName);
        person->SetObjectID(ComboID(cbPayTo));
        FNewCheck->SetOrigin(std::move(person));
        FNewCheck->SetEntryDate(edtDate->Value());
        FNewCheck->SetAmount(edtAmount->Value());
        FNewCheck->SetDescription(edtMemo->toPlainText());
        FNewCheck->SetToPrint(cbxToPrint->isChecked() ? 1 : 0);
        std::vector<TCheckExpenseLine> lines;
        if (split) {
            for (FRows->First(); !FRows->Eof(); FRows->Next())
                lines.push_back({FRows->FieldByName(QStringLiteral("ACCOUNT_ID")).Value(), FRows->FieldByName(QStringLiteral("DESCRIPTION")).Value(),
                                 FRows->FieldByName(QStringLiteral("VALUE")).AsCurrency()});
        }
        WriteCheck(*FNewCheck, split, lines);
        if (split)
            FRows->First();
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // The failure may have struck in the middle of the row loop, so the cursor is put back on
        // the first row.
        if (!FRows->IsEmpty())
            FRows->First();
        // Nothing was written: the entries stay for another try.
        if (split)
            Warn(this, QStringLiteral("Cannot save changes.\r\n") + lw::ExceptionMessage(e));
        else
            lw::ui::Application::HandleException(e);
        return false;
    }
    // The account is remembered only after a successful write, so a cancelled or failed check does
    // not change what Open preselects next time.
    if (Manage()) {
        TEzRegistry registry(Manage()->DataProvider());
        registry.SetRootKey(QStringLiteral("HKEY_CURRENT_USER"));
        if (registry.OpenKey(CheckKey, true))
            registry.WriteValue(LastAccount, ComboID(cbAccount));
    }
    return true;
}

// Writes just the four fields that edit mode leaves open: number, reference, date and memo. A
// false result makes done keep the window open.
bool TfrmWriteCheck::UpdateHeader()
{
    try {
        FCheck->SetNumber(edtCheckNo->text());
        FCheck->SetReferenceNo(edtReferenceNo->text());
        FCheck->SetEntryDate(edtDate->Value());
        FCheck->SetDescription(edtMemo->toPlainText());
        FCheck->EditCheck();
        return true;
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
        return false;
    }
}

void TfrmWriteCheck::PrintCheck()
{
    try {
        TfrmPrintSettings settings(this);
        // The id list ends each id with a semicolon, so a check with id 42 is passed as "42;"
        // together with a count of 1 and its amount.
        settings.SetChecks(FCheck->ObjectID() + QLatin1Char(';'), 1, FCheck->Amount());
        // -1.00: the load failed and said so.
        if (settings.LoadCheck(FCheck->ObjectID()) != Currency::FromInt(-1))
            lw::ui::ModalRunner::Exec(settings);
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Warn(this, QStringLiteral("frmPrintChecks: btnOk ") + lw::ExceptionMessage(e));
    }
}

// QDialog's accept and reject both arrive here, so overriding done covers the buttons, Escape and
// the title bar's close button. Anything but Accepted closes without validating or writing.
void TfrmWriteCheck::done(int result)
{
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    // In view mode OK means print. The window closes afterwards whether or not the printing went
    // through, since PrintCheck reports ordinary errors itself.
    if (FMode == TMode::View) {
        PrintCheck();
        QDialog::done(result);
        return;
    }
    if (!Validate())
        return;
    if (FMode == TMode::Edit) {
        if (UpdateHeader())
            QDialog::done(result);
        return;
    }
    // Returning without QDialog::done keeps the window open. After a successful write
    // CloseOrStayOpen decides between closing and clearing for the next check.
    if (WriteNew())
        CloseOrStayOpen(result);
}
