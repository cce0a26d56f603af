/*
 * Takes in money as TAECheck objects, or shows an existing check read-only. The static creators
 * choose the mode, the constructor builds the controls and the split-row table, and Open then
 * fills the lists and settles the layout through ApplySplit. On OK, done runs Validate and then
 * WriteSingle or WriteSplit; both build their checks with NewCheck and hand them to
 * ReceivePayments in one call. Split rows live in FRows, whose post hooks complete and total them,
 * while FCustomers supplies the names and default branches for the grid, the F3 lookup and
 * FillRow.
 */
#include "transactions/payments/frmReceivePaymentsFromCustomer.h"

#include "transactions/common/WindowHelpers.h"
#include "codes/LedgerCodes.h"
#include "transactions/banking/BankingSupport.h"
#include "transactions/common/CheckFormLayout.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/combos/ILookupKeysDialog.h"
#include "controls/manager/IManage.h"
#include "engine/actions/ReceivePayments.h"
#include "engine/operations/AEAccount.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEPerson.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/db/MemTable.h"
#include "platform/ui/widgets/CurrencyEdit.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/DataGridModel.h"
#include "platform/ui/widgets/DateEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

// Also the key under which the stay-open choice is read back in Open.
const QString WindowName = QStringLiteral("frmReceivePaymentsFromCustomer");
// Prefix of the error messages; WriteSingle tests for it so that a text does not carry it twice.
const QString Caption = QStringLiteral("frmReceivePaymentsFromCustomer: ");

}  // namespace

// An id of -1 opens the window for a new payment. Any other id yields a check that has just its ID
// set; the data is read later, in ShowPayment.
TfrmReceivePaymentsFromCustomer* TfrmReceivePaymentsFromCustomer::CreateByID(QWidget* owner, int id)
{
    if (id == -1)
        return new TfrmReceivePaymentsFromCustomer(owner, nullptr, nullptr);
    auto check = std::make_unique<TAECheck>(ManagerGateway());
    check->SetObjectID(QString::number(id));
    // The raw pointer is taken before the call because argument evaluation order is unspecified:
    // with check.get() in the same list as the move, the owner could already be empty when it is
    // read.
    TAECheck* payment = check.get();
    return new TfrmReceivePaymentsFromCustomer(owner, payment, std::move(check));
}

// The check stays the caller's: the window keeps a plain pointer and shows the values as they are,
// without calling Load. The object has to outlive the window's use of it.
TfrmReceivePaymentsFromCustomer* TfrmReceivePaymentsFromCustomer::CreateWithPayment(QWidget* owner, TAECheck* check)
{
    return new TfrmReceivePaymentsFromCustomer(owner, check, nullptr);
}

