/*
 * Records opening balances for a list of vendors or customers, typed as a debit or a credit per
 * person. The type combo decides which persons LoadPersons() puts into the in-memory table behind
 * the grid. Apply checks date, equity account and amounts, then posts one operation per filled row
 * in a single transaction. After success the list is loaded again with blank amounts; after a
 * failure the typed amounts stay for another try.
 */
#include "transactions/payments/frmOpeningBalance.h"

#include "transactions/payments/PayBillsRules.h"
#include "transactions/payments/PaymentGrids.h"
#include "transactions/common/TransactionCombos.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "controls/manager/ManageUtils.h"
#include "engine/operations/AEBusinessRule.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEPerson.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/ScopedTransaction.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>

using lw::db::FieldType;

namespace {

// These texts are more than captions: Kind() compares the combo's text with one of them, and
// Apply() uses them to look up the company's default account. A change of wording affects both.
const QString Payable = QStringLiteral("Accounts Payable");
const QString Receivable = QStringLiteral("Accounts Receivable");

}  // namespace

// Folds the two columns into one signed amount: a debit of 50 gives 50, a credit of 20 gives -20.
// The debit is taken first if both are filled. Null and zero count as empty, and a row with
// nothing in either column gives no amount and is not posted.
std::optional<Currency> OpeningBalanceAmount(const Variant& debit, const Variant& credit)
{
    if (!debit.IsEmptyOrNull() && debit.ToCurrency() != Currency())
        return debit.ToCurrency();
    if (!credit.IsEmptyOrNull() && credit.ToCurrency() != Currency())
        return -credit.ToCurrency();
    return std::nullopt;
}

