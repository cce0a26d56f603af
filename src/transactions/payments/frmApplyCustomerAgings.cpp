/*
 * Shows the aging charges of customers that are not yet fully applied and applies the ones the
 * user marks. Prepare stores the filters and the date, LoadInterests reads the matching rows with
 * them, and HasUnappliedInterest answers from those rows, so they have to be called in that order.
 * On show, the rows with something left are copied into an in-memory table that the grid edits.
 * Accepting the dialog posts the edit in progress and runs one stored procedure per marked row,
 * and the dialog closes only if that succeeds.
 */
#include "transactions/payments/frmApplyCustomerAgings.h"

#include "transactions/common/DialogButtons.h"
#include "transactions/common/WindowHelpers.h"

#include "controls/grids/GridTitleSort.h"
#include "controls/manager/IManage.h"
#include "engine/operations/AEDataProvider.h"
#include "platform/core/Exception.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/app/MessageBox.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

using lw::db::FieldType;

namespace {

constexpr char WindowName[] = "Apply Customer Agings";

// A total of 50.00 with 20.00 applied leaves 30.00. The result is 0 or negative once a row is
// fully applied, so callers test for above 0.
Currency Unapplied(const lw::db::RecordSet& interests)
{
    return interests.FieldByName(QStringLiteral("TOTAL_INTEREST")).AsCurrency() -
           interests.FieldByName(QStringLiteral("APPLIED_INTEREST")).AsCurrency();
}

}  // namespace

QString AgingIdList(const QString& text)
{
    // Exactly "ALL" must pass unchanged, as the steps below would turn it into "ALL;". Any other
    // text loses its spaces and ends in a semicolon: "12; 15" becomes "12;15;", while an empty
    // text stays empty.
    if (text == QLatin1String("ALL"))
        return text;
    QString cleaned = text;
    cleaned.remove(QLatin1Char(' '));
    if (!cleaned.isEmpty() && !cleaned.endsWith(QLatin1Char(';')))
        cleaned += QLatin1Char(';');
    return cleaned;
}