// FPayment is the pointer that is read throughout; FOwnedPayment is filled just for CreateByID and
// then holds the same object, which ties its lifetime to the window.
TfrmReceivePaymentsFromCustomer::TfrmReceivePaymentsFromCustomer(QWidget* owner, TAECheck* payment, std::unique_ptr<TAECheck> owned)
    : TCheckDialog(owner, WindowName, QStringLiteral("Receive Payments")), FPayment(payment), FOwnedPayment(std::move(owned))
{
    resize(520, 244);
    setMinimumWidth(480);

    const TCheckFormGrid form(this, QStringLiteral("Payment Information"));
    QVBoxLayout* layout = form.Layout;
    QGroupBox* group = form.Group;
    QGridLayout* grid = form.Grid;
    cbAccount = new TEZComboBoxEx(group);
    form.Field(cbAccount, "cbAccount", QStringLiteral("&Cash/Bank:"), 0, 1, 1, 3);
    cbPayer = new TEZComboBoxEx(group);
    lblReceiveFrom = form.Field(cbPayer, "cbPayer", QStringLiteral("Receive &From:"), 1, 1, 1, 3);
    cbAccountEP = new TEZComboBoxEx(group);
    lblAccountEP = form.Field(cbAccountEP, "cbAccountEP", QStringLiteral("&Get From Account:"), 2, 1, 1, 3);
    edtDate = new lw::ui::DateEdit(group);
    form.Field(edtDate, "edtDate", QStringLiteral("&Date:"), 3, 1);
    edtCheckNumber = new QLineEdit(group);
    form.Field(edtCheckNumber, "edtCheckNumber", QStringLiteral("&Check No.:"), 3, 3);
    edtReferenceNo = new QLineEdit(group);
    form.Field(edtReferenceNo, "edtReferenceNo", QStringLiteral("&Reference No.:"), 4, 3);
    edtAmount = new lw::ui::CurrencyEdit(group);
    edtAmount->setMaxLength(18);
    lblAmount = form.Field(edtAmount, "edtAmount", QStringLiteral("&Amount:"), 4, 1);
    mmDescription = new QPlainTextEdit(group);
    mmDescription->setFixedHeight(38);
    form.Field(mmDescription, "mmDescription", QStringLiteral("&Memo:"), 5, 1, 1, 3);
    cbxToDefaultBranch = new QCheckBox(QStringLiteral("To Default Branch"), group);
    cbxToDefaultBranch->setObjectName(QStringLiteral("cbxToDefaultBranch"));
    // WriteSplit reads this state even while the box is hidden, so by default split rows go to
    // each customer's own default branch.
    cbxToDefaultBranch->setChecked(true);
    grid->addWidget(cbxToDefaultBranch, 6, 1);
    cbxSplit = new QCheckBox(QStringLiteral("&Split"), group);
    cbxSplit->setObjectName(QStringLiteral("cbxSplit"));
    grid->addWidget(cbxSplit, 6, 3);
    layout->addWidget(group);

    grdMultiple = new lw::ui::DataGrid(this);
    grdMultiple->setObjectName(QStringLiteral("grdMultiple"));
    lblSplit = new QLabel(QStringLiteral("&Select Customers and Amounts:"), this);
    lblSplit->setBuddy(grdMultiple);
    layout->addWidget(lblSplit);
    layout->addWidget(grdMultiple, 1);

    AddStayOpenButtons(layout, QStringLiteral("&OK"), QStringLiteral("&Cancel"));

    // These start hidden: PayerChanged shows the first three for certain payer classes, and Open
    // shows the split box if the user setting allows it.
    lblAccountEP->hide();
    cbAccountEP->hide();
    cbxToDefaultBranch->hide();
    cbxSplit->hide();

    // The grid shows CUSTOMER_ID and VALUE. CUSTOMER and BRANCH_ID are carried along unseen and
    // are filled by FillRow from the chosen ID.
    FRows = std::make_unique<lw::db::MemTable>(QVector<lw::db::FieldDef>{
        {QStringLiteral("CUSTOMER"), lw::db::FieldType::String, 255},
        {QStringLiteral("CUSTOMER_ID"), lw::db::FieldType::String, 50},
        {QStringLiteral("VALUE"), lw::db::FieldType::Currency},
        {QStringLiteral("BRANCH_ID"), lw::db::FieldType::String, 50}});
    // BeforeRowPost may still change the row's fields, so it has to run before the row is stored;
    // the total is taken afterwards, when the new amount counts.
    FRows->SetBeforePost([this](lw::db::MemTable&) { BeforeRowPost(); });
    FRows->SetAfterPost([this](lw::db::MemTable&) { SumRows(); });
    grdMultiple->SetTable(FRows.get());
    grdMultiple->installEventFilter(this);
    connect(cbxSplit, &QCheckBox::clicked, this, &TfrmReceivePaymentsFromCustomer::ApplySplit);

    // Comes last because Open uses the combos, the grid and FRows.
    Open();
}

TfrmReceivePaymentsFromCustomer::~TfrmReceivePaymentsFromCustomer()
{
    RememberStayOpen();
    // Members such as FRows are destroyed before the child widgets, which Qt deletes in the
    // QWidget base destructor. The grid therefore has to let go of its table here, or it would be
    // left pointing at a destroyed one.
    grdMultiple->SetTable(nullptr);
    cbAccount->SetCollection(nullptr);
    cbAccountEP->SetCollection(nullptr);
    cbPayer->SetCollection(nullptr);
}