TfrmOpeningBalance::TfrmOpeningBalance(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("frmOpeningBalance"));
    setWindowTitle(QStringLiteral("Record Opening Balances"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbType = new QComboBox(this);
    cbType->setObjectName(QStringLiteral("cbType"));
    cbType->addItems({Payable, Receivable});
    edtDate = new lw::ui::DateEdit(this);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    cbAccount = new TEZComboBoxEx(this);
    cbAccount->setObjectName(QStringLiteral("cbAccount"));
    cbAccount->setMinimumWidth(280);
    form->addRow(QStringLiteral("Open &Balance for:"), cbType);
    form->addRow(QStringLiteral("Date As Of:"), edtDate);
    form->addRow(QStringLiteral("Equity Account:"), cbAccount);
    layout->addLayout(form);
    grdView = new lw::ui::DataGrid(this);
    grdView->setObjectName(QStringLiteral("grdView"));
    layout->addWidget(grdView, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&Apply"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    // LoadPersons() appends rows by position, so the order of these fields must match it. ID is
    // not shown in the grid but is what Apply() posts with.
    FPersons = std::make_unique<lw::db::MemTable>(QVector<lw::db::FieldDef>{{QStringLiteral("CODE"), FieldType::String, 64},
                                                                           {QStringLiteral("NAME"), FieldType::String, 36},
                                                                           {QStringLiteral("DEBIT"), FieldType::Currency},
                                                                           {QStringLiteral("CREDIT"), FieldType::Currency},
                                                                           {QStringLiteral("ID"), FieldType::String, 10}});
    // A row carries a debit or a credit: the one just typed wins.
    FPersons->SetBeforePost([this](lw::db::MemTable& table) { ClearOtherSide(table); });
    // Rows come from the person list alone; the guard refuses rows added by the user.
    FPersons->SetInsertGuard([](lw::db::MemTable&) { return false; });
    const auto column = [](const char* field, const char* title, int width, bool readOnly) {
        lw::ui::DataGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = QString::fromLatin1(title);
        c.Width = width * 7;
        c.ReadOnly = readOnly;
        return c;
    };
    // ClearOtherSide() knows the columns by position, with Debit as 2 and Credit as 3, so moving
    // or adding columns here means changing it too.
    grdView->SetColumns({column("CODE", "Code", 14, true), column("NAME", "Name", 57, true), column("DEBIT", "Debit", 15, false),
                         column("CREDIT", "Credit", 15, false)});
    grdView->SetTable(FPersons.get());

    edtDate->SetValue(std::floor(lw::Today()));
    if (Manage())
        Manage()->RestoreFormState(this);
    SetupAccountCombo(cbAccount, QStringLiteral("AccountType='E'"));
    // Connected after the state is restored, so a restored type does not load the list early; the
    // call at the end loads it for the type then selected.
    connect(cbType, &QComboBox::currentIndexChanged, this, [this] { LoadPersons(); });
    connect(ok, &QPushButton::clicked, this, [this] { btnOkClick(); });
    LoadPersons();
}

TfrmOpeningBalance::~TfrmOpeningBalance()
{
    if (Manage())
        Manage()->SaveFormState(this);
    // The grid is a child widget and outlives FPersons, so it has to release the table before the
    // members are destroyed.
    grdView->SetTable(nullptr);
}

// The code "C" or "V" chooses the class of person to list and is also posted with the operation.
QString TfrmOpeningBalance::Kind() const
{
    return cbType->currentText() == Receivable ? QStringLiteral("C") : QStringLiteral("V");
}

// Presets the type from FPersonType; any other text leaves the combo as it is. The list is loaded
// explicitly because the combo sends no signal when its type does not change.
void TfrmOpeningBalance::ApplyParameters()
{
    if (FPersonType == QLatin1String("Vendor"))
        cbType->setCurrentText(Payable);
    else if (FPersonType == QLatin1String("Customer"))
        cbType->setCurrentText(Receivable);
    LoadPersons();
}

// Replaces the rows with a fresh list for the current type, which discards the amounts typed so
// far. The grid, the insert guard and the post hook are all taken off during the refill and put
// back at the end.
void TfrmOpeningBalance::LoadPersons()
{
    TAEDataProvider* gateway = Manage() ? Manage()->Gateway() : nullptr;
    grdView->setUpdatesEnabled(false);
    grdView->SetTable(nullptr);
    // The guard would refuse the appended rows as well, so it is lifted until the list is filled.
    FPersons->SetInsertGuard({});
    // Kept so that the same hook can be put back; ClearOtherSide() looks at the grid's current
    // cell, which means nothing during a refill.
    const auto beforePost = FPersons->BeforePost();
    FPersons->SetBeforePost({});
    while (!FPersons->IsEmpty()) {
        FPersons->First();
        FPersons->Delete();
    }
    // Without a gateway the list simply stays empty.
    if (gateway) {
        std::unique_ptr<TAEPerson> person = Kind() == QLatin1String("C") ? std::unique_ptr<TAEPerson>(std::make_unique<TAECustomer>(gateway))
                                                                         : std::unique_ptr<TAEPerson>(std::make_unique<TAEVendor>(gateway));
        lw::db::RecordSetPtr list = person->OpenPersonList();
        // The fields are read by position: 0 is the id, 1 the code, 2 the name. Both amounts start
        // as null.
        for (list->First(); !list->Eof(); list->Next())
            FPersons->AppendRow({list->Fields(1).Value(), list->Fields(2).Value(), Variant::Null(), Variant::Null(),
                                 list->Fields(0).Value().ToString()});
    }
    FPersons->First();
    FPersons->SetBeforePost(beforePost);
    FPersons->SetInsertGuard([](lw::db::MemTable&) { return false; });
    grdView->SetTable(FPersons.get());
    grdView->setUpdatesEnabled(true);
}

// Tells the side just typed by the grid's current column. With a debit of 50 in the row and 20
// typed under Credit, column 3 is current and the debit is cleared. In another column, or without
// a current cell, both values stay.
void TfrmOpeningBalance::ClearOtherSide(lw::db::MemTable& table)
{
    const QModelIndex current = grdView->currentIndex();
    const int column = current.isValid() ? current.column() : -1;
    lw::db::Field& debit = table.FieldByName(QStringLiteral("DEBIT"));
    lw::db::Field& credit = table.FieldByName(QStringLiteral("CREDIT"));
    // The null test matters: emptying one cell must not wipe the amount on the other side.
    if (column == 3 && !credit.IsNull())
        debit.Clear();
    else if (column == 2 && !debit.IsNull())
        credit.Clear();
}

void TfrmOpeningBalance::btnOkClick()
{
    // Posts the cell still being edited, so that its amount takes part in the checks and the
    // posting.
    grdView->PostEdits();
    if (!AcceptEntryDate(edtDate->Value(), this))
        return;
    if (GetComboValue(cbAccount).IsEmptyOrNull()) {
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("You should select Equity Account."), mtInformation, mbOK,
                                 std::nullopt, this);
        return;
    }
    bool any = false;
    // Stops at the first row that has an amount; one is enough to go on.
    for (FPersons->First(); !FPersons->Eof() && !any; FPersons->Next())
        any = OpeningBalanceAmount(FPersons->FieldByName(QStringLiteral("DEBIT")).Value(),
                                   FPersons->FieldByName(QStringLiteral("CREDIT")).Value())
                  .has_value();
    FPersons->First();
    if (!any) {
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("You should enter amount of Open Balance"), mtWarning, mbOK,
                                 std::nullopt, this);
        return;
    }
    // The reload clears the amounts, so a second click does not post the same balances again.
    // After a failure the rows are left alone.
    if (Apply())
        LoadPersons();
}