TfrmApplyCustomerAgings::TfrmApplyCustomerAgings(QWidget* owner) : QDialog(owner), FDate(lw::Today())
{
    setObjectName(QStringLiteral("frmApplyCustomerAgings"));
    setWindowTitle(QStringLiteral("Apply Customer Agings"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    resize(880, 360);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("&Select Customer Agings to Apply, Modify Amount to Apply if Necessary:"), this);
    layout->addWidget(label);
    FGrid = new lw::ui::DataGrid(this);
    FGrid->setObjectName(QStringLiteral("grdAgings"));
    label->setBuddy(FGrid);
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // The width is given in digits and widened to fit the title if that is longer, plus 16 pixels.
    // With 8-pixel digits, a width of 12 gives 96 + 16 = 112 unless the title needs more.
    const auto column = [&](const char* field, const char* title, int width, bool readOnly,
                            lw::ui::DataGridColumn::Kind kind = lw::ui::DataGridColumn::Kind::Text) {
        lw::ui::DataGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = QString::fromLatin1(title);
        c.Width = std::max(width * charWidth, fontMetrics().horizontalAdvance(c.Title)) + 16;
        c.ReadOnly = readOnly;
        c.ColumnKind = kind;
        return c;
    };
    // Only the mark and the amount to apply can be edited. The field names must match those of the
    // table defined below.
    FGrid->SetColumns({column("SELECTED", "Select", 5, false, lw::ui::DataGridColumn::Kind::CheckBox),
                       column("INVOICE_NUMBER", "Invoice", 12, true), column("CUSTOMER_NAME", "Customer", 27, true),
                       column("TOTAL_AGING", "Total Aging", 10, true), column("APPLIED_AGING", "Applied Aging", 10, true),
                       column("UNAPPLIED_AGING", "Unapplied Aging", 10, true), column("APPLY_AMT", "Amount To Apply", 10, false)});
    layout->addWidget(FGrid, 1);
    AddDialogButtons(this, layout, false);

    // INVOICE_ID and CUSTOMER have no grid column; they travel with the row for the procedure call
    // in ApplySelected.
    FAgings = std::make_unique<lw::db::MemTable>(QVector<lw::db::FieldDef>{
        {QStringLiteral("SELECTED"), FieldType::Boolean},
        {QStringLiteral("INVOICE_NUMBER"), FieldType::String, 20},
        {QStringLiteral("CUSTOMER_NAME"), FieldType::String, 255},
        {QStringLiteral("TOTAL_AGING"), FieldType::Currency},
        {QStringLiteral("APPLIED_AGING"), FieldType::Currency},
        {QStringLiteral("UNAPPLIED_AGING"), FieldType::Currency},
        {QStringLiteral("APPLY_AMT"), FieldType::Currency},
        {QStringLiteral("INVOICE_ID"), FieldType::String, 20},
        {QStringLiteral("CUSTOMER"), FieldType::String, 50}});
    // An amount that is not above 0, or above what is left, becomes what is left.
    FAgings->SetBeforePost([](lw::db::MemTable& table) {
        // With 30.00 left, an entry of 45.00, 0 or -5.00 becomes 30.00, while 12.50 stays.
        lw::db::Field& amount = table.FieldByName(QStringLiteral("APPLY_AMT"));
        const Currency unapplied = table.FieldByName(QStringLiteral("UNAPPLIED_AGING")).AsCurrency();
        if (amount.AsCurrency() <= Currency() || amount.AsCurrency() > unapplied)
            amount.SetValue(unapplied);
    });
    FGrid->SetTable(FAgings.get());
    // Without a manager the dialog still works, but has no restored state and no sorting set up
    // here.
    if (Manage()) {
        Manage()->RestoreFormState(this);
        FSorting = std::make_unique<TDataGridSorting>(*FGrid);
        Manage()->SetupGrid(FSorting.get());
    }
}

TfrmApplyCustomerAgings::~TfrmApplyCustomerAgings()
{
    // The grid is a child widget, deleted by the base class only after the members are gone. It
    // must let go of the table here, before FAgings is destroyed, and the sorting built on the
    // grid goes first.
    FSorting.reset();
    FGrid->SetTable(nullptr);
}

void TfrmApplyCustomerAgings::Prepare(const QString& invoices, const QString& customers, lw::TDateTime date)
{
    // Only stores the values; rows that are already loaded do not change until LoadInterests runs
    // again.
    FInvoices = invoices;
    FCustomers = customers;
    FDate = date;
}

void TfrmApplyCustomerAgings::LoadInterests()
{
    Variant result;
    // The values must stay in the order of the parameter names: date, customers, invoices.
    RequiredGateway(WindowName)->OpenProc(FInterests, QStringLiteral("ae_ar_aging_interests"), QStringLiteral("current_date; customers; invoices"),
                        {Variant::FromDate(FDate), AgingIdList(FCustomers), AgingIdList(FInvoices)}, result);
}

bool TfrmApplyCustomerAgings::HasUnappliedInterest()
{
    // Gives false when nothing has been loaded; it does not load by itself.
    if (!FInterests)
        return false;
    for (FInterests->First(); !FInterests->Eof(); FInterests->Next())
        if (Unapplied(*FInterests) > Currency())
            return true;
    return false;
}

void TfrmApplyCustomerAgings::showEvent(QShowEvent* event)
{
    // Rows loaded before the dialog is shown are reused. The grid's table is rebuilt from them at
    // each show, with all marks cleared.
    if (!FInterests)
        LoadInterests();
    FillAgings();
    QDialog::showEvent(event);
}

void TfrmApplyCustomerAgings::FillAgings()
{
    FGrid->setUpdatesEnabled(false);
    lw::db::MemTable& table = *FAgings;
    // The guard left by an earlier fill refuses inserts and would block the Append calls below.
    table.SetInsertGuard({});
    // The grid is detached so that it does not follow the deletes and appends; it gets the table
    // back once the rows are complete.
    FGrid->SetTable(nullptr);
    while (!table.IsEmpty()) {
        table.First();
        table.Delete();
    }
    for (FInterests->First(); !FInterests->Eof(); FInterests->Next()) {
        const Currency unapplied = Unapplied(*FInterests);
        if (unapplied <= Currency())
            continue;
        table.Append();
        table.FieldByName(QStringLiteral("SELECTED")).SetValue(false);
        table.FieldByName(QStringLiteral("INVOICE_NUMBER")).SetValue(FInterests->FieldByName(QStringLiteral("INVOICE_NUMBER")).Value());
        table.FieldByName(QStringLiteral("CUSTOMER_NAME")).SetValue(FInterests->FieldByName(QStringLiteral("CUSTOMER_NAME")).Value());
        table.FieldByName(QStringLiteral("TOTAL_AGING")).SetValue(FInterests->FieldByName(QStringLiteral("TOTAL_INTEREST")).AsCurrency());
        table.FieldByName(QStringLiteral("APPLIED_AGING")).SetValue(FInterests->FieldByName(QStringLiteral("APPLIED_INTEREST")).AsCurrency());
        table.FieldByName(QStringLiteral("UNAPPLIED_AGING")).SetValue(unapplied);
        // The full remainder is offered, so marking a row is enough to apply all of it.
        table.FieldByName(QStringLiteral("APPLY_AMT")).SetValue(unapplied);
        // The names change here: SOURCE_ID is kept as INVOICE_ID, and CUSTOMER_ID as CUSTOMER.
        table.FieldByName(QStringLiteral("INVOICE_ID")).SetValue(FInterests->FieldByName(QStringLiteral("SOURCE_ID")).AsString());
        table.FieldByName(QStringLiteral("CUSTOMER")).SetValue(FInterests->FieldByName(QStringLiteral("CUSTOMER_ID")).AsString());
        table.Post();
    }
    table.First();
    // The user edits marks and amounts only and cannot add rows.
    table.SetInsertGuard([](lw::db::MemTable&) { return false; });
    FGrid->SetTable(FAgings.get());
    FGrid->setUpdatesEnabled(true);
}

void TfrmApplyCustomerAgings::done(int result)
{
    if (result == QDialog::Accepted) {
        // An amount still being edited must reach the table, and pass its limit check, before
        // ApplySelected reads it.
        FGrid->PostEdits();
        // Returning without the base call keeps the dialog open.
        if (!ApplySelected())
            return;
    }
    QDialog::done(result);
}

// All selected rows are applied in one transaction: a refused row asks whether to go
// on without it; No, or an error, takes every row back and keeps the dialog open.
bool TfrmApplyCustomerAgings::ApplySelected()
{
    lw::db::MemTable& table = *FAgings;
    bool any = false;
    for (table.First(); !table.Eof(); table.Next())
        any = any || table.FieldByName(QStringLiteral("SELECTED")).AsBoolean();
    // With nothing marked there is nothing to apply, so the dialog closes without starting a
    // transaction.
    if (!any)
        return true;
    TAEDataProvider* gateway = RequiredGateway(WindowName);
    // Blocks input while the rows are walked; each way out below has to enable the dialog again.
    setEnabled(false);
    bool applied = true;
    try {
        gateway->BeginTrans();
        for (table.First(); !table.Eof(); table.Next()) {
            if (!table.FieldByName(QStringLiteral("SELECTED")).AsBoolean())
                continue;
            Variant result;
            gateway->ExecProc(QStringLiteral("ae_br_apply_AR_aging_simplified"),
                              QStringLiteral("ENTRY_DATE; BRANCH_ID; INVOICE_ID; INVOICE_NUMBER; CUSTOMER_ID; AMOUNT; LOGIN_ID"),
                              {Variant::FromDate(FDate), gateway->BranchID(), table.FieldByName(QStringLiteral("INVOICE_ID")).Value(),
                               table.FieldByName(QStringLiteral("INVOICE_NUMBER")).Value(),
                               table.FieldByName(QStringLiteral("CUSTOMER")).Value(),
                               table.FieldByName(QStringLiteral("APPLY_AMT")).AsCurrency(), gateway->LoginID()},
                              result);
            // Only a result of -1 counts as a refusal; an empty or null result counts as applied.
            // If the second of three rows is refused, Yes goes on to the third and commits, while
            // No also takes back the first.
            if (!result.IsEmptyOrNull() && result.ToInt() == -1 &&
                lw::ui::MessageBox::Show(QStringLiteral("Error"), QStringLiteral("Error occured while applying aging. Do you want to continue?"),
                                         mtError, mbYes | mbNo, std::nullopt, this) != mrYes) {
                applied = false;
                break;
            }
        }
        if (applied)
            gateway->CommitTrans();
        else
            gateway->RollbackTrans();
    } catch (const lw::EAbort&) {
        // The exception may come from BeginTrans itself, so a rollback is made only if a
        // transaction is open. An abort is passed on to the caller without a message.
        if (gateway->InTransaction())
            gateway->RollbackTrans();
        setEnabled(true);
        throw;
    } catch (const lw::Exception& e) {
        // The rollback comes before the message, so the transaction is not held open while the
        // user reads it.
        if (gateway->InTransaction())
            gateway->RollbackTrans();
        lw::ui::MessageBox::Show(QStringLiteral("Error"), e.Message(), mtError, mbOK, std::nullopt, this);
        applied = false;
    }
    setEnabled(true);
    return applied;
}