void TfrmReceivePaymentsFromCustomer::Open()
{
    if (ViewMode())
        setWindowTitle(QStringLiteral("Receive Payments Details"));
    IManage* manage = Manage();
    if (manage)
        cbxStayOpen->setChecked(manage->GetStayOpen(WindowName));
    // Appends to the existing caption, giving "&Amount:($):", so a second call of Open would add
    // the suffix again.
    lblAmount->setText(lblAmount->text() + QStringLiteral("($):"));

    // The outer parentheses make Status=1 apply to both account types; AND binds tighter than OR,
    // so without them type B accounts of any status would be listed.
    SetupAccountCombo(cbAccount, QStringLiteral("(AccountType='B' or (AccountType='C' and SystemAccount='U')) and Status=1"), false);
    SetupAccountCombo(cbAccountEP, QStringLiteral("Status=1"), true);
    SetupPayerCombo(cbPayer);
    if (cbAccount->count() > 0)
        cbAccount->setCurrentIndex(0);
    if (cbAccountEP->count() > 0)
        cbAccountEP->setCurrentIndex(0);

    // The combos must be filled by now, since ShowPayment selects the account and the payer by ID
    // among their entries.
    if (ViewMode()) {
        ShowPayment();
    } else {
        edtDate->SetValue(lw::Today());
    }

    TAEDataProvider* gateway = ManagerGateway();
    // Without a gateway FCustomers stays unset, the lookup column gets no items, and FillRow and
    // LookupCustomer return at once.
    if (gateway) {
        Variant result;
        gateway->OpenProc(FCustomers, QStringLiteral("ae_person_getall"), QStringLiteral("person_type"), {QStringLiteral("C")}, result);
    }
    lw::ui::DataGridColumn customer;
    customer.FieldName = QStringLiteral("CUSTOMER_ID");
    customer.Title = QStringLiteral("Receive From");
    customer.Width = 41 * fontMetrics().averageCharWidth();
    // The cell stores the ID and displays the text beside it: ID 17 appears as "17 - " followed by
    // the customer's name.
    customer.ColumnKind = lw::ui::DataGridColumn::Kind::Lookup;
    if (FCustomers)
        for (FCustomers->First(); !FCustomers->Eof(); FCustomers->Next()) {
            const QString id = FCustomers->FieldByName(QStringLiteral("ID")).AsString();
            customer.LookupItems.append({Variant(id), id + QStringLiteral(" - ") + FCustomers->FieldByName(QStringLiteral("NAME")).AsString()});
        }
    lw::ui::DataGridColumn amount;
    amount.FieldName = QStringLiteral("VALUE");
    amount.Title = QStringLiteral("Amount");
    amount.Width = 18 * fontMetrics().averageCharWidth();
    grdMultiple->SetColumns({customer, amount});

    connect(cbPayer, &TEZComboBoxEx::Changed, this, &TfrmReceivePaymentsFromCustomer::PayerChanged);

    if (!ViewMode() && gateway) {
        // A missing, empty or false setting leaves split mode unavailable, as the box was hidden
        // in the constructor.
        if (const std::optional<Variant> enabled =
                ReadUserSetting(QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings"), QStringLiteral("EnableSplit")))
            cbxSplit->setVisible(!enabled->IsEmptyOrNull() && enabled->ToBool());
    }
    // For a new payment this also runs ClearForNext, so the payer starts empty while the account
    // preset above stays selected.
    ApplySplit();
}

// The controls are locked before anything is read, so a failed load still leaves a read-only
// window. After a failure the fields not yet reached stay unfilled.
void TfrmReceivePaymentsFromCustomer::ShowPayment()
{
    btnOK->hide();
    for (TEZComboBoxEx* combo : {cbAccount, cbAccountEP, cbPayer}) {
        combo->SetReadOnly(true);
        combo->setEnabled(false);
    }
    edtDate->setEnabled(false);
    // The cast gives the braced list a single element type, which the loop needs to deduce it.
    for (QLineEdit* edit : {edtCheckNumber, edtReferenceNo, static_cast<QLineEdit*>(edtAmount)})
        edit->setReadOnly(true);
    mmDescription->setReadOnly(true);
    cbxSplit->setEnabled(false);
    try {
        // A check handed in through CreateWithPayment skips this and is shown as it stands.
        if (FOwnedPayment)
            FOwnedPayment->Load();
        edtDate->SetValue(FPayment->EntryDate());
        edtCheckNumber->setText(FPayment->Number());
        edtReferenceNo->setText(FPayment->ReferenceNo());
        // The account the payment was received into.
        if (TAEAccount* into = FPayment->BankAccount())
            SelectComboID(cbAccount, into->ObjectID());
        edtAmount->SetValue(FPayment->Amount());
        if (TAEPerson* payer = FPayment->Origin())
            SelectComboID(cbPayer, payer->ObjectID());
        mmDescription->setPlainText(FPayment->Description());
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Warn(this, Caption + QStringLiteral("ShowReceivePayments: ") + lw::ExceptionMessage(e));
    }
}

// An employee or payee needs an account to get the money from, so those controls appear; other
// classes hide them. Validate passes that visibility on as GetFromVisible, and WriteSingle repeats
// the same class test.
void TfrmReceivePaymentsFromCustomer::PayerChanged()
{
    if (ViewMode() || !cbPayer->GetSelectedObject())
        return;
    const QString className = ComboProperty(cbPayer, QStringLiteral("$ClassName")).ToString();
    const bool fromAccount = className == QLatin1String("CDEEmployee") || className == QLatin1String("CDEPayee");
    cbxToDefaultBranch->setVisible(fromAccount);
    cbAccountEP->setVisible(fromAccount);
    lblAccountEP->setVisible(fromAccount);
}

// Runs from Open and on each click of the split box. Split mode swaps the payer for the grid and
// disables the amount, which then follows from the rows. Switching modes discards what was typed,
// except in view mode, where the shown payment must remain.
void TfrmReceivePaymentsFromCustomer::ApplySplit()
{
    const bool split = cbxSplit->isChecked();
    lblReceiveFrom->setVisible(!split);
    cbPayer->setVisible(!split);
    edtAmount->setEnabled(!split);
    lblSplit->setVisible(split);
    grdMultiple->setVisible(split);
    setFixedHeight(split ? 370 : 244);
    if (!ViewMode())
        ClearForNext();
    // Centres the window vertically for its new height: on a screen 1080 pixels high, split mode
    // gives (1080 - 370) / 2 = 355 and single mode 418. The horizontal position is kept.
    if (QScreen* screen = this->screen())
        move(x(), (screen->geometry().height() - height()) / 2);
}

// Resets the fields that belong to one payment. The chosen accounts, the split box and the
// default-branch tick are kept for the next one.
void TfrmReceivePaymentsFromCustomer::ClearForNext()
{
    edtReferenceNo->clear();
    edtCheckNumber->clear();
    mmDescription->clear();
    edtAmount->SetValue(Currency());
    cbPayer->setCurrentIndex(-1);
    // Hidden here directly, because PayerChanged returns early when no payer is selected and would
    // leave them showing.
    lblAccountEP->hide();
    cbAccountEP->hide();
    cbxToDefaultBranch->hide();
    edtDate->SetValue(lw::Today());
    ClearSplitRows();
}

// Copies text, key and default branch of the customer into the current row of FRows, which must
// already be open for editing. The search moves the cursor of FCustomers; an unknown ID leaves the
// row as it was.
void TfrmReceivePaymentsFromCustomer::FillRow(const QString& id)
{
    if (!FCustomers)
        return;
    for (FCustomers->First(); !FCustomers->Eof(); FCustomers->Next())
        if (FCustomers->FieldByName(QStringLiteral("ID")).AsString() == id) {
            FRows->FieldByName(QStringLiteral("CUSTOMER")).SetValue(id + QStringLiteral(" - ") +
                                                                    FCustomers->FieldByName(QStringLiteral("NAME")).AsString());
            FRows->FieldByName(QStringLiteral("CUSTOMER_ID")).SetValue(id);
            FRows->FieldByName(QStringLiteral("BRANCH_ID")).SetValue(FCustomers->FieldByName(QStringLiteral("DEFAULT_BRANCH")).Value());
            return;
        }
}

void TfrmReceivePaymentsFromCustomer::ChooseCustomer(const QString& id)
{
    // Must precede FillRow, which sets fields but does not itself begin an edit.
    EditSplitRow();
    FillRow(id);
}

void TfrmReceivePaymentsFromCustomer::BeforeRowPost()
{
    lw::db::Field& value = FRows->FieldByName(QStringLiteral("VALUE"));
    // Zero and negative amounts become Null: 0 and -5 are cleared, 12.50 stays. Validate then
    // reports the row as one without an amount.
    if (!value.Value().IsEmptyOrNull() && !(value.Value().ToCurrency() > Currency()))
        value.SetValue(Variant::Null());
    // The lookup column writes the key only: the text and default company follow it.
    const QString id = FRows->FieldByName(QStringLiteral("CUSTOMER_ID")).AsString();
    if (!id.isEmpty())
        FillRow(id);
}

void TfrmReceivePaymentsFromCustomer::SumRows()
{
    SumSplitRows({"CUSTOMER_ID", "VALUE"});
}

void TfrmReceivePaymentsFromCustomer::LookupCustomer()
{
    if (!FCustomers || FCustomers->IsEmpty())
        return;
    // The dialog opens on the row's present customer, or on the first customer when there is no
    // row or no key yet.
    Variant key = FRows->IsEmpty() ? Variant::Null() : FRows->FieldByName(QStringLiteral("CUSTOMER_ID")).Value();
    if (key.IsEmptyOrNull()) {
        FCustomers->First();
        key = FCustomers->FieldByName(QStringLiteral("ID")).Value();
    }
    TLookupKeysSettings settings;
    settings.KeyField = QStringLiteral("ID");
    settings.DisplayFields = {QStringLiteral("ID"), QStringLiteral("NAME")};
    TLookupKeyRecord record;
    std::unique_ptr<QStringList> fields;
    SelectLookupKeys(this, FCustomers.get(), key, record, ManagerGateway(), settings, fields);
    // No key came back, so the row keeps its customer.
    if (record.Key.IsEmptyOrNull())
        return;
    ChooseCustomer(record.Key.ToString());
    // The row was written straight to the table, so the view is told to read it again.
    grdMultiple->GridModel()->layoutChanged();
}

// F3 and the keys that append a row are consumed here and do not reach the grid. A loss of focus
// just refreshes the total and is passed on.
bool TfrmReceivePaymentsFromCustomer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdMultiple && event->type() == QEvent::KeyPress && !ViewMode()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F3) {
            LookupCustomer();
            return true;
        }
        if (AppendSplitRowOnKey(*key, grdMultiple))
            return true;
    }
    if (watched == grdMultiple && event->type() == QEvent::FocusOut && !FRows->IsEmpty())
        SumRows();
    return QDialog::eventFilter(watched, event);
}