// Posts the filled rows, all or none, and tells whether it worked. Errors are shown here, so the
// caller needs no message of its own.
bool TfrmOpeningBalance::Apply()
{
    const QString kind = Kind();
    const QString label = kind == QLatin1String("C") ? Receivable : Payable;
    try {
        // The control account is settled before the transaction opens, as every posting needs it
        // opposite the equity account.
        const Variant control = CompanyDefaultAccount(label);
        if (control.IsEmptyOrNull())
            RefuseMissingDefaultAccount(label);
        TEZDataProvider* provider = Manage()->DataProvider();
        TEzAggregableObject* employee = Manage()->CurrentEmployee();
        const Variant equity = GetComboValue(cbAccount);
        ScopedTransaction transaction(*provider);
        TAEBusinessRule rule(provider);
        // One person object serves all rows; just its id is changed before each posting.
        auto person = TEzAggregableObject::Create(provider, QStringLiteral("CDEPerson"));
        for (FPersons->First(); !FPersons->Eof(); FPersons->Next()) {
            const std::optional<Currency> amount = OpeningBalanceAmount(FPersons->FieldByName(QStringLiteral("DEBIT")).Value(),
                                                                        FPersons->FieldByName(QStringLiteral("CREDIT")).Value());
            if (!amount)
                continue;
            person->SetObjectID(FPersons->FieldByName(QStringLiteral("ID")).Value());
            rule.AddOperation(QStringLiteral("Opening_Balance"), *amount, QStringLiteral("Account Opening Balance"), equity, control,
                              person.get(), QString(), Variant::Null(), kind);
            // Nothing posted is a failure, not a row to pass over.
            if (rule.PostOperation(employee, edtDate->Value()) < 0)
                throw lw::Exception(QStringLiteral("The opening balance of %1 could not be posted.")
                                        .arg(FPersons->FieldByName(QStringLiteral("NAME")).AsString()));
        }
        // Reached only when every row with an amount has been posted.
        transaction.Commit();
    } catch (const lw::EAbort&) {
        throw;
    } catch (const ERefusal& e) {
        // Handled ahead of the general case, so a refusal appears as a warning with its own text
        // and not as an error.
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), e.Message(), mtWarning, mbOK, std::nullopt, this);
        return false;
    } catch (const std::exception& e) {
        // The exception may have left the cursor in the middle of the list, so it goes back to the
        // first row.
        FPersons->First();
        lw::ui::MessageBox::Show(QStringLiteral("Error"), lw::ExceptionMessage(e), mtError, mbOK, std::nullopt, this);
        return false;
    }
    return true;
}