// Gathers the input into a plain structure and leaves the verdict to CheckReceivePayment, whose
// returned text is the refusal to show. Nothing is written here.
bool TfrmReceivePaymentsFromCustomer::Validate()
{
    // A split amount still being typed counts before anything is read.
    if (cbxSplit->isChecked())
        grdMultiple->PostEdits();
    if (Manage() && !Manage()->IsValidDate(edtDate->Value()))
        return false;
    TReceivePaymentInput input;
    input.Split = cbxSplit->isChecked();
    input.HasPayer = cbPayer->GetSelectedObject() != nullptr;
    input.AccountID = ComboID(cbAccount);
    input.AccountStatus = ComboProperty(cbAccount, QStringLiteral("Status"));
    input.GetFromID = ComboID(cbAccountEP);
    input.GetFromStatus = ComboProperty(cbAccountEP, QStringLiteral("Status"));
    // isHidden reports the control's own state, whereas isVisible would also be false whenever a
    // parent is not on screen.
    input.GetFromVisible = !cbAccountEP->isHidden();
    input.CheckNumber = edtCheckNumber->text();
    input.Amount = edtAmount->Value();
    input.Date = edtDate->Value();
    if (input.Split) {
        // The walk moves the table's current row, which the grid shares, so the grid is disabled
        // meanwhile and the table is put back on its first row. An empty table sets neither row
        // flag.
        grdMultiple->setEnabled(false);
        for (FRows->First(); !FRows->Eof(); FRows->Next()) {
            if (FRows->FieldByName(QStringLiteral("CUSTOMER")).AsString().isEmpty())
                input.RowWithoutCustomer = true;
            const Variant value = FRows->FieldByName(QStringLiteral("VALUE")).Value();
            // 0.01 is the smallest amount accepted; an empty cell or 0 marks the input.
            if (value.IsEmptyOrNull() || value.ToCurrency() < Currency::FromString(QStringLiteral("0.01")))
                input.RowWithoutAmount = true;
        }
        FRows->First();
        grdMultiple->setEnabled(true);
    }
    if (const std::optional<QString> refusal = CheckReceivePayment(input)) {
        Warn(this, *refusal);
        return false;
    }
    return true;
}

namespace {

// A received check of the form's common values; the person and branch come from the caller.
std::unique_ptr<TAECheck> NewCheck(TAEDataProvider* gateway, const QString& accountID, const TfrmReceivePaymentsFromCustomer& form)
{
    // Each call creates a new account object, because SetBankAccount takes ownership. In split
    // mode every check therefore has its own, all with the same ID.
    auto check = std::make_unique<TAECheck>(gateway);
    auto account = std::make_unique<TAEAccount>(gateway);
    account->SetObjectID(accountID);
    check->SetBankAccount(std::move(account));
    check->SetNumber(form.edtCheckNumber->text().trimmed());
    check->SetReferenceNo(form.edtReferenceNo->text().trimmed());
    check->SetEntryDate(form.edtDate->Value());
    check->SetDescription(form.mmDescription->toPlainText());
    check->SetToPrint(lw::codes::NotToPrint);
    return check;
}

}  // namespace

// Writes one check for the selected payer, booked to the gateway's own branch. Returns false after
// a reported failure, which makes done keep the window open.
bool TfrmReceivePaymentsFromCustomer::WriteSingle()
{
    TAEDataProvider* gateway = ManagerGateway();
    try {
        const QString className = ComboProperty(cbPayer, QStringLiteral("$ClassName")).ToString();
        // The payer list mixes classes, so the person object is created from the class name of the
        // selected entry.
        std::unique_ptr<TAEPerson> person = PersonOfClass(gateway, className, WindowName);
        person->SetObjectID(ComboID(cbPayer));
        if (className == QLatin1String("CDEEmployee") || className == QLatin1String("CDEPayee")) {
            auto from = std::make_unique<TAEAccount>(gateway);
            from->SetObjectID(ComboID(cbAccountEP));
            person->SetAccount(std::move(from));
        }
        std::unique_ptr<TAECheck> check = NewCheck(gateway, ComboID(cbAccount), *this);
        check->SetAmount(edtAmount->Value());
        check->SetOrigin(std::move(person));
        check->SetBranchID(gateway->BranchID());
        std::vector<std::unique_ptr<TAECheck>> checks;
        checks.push_back(std::move(check));
        ReceivePayments(*gateway, checks);
        return true;
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // Nothing was written: the window keeps what was typed for another try.
        QString text = lw::ExceptionMessage(e);
        // An exception text that already starts with the window's prefix is shown unchanged.
        if (!text.startsWith(Caption))
            text = Caption + QStringLiteral("FormClose: ") + text;
        Warn(this, text);
        return false;
    }
}

// Makes one check per row; account, number, reference, date and memo are the same on all of them,
// while customer, amount and branch come from the row.
bool TfrmReceivePaymentsFromCustomer::WriteSplit()
{
    TAEDataProvider* gateway = ManagerGateway();
    // Posting runs BeforeRowPost, so the last edited row also has its customer text and branch
    // before it is read.
    grdMultiple->PostEdits();
    try {
        const QString ownBranch = gateway->BranchID();
        std::vector<std::unique_ptr<TAECheck>> checks;
        for (FRows->First(); !FRows->Eof(); FRows->Next()) {
            std::unique_ptr<TAECheck> check = NewCheck(gateway, ComboID(cbAccount), *this);
            check->SetAmount(FRows->FieldByName(QStringLiteral("VALUE")).Value().ToCurrency());
            auto customer = std::make_unique<TAECustomer>(gateway);
            customer->SetObjectID(FRows->FieldByName(QStringLiteral("CUSTOMER_ID")).AsString());
            check->SetOrigin(std::move(customer));
            const QString rowBranch = FRows->FieldByName(QStringLiteral("BRANCH_ID")).AsString();
            // With own branch "1" and row branch "2", a ticked box gives "2"; an unticked box or
            // an empty row branch gives "1".
            const QString branch = cbxToDefaultBranch->isChecked() && !rowBranch.isEmpty() ? rowBranch : ownBranch;
            check->SetBranchID(branch);
            checks.push_back(std::move(check));
        }
        // Called after the loop, so an error while building any row's check means that none of
        // them has been handed over.
        ReceivePayments(*gateway, checks);
        FRows->First();
        return true;
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Warn(this, Caption + QStringLiteral("FormClose: ") + lw::ExceptionMessage(e));
        FRows->First();
        return false;
    }
}

// Accepting, cancelling and closing with a result all pass through here. Cancel and view mode
// close at once. A refused input or a failed write returns without calling the base method, so the
// dialog stays open with its contents.
void TfrmReceivePaymentsFromCustomer::done(int result)
{
    if (result != QDialog::Accepted || ViewMode()) {
        QDialog::done(result);
        return;
    }
    if (!Validate())
        return;
    const bool written = cbxSplit->isChecked() ? WriteSplit() : WriteSingle();
    if (written)
        CloseOrStayOpen(result);
}
