/*
 * Runs a window that shows payments, charges and the adjustments linking them, plus a consolidated
 * list and a statement of account, for vendors or for customers as a setup record decides. The
 * constructor builds registers, list models and controls from that setup, then applies rights and
 * adds menus. A load copies the person and date controls into a register's filter, refreshes it
 * and gives the model its row count. Selecting an operation loads its adjustments and recomputes
 * the buttons, whose state the menus copy. Commands that change data ask a refresh inspector to
 * invalidate the pages.
 */
#include "transactions/payments/frmPaymentChargesAdjustments.h"

#include "codes/LedgerCodes.h"
#include "transactions/common/PageRefresh.h"
#include "transactions/common/TransactionCombos.h"

#include "controls/combos/CurrencyText.h"
#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "controls/manager/IReportManager.h"
#include "engine/operations/AEAdjustment.h"
#include "engine/registers/AEAdjustmentRegistry.h"
#include "engine/security/AEApplicationSecurity.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEOperation.h"
#include "engine/registers/AEOperationRegistry.h"
#include "engine/registers/AEStatementOfAccountRegistry.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/uConsts.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/db/MemTable.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/DataGridModel.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/grids/FooterBar.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <cmath>

using lw::db::FieldType;

namespace {

// Passed to the security check as the parent of the rights below. These strings are lookup keys
// and not labels, so changing a spelling changes which right is asked for.
const QString RightsParent = QStringLiteral("Payment and Charges Adjustment");
const QString UnapplyRight = QStringLiteral("Unapply Adjustment");
const QString ViewCheckRight = QStringLiteral("View check details");
const QString ViewChargeRight = QStringLiteral("View Purchase Order Details");
const QString PaymentsRight = QStringLiteral("View Payment Adjustments");
const QString ChargesRight = QStringLiteral("View Charges Adjustments");
const QString ConsolidatedRight = QStringLiteral("Consolidated view");
// A data value and not a right: SideSelected compares it with an operation's SOURCE_TYPE_FMT to
// decide whether a delete command is enabled.
const QString CheckRegister = QStringLiteral("Check Register");

// The cast is not checked at run time, so the row has to come from a TAEOperationRegistry. The
// column readers depend on BuildControls pairing each column list with a register of the matching
// kind; an adjustment row passed here would be undefined behaviour.
TAEOperationRegistryRecord& Op(TAERegestryRecord& row)
{
    return static_cast<TAEOperationRegistryRecord&>(row);
}

// The same unchecked cast for rows of a TAEAdjustmentRegistry, meant for the PaymentAdjustments
// and ChargeAdjustments columns.
TAEAdjustmentRegistryRecord& Adj(TAERegestryRecord& row)
{
    return static_cast<TAEAdjustmentRegistryRecord&>(row);
}

// Empty and null give a blank cell, while a stored 0 is still formatted as an amount. The overload
// for a plain Currency has no blank case.
QString Money(const Variant& value)
{
    return value.IsEmptyOrNull() ? QString() : FormatCurrencyText(value.ToCurrency());
}

QString Money(Currency value)
{
    return FormatCurrencyText(value);
}

QString DateText(const Variant& value)
{
    return value.IsEmptyOrNull() || value.ToDouble() == 0 ? QString() : lw::FormatMDY(value.ToDouble());
}

QString Text(const Variant& value)
{
    return value.IsEmptyOrNull() ? QString() : value.ToString();
}

// The column readers both setups use.
QString EntryDate(TAERegestryRecord& r)
{
    return DateText(Op(r).ENTRY_DATE);
}

QString OperType(TAERegestryRecord& r)
{
    return Op(r).OPER_TYPE;
}

QString TotalAmount(TAERegestryRecord& r)
{
    return Money(Op(r).TOTAL_AMOUNT);
}

// An adjustment runs from a charge, its source, to a payment, its destination. What is left of a
// payment is therefore the part unadjusted on the destination side, and OpenCharge reads the
// source side for the same reason.
QString UnappliedPayment(TAERegestryRecord& r)
{
    return Money(Op(r).UNADJUSTED_ON_DEST);
}

QString OpenCharge(TAERegestryRecord& r)
{
    return Money(Op(r).UNADJUSTED_ON_SRC);
}

// "Charge" or "Payment" by the row's side: a vendor's charges are credits, a customer's debits.
std::function<QString(TAERegestryRecord&)> ConsolidatedType(bool chargesAreCredits)
{
    // The flag is captured by value, so the reader stays usable after this function has returned.
    // With true, a credit row reads Charge and a debit row Payment; with false the two swap. A row
    // that is neither gets an empty type.
    return [chargesAreCredits](TAERegestryRecord& r) {
        const bool charge = chargesAreCredits ? Op(r).IsCredit() : Op(r).IsDebit();
        const bool payment = chargesAreCredits ? Op(r).IsDebit() : Op(r).IsCredit();
        return charge ? QStringLiteral("Charge") : payment ? QStringLiteral("Payment") : QString();
    };
}

QString AdjustmentDate(TAERegestryRecord& r)
{
    return DateText(Adj(r).ENTRY_DATE);
}

QString AdjustmentAmount(TAERegestryRecord& r)
{
    return Money(Adj(r).AMOUNT);
}

// The vendor's statement field list; the customer's differs in the 0-30 days field only.
struct TStatementLayout {
    QString Name;
    FieldType Type;
    int Size;
    // Handed to the statement's sorter as its kind. The last three fields of the layout carry 0,
    // which is also what StatementSortKind returns for an unknown name.
    int SortKind;
};

// The order matters: BuildControls takes entries 1 to 13 by position as the visible columns,
// leaving out ID at 0 and the three operation fields at the end. Inserting or moving an entry
// shifts the columns against their titles and widths.
QVector<TStatementLayout> StatementLayout(const QString& arrears0To30)
{
    return {{QStringLiteral("ID"), FieldType::String, 20, 3},
            {QStringLiteral("PERSON_CODE"), FieldType::String, 20, 4},
            {QStringLiteral("NAME"), FieldType::String, 20, 5},
            {QStringLiteral("TYPE"), FieldType::String, 20, 25},
            {QStringLiteral("DATE"), FieldType::DateTime, 0, 13},
            {QStringLiteral("INVOICE_NUMBER"), FieldType::String, 20, 1},
            {QStringLiteral("PO_NUMBER"), FieldType::String, 20, 2},
            {QStringLiteral("PAYMENTS_CHARGES"), FieldType::Currency, 0, 17},
            {QStringLiteral("ADJUSTED"), FieldType::Currency, 0, 18},
            {QStringLiteral("UNAPPLIED_PAYMENTS"), FieldType::Currency, 0, 19},
            {arrears0To30, FieldType::Currency, 0, 20},
            {QStringLiteral("P31_60_ARREARS"), FieldType::Currency, 0, 21},
            {QStringLiteral("P61_90_ARREARS"), FieldType::Currency, 0, 22},
            {QStringLiteral("PGREATER_90_ARREARS"), FieldType::Currency, 0, 23},
            {QStringLiteral("OPERATION_ID"), FieldType::Integer, 0, 0},
            {QStringLiteral("OPERATION_TYPE"), FieldType::String, 20, 0},
            {QStringLiteral("SOURCE_ID"), FieldType::String, 20, 0}};
}

// Builds the layout anew and scans it, ignoring case: TYPE gives 25, INVOICE_NUMBER gives 1, and a
// name not in the list gives 0. The first argument has to be the setup's own field name, or the
// 0-30 days column is not found.
int StatementSortKind(const QString& arrears0To30, const QString& fieldName)
{
    for (const TStatementLayout& field : StatementLayout(arrears0To30))
        if (field.Name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return field.SortKind;
    return 0;
}

// Colours the statement's text by the row's TYPE.
class TStatementDelegate : public QStyledItemDelegate {
public:
    // typeColumn counts the grid's columns and not the entries of StatementLayout. TYPE is entry 3
    // there but column 2 in the grid, because the ID field is not shown.
    TStatementDelegate(int typeColumn, bool customer, QObject* parent)
        : QStyledItemDelegate(parent), FTypeColumn(typeColumn), FCustomer(customer)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call has to come first: it fills the option from the model, palette included,
        // and could overwrite a colour set before it.
        QStyledItemDelegate::initStyleOption(option, index);
        // The type is read from the row being painted whatever the column, so the text of all its
        // cells gets the same colour.
        const QString type = index.model()->index(index.row(), FTypeColumn).data().toString();
        const QColor color = StatementTypeColor(type, FCustomer);
        // An invalid colour means that this type has none of its own, and the palette from the
        // base class stays.
        if (!color.isValid())
            return;
        if (option->state & QStyle::State_Selected)
            option->palette.setColor(QPalette::HighlightedText, option->palette.color(QPalette::HighlightedText));
        else
            option->palette.setColor(QPalette::Text, color);
    }

private:
    int FTypeColumn;
    bool FCustomer;
};

// The sorter of a register: toggles the one field of that kind, else sorts by it alone.
template <class SorterRecord>
void ToggleOrReplace(TAEDataSource& registry, int kind)
{
    TAEDataSorter& sorter = *registry.Sorter();
    sorter.SetEnabled(true);
    // Choosing the current kind again flips its direction; another kind, or a sorter that does not
    // hold exactly one field, is replaced by a single new field. Clicking Amount (kind 6) twice
    // adds record 6 and then toggles it, and clicking Date (kind 1) after that starts over with
    // Date alone.
    if (sorter.Count() == 1 && sorter.Items(0)->Kind() == kind) {
        sorter.Items(0)->ToggleDirection();
    } else {
        sorter.Clear();
        sorter.Add(std::make_unique<SorterRecord>(kind, false));
    }
    sorter.ApplySort();
}

}  // namespace

// Supplies the vendor wording, codes and columns. CustomerHistorySetup starts from this result, so
// a value changed here also reaches the customer window unless it is overridden there. In the
// column lists the number after the reader is the sort kind, and a kind of 0 makes the header
// ignore clicks.
TPaymentHistorySetup VendorHistorySetup()
{
    TPaymentHistorySetup s;
    s.Caption = QStringLiteral("Vendor Payments and Charges History");
    s.PersonGroup = QStringLiteral("&Vendor");
    s.ComboName = QStringLiteral("cbVendor");
    s.Collection = QStringLiteral("collections.Vendors");
    // The active vendors: a vendor's activity is its person's flag.
    s.ComboFilter = QStringLiteral("Active<>0");
    // Index 0 of the combo stands for everyone: LoadStatement sends ALL for it and PrintStatement
    // leaves the person out. Without this entry the person in first place would be treated as
    // everyone.
    s.ExtraItem = QStringLiteral("All\t<All Vendors>");
    s.ToLabel = QStringLiteral("To:");
    s.PersonType = 1;
    s.AccountType = QStringLiteral("P");
    // The vendor uses 1 for payments and 2 for charges, the customer the reverse. CreateRegisters
    // copies these into show_debit_credit, and they have to agree with ChargeSide and with the
    // flag given to ConsolidatedType, or the tabs would contradict each other.
    s.PaymentsDebitCredit = 1;
    s.ChargesDebitCredit = 2;
    s.AdjustmentType = lw::codes::VendorPaymentAdjustment;
    // IsConsolidatedCharge compares this with a row's PLUS_SIDE to decide whether Go To leads to
    // the charges or the payments.
    s.ChargeSide = QStringLiteral("C");
    s.ReportPackage = QStringLiteral("Vendors and Payables");
    s.ReportName = QStringLiteral("de_statement_of_account_for_vendor");
    s.PaymentsGroup = QStringLiteral("Pa&yments");
    s.PaymentAdjustmentsGroup = QStringLiteral("A&djustments");
    // The first value becomes the button's Qt object name and the second its caption, where &
    // marks the shortcut letter.
    s.UnapplyPayment = {"bUnapplyPayment", QStringLiteral("U&napply Payment")};
    s.ViewPayment = {"bViewPaymentCheckDetails", QStringLiteral("&View Payment...")};
    s.UnapplyPaymentAdjustment = {"bUnapplyPaymentAdjustment", QStringLiteral("Una&pply Adjustment")};
    s.ViewPaymentCharge = {"bShowPODetails", QStringLiteral("View C&harge...")};
    s.ViewCharge = {"bChargePODetails", QStringLiteral("View C&harge...")};
    s.UnapplyCharge = {"bUnapplyCharge", QStringLiteral("U&napply Charge")};
    s.ViewChargePayment = {"bViewChargesCheckDetails", QStringLiteral("&View Payment...")};
    s.UnapplyChargeAdjustment = {"bUnapplyChargesAdjustment", QStringLiteral("Unap&ply Adjustment")};
    // Every list of operations starts with the vendor and the date.
    const QVector<TRegisterColumn> lead = {
        {QStringLiteral("Vendor Code"), [](TAERegestryRecord& r) { return Text(Op(r).VENDOR_CODE); }, 16},
        {QStringLiteral("Vendor Name"), [](TAERegestryRecord& r) { return Text(Op(r).VENDOR_NAME); }, 17, false, 160},
        {QStringLiteral("Date"), EntryDate, 1}};
    // The + builds a new vector and leaves lead unchanged, so the same three columns can open the
    // charges and consolidated lists too.
    s.Payments = lead + QVector<TRegisterColumn>{
                  {QStringLiteral("Check Number"), [](TAERegestryRecord& r) { return Op(r).CHECK_NUMBER; }, 4},
                  {QStringLiteral("Transaction"), OperType, 8},
                  {QStringLiteral("Description"), [](TAERegestryRecord& r) { return Text(Op(r).DESCRIPTION); }, 22, false, 160},
                  {QStringLiteral("Amount"), TotalAmount, 6, true},
                  {QStringLiteral("Unapplied Amount"), UnappliedPayment, 14, true, 120}};
    // Seen from a payment, the interesting end of an adjustment is the charge, so these readers
    // take the source fields. ChargeAdjustments does the reverse and reads the destination fields.
    s.PaymentAdjustments = {
        {QStringLiteral("Date"), AdjustmentDate, 9, false, 85},
        {QStringLiteral("Transaction"), [](TAERegestryRecord& r) { return Text(Adj(r).SOURCE_OPER_TYPE_DESC); }, 15, false, 140},
        {QStringLiteral("Purchase order"), [](TAERegestryRecord& r) { return Adj(r).PO_NUMBER_SRC; }, 10},
        {QStringLiteral("Invoice Number"), [](TAERegestryRecord& r) { return Adj(r).INVOICE_NUMBER_SRC; }, 11},
        {QStringLiteral("Amount"), AdjustmentAmount, 2, true}};
    s.Charges = lead + QVector<TRegisterColumn>{
                 {QStringLiteral("Transaction"), OperType, 8},
                 {QStringLiteral("PO Number"), [](TAERegestryRecord& r) { return Text(Op(r).PO_NUMBER); }, 28},
                 {QStringLiteral("Invoice"), [](TAERegestryRecord& r) { return Text(Op(r).INVOICE_NUMBER); }, 29},
                 {QStringLiteral("Amount"), TotalAmount, 6, true},
                 {QStringLiteral("Open Amount"), OpenCharge, 13, true}};
    s.ChargeAdjustments = {
        {QStringLiteral("Date"), AdjustmentDate, 9},
        {QStringLiteral("Transaction"), [](TAERegestryRecord& r) { return Text(Adj(r).DEST_OPER_TYPE_DESC); }, 8, false, 140},
        {QStringLiteral("Check number"), [](TAERegestryRecord& r) { return Adj(r).CHECK_NUMBER_DEST; }, 14},
        {QStringLiteral("Amount"), AdjustmentAmount, 2, true}};
    // Type has to stand before the shared lead columns, so the list starts with it alone and the
    // rest is appended.
    s.Consolidated = {
        {QStringLiteral("Type"), ConsolidatedType(true), 2}};
    // A row here can be on either side, so two readers choose by it: a credit shows its invoice
    // number and what is open on the source side, any other row its check number and what is open
    // on the destination side. Open Balance has kind 0, so SortList ignores its header.
    s.Consolidated += lead + QVector<TRegisterColumn>{
        {QStringLiteral("Transaction"), OperType, 8},
        {QStringLiteral("PO Number"), [](TAERegestryRecord& r) { return Text(Op(r).PO_NUMBER); }, 28},
        {QStringLiteral("Check/Invoice Number"),
         [](TAERegestryRecord& r) { return Op(r).IsCredit() ? Text(Op(r).INVOICE_NUMBER) : Op(r).CHECK_NUMBER; }, 29},
        {QStringLiteral("Amount"), TotalAmount, 6, true},
        {QStringLiteral("Open Balance"),
         [](TAERegestryRecord& r) { return Money(Op(r).IsCredit() ? Op(r).UNADJUSTED_ON_SRC : Op(r).UNADJUSTED_ON_DEST); }, 0, true}};
    s.PersonCodeTitle = QStringLiteral("Vendor Code");
    s.PersonNameTitle = QStringLiteral("Vendor Name");
    // One entry for each of the 13 visible statement columns, counted in characters. BuildControls
    // multiplies it by the width of a 0 and widens the column when the title needs more; a missing
    // entry counts as 10.
    s.StatementWidths = {8, 18, 10, 10, 10, 8, 12, 12, 12, 12, 12, 12, 10};
    return s;
}

TPaymentHistorySetup CustomerHistorySetup()
{
    // Whatever is not assigned below keeps the vendor's value. The ViewChargePayment and
    // UnapplyChargeAdjustment buttons, for example, take their names and captions from
    // VendorHistorySetup, so a change to them there shows up in this window as well.
    TPaymentHistorySetup s = VendorHistorySetup();
    s.Caption = QStringLiteral("Customer Payments and Charges History");
    // The flag steers the differences that are not plain data: which rights are asked for, the
    // order of the payment buttons, the row colours and the names and wording of the menu items.
    s.Customer = true;
    s.PersonGroup = QStringLiteral("&Customer");
    s.ComboName = QStringLiteral("cbCustomer");
    s.Collection = QStringLiteral("collections.Customers");
    s.ComboFilter = QStringLiteral("Status>=1");
    s.ExtraItem = QStringLiteral("All\t<All Customers>");
    s.ToLabel = QStringLiteral("&To:");
    s.PersonType = 0;
    s.AccountType = QStringLiteral("R");
    s.PaymentsDebitCredit = 2;
    s.ChargesDebitCredit = 1;
    s.AdjustmentType = lw::codes::CustomerPaymentAdjustment;
    // Both flags end up in the adjustment registers' filters in CreateRegisters. The vendor setup
    // does not assign them and so uses the defaults of the struct.
    s.PaymentAdjustmentsPoReceipts = false;
    s.ChargeAdjustmentsPoReceipts = false;
    s.ChargeSide = QStringLiteral("D");
    s.ReportPackage = QStringLiteral("Customers and Receivables");
    s.ReportName = QStringLiteral("de_statement_of_account");
    s.PaymentsGroup = QStringLiteral("Payments");
    s.PaymentAdjustmentsGroup = QStringLiteral("Adjustments");
    s.PaymentsPage = "tsPaymentAdjustments";
    s.PaymentAdjustmentsList = "lvPaymentAdjustments";
    s.ViewPayment = {"bViewSource", QStringLiteral("View Payment...")};
    s.UnapplyPayment = {"bUnapplyPayment", QStringLiteral("Unapply &Payment")};
    s.UnapplyPaymentAdjustment = {"bUnapplyPaymentAdjustment", QStringLiteral("Unapply A&djustment")};
    s.ViewPaymentCharge = {"bPAViewInvoice", QStringLiteral("View Charge...")};
    s.ViewCharge = {"bChargeSourceDetails", QStringLiteral("View Charge...")};
    s.UnapplyCharge = {"bUnapplyCharge", QStringLiteral("Unapply Charge")};

    // Every list of operations starts with the customer, the date and the source.
    const QVector<TRegisterColumn> lead = {
        {QStringLiteral("Customer Code"), [](TAERegestryRecord& r) { return Text(Op(r).CUSTOMER_CODE); }, 19},
        {QStringLiteral("Customer Name"), [](TAERegestryRecord& r) { return Text(Op(r).CUSTOMER_NAME); }, 20, false, 160},
        {QStringLiteral("Date"), EntryDate, 1},
        {QStringLiteral("Source Type"), [](TAERegestryRecord& r) { return Op(r).SOURCE_TYPE_FMT; }, 21, false, 120},
        {QStringLiteral("Source Number"), [](TAERegestryRecord& r) { return Text(Op(r).SOURCE_NUMBER); }, 30}};
    s.Payments = lead + QVector<TRegisterColumn>{
                  {QStringLiteral("Transaction"), OperType, 8},
                  {QStringLiteral("Amount"), TotalAmount, 6, true},
                  {QStringLiteral("Unapplied Amount"), UnappliedPayment, 14, true}};
    s.PaymentAdjustments = {
        {QStringLiteral("Date"), AdjustmentDate, 9},
        {QStringLiteral("Invoice Number"), [](TAERegestryRecord& r) { return Adj(r).SRC_SOURCE_NUMBER; }, 5},
        {QStringLiteral("Amount"), AdjustmentAmount, 2, true},
        {QStringLiteral("Source Type"), [](TAERegestryRecord& r) { return Text(Adj(r).SOURCE_OPER_TYPE_DESC); }, 15, false, 140}};
    s.Charges = lead + QVector<TRegisterColumn>{
                 {QStringLiteral("SO Number"), [](TAERegestryRecord& r) { return Text(Op(r).SO_NUMBER); }, 23},
                 {QStringLiteral("Transaction"), OperType, 8},
                 {QStringLiteral("Amount"), TotalAmount, 6, true},
                 {QStringLiteral("Open Amount"), OpenCharge, 13, true}};
    // The charges' adjustments do not sort.
    s.ChargeAdjustments = {
        {QStringLiteral("Date"), AdjustmentDate, 0},
        {QStringLiteral("Check Number"), [](TAERegestryRecord& r) { return Adj(r).CHECK_NUMBER_DEST; }, 0},
        {QStringLiteral("Amount"), AdjustmentAmount, 0, true},
        {QStringLiteral("Destination Type"), [](TAERegestryRecord& r) { return Text(Adj(r).DEST_OPER_TYPE_DESC); }, 0, false, 140}};
    // False, because a customer's charges are debits; it has to match the ChargeSide of D above.
    s.Consolidated = {
        {QStringLiteral("Type"), ConsolidatedType(false), 2}};
    s.Consolidated += lead + QVector<TRegisterColumn>{
        {QStringLiteral("Transaction"), OperType, 8},
        {QStringLiteral("Amount"), TotalAmount, 6, true},
        {QStringLiteral("Open Balance"),
         [](TAERegestryRecord& r) {
             // The sides are the reverse of the vendor's: a debit is the charge and shows its
             // source side. A row that is neither debit nor credit gets a blank cell here, while
             // the vendor's reader treats each row that is not a credit as a payment.
             return Op(r).IsDebit() ? Money(Op(r).UNADJUSTED_ON_SRC) : Op(r).IsCredit() ? Money(Op(r).UNADJUSTED_ON_DEST) : QString();
         },
         0, true}};
    // This one name is the field in the memory table, the field of the grid column, and the key
    // for both its sort kind and its footer total. Code that needs the column has to take the name
    // from the setup, since the vendor window uses another one.
    s.Arrears0To30Field = QStringLiteral("P0_30_ARREARS");
    s.PersonCodeTitle = QStringLiteral("Customer Code");
    s.PersonNameTitle = QStringLiteral("Customer Name");
    s.StatementWidths = {14, 16, 10, 10, 10, 8, 14, 12, 16, 12, 12, 12, 12};
    return s;
}

// Without a setup the window is the vendor one.
TfrmPaymentChargesAdjustments::TfrmPaymentChargesAdjustments(QWidget* parent)
    : TfrmPaymentChargesAdjustments(VendorHistorySetup(), parent)
{
}

TfrmPaymentChargesAdjustments::TfrmPaymentChargesAdjustments(const TPaymentHistorySetup& setup, QWidget* parent)
    : QWidget(parent), FSetup(setup)
{
    // The order of the steps below matters. BuildControls comes first because the others use its
    // widgets and registers: the inspector needs the number of tabs, CreateRegisters reads the
    // date editors and BuildMenus ties its items to the buttons. SyncMenus comes last, to copy the
    // button state that the earlier steps leave behind.
    setWindowTitle(FSetup.Caption);
    // Closing the window deletes it, so it has to be created with new, and a pointer kept
    // elsewhere dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    if (Manage())
        Manage()->RestoreFormState(this);
    InitStatementTypeColors();
    FInspector = std::make_unique<TRefreshInspector>(this, FPages->count());
    // The two callbacks differ in one point: a refresh reloads the page unconditionally, while
    // showing a page reloads it when it is dirty.
    FInspector->SetOnRefresh([this](TRefreshInspector& inspector, TPage& page) { RefreshPage(inspector, page); });
    FInspector->SetOnShow([this](TRefreshInspector& inspector, TPage& page) { RefreshPageIfDirty(inspector, page); });
    // release() ends the ownership of the local holder, so the collection is not destroyed at the
    // end of this block while the combo still uses it.
    if (Manage())
        if (auto collection = Manage()->GetCollection(FSetup.Collection))
            FPerson->SetCollection(collection.release());
    // Starts on the extra entry that stands for everyone, so a first refresh is not limited to one
    // person.
    FPerson->setCurrentIndex(0);
    CreateRegisters();
    ApplyRights();
    BuildMenus();
    // ApplyRights has just enabled the vendor's buttons by rights alone. With no row selected yet,
    // running the selection logic once turns them off again. It also sets menu actions, so
    // BuildMenus has to have run. For a customer ApplyRights has already disabled its buttons
    // itself.
    if (!FSetup.Customer) {
        PaymentSelected();
        ChargeSelected();
    }
    SyncMenus();
}

// The registers and FStatementTable are members and are destroyed before the QWidget base class
// deletes the child lists, models and grid. Emptying the models and detaching the grid here closes
// that gap, in which a child could still ask for rows that are gone.
TfrmPaymentChargesAdjustments::~TfrmPaymentChargesAdjustments()
{
    if (Manage())
        Manage()->SaveFormState(this);
    // The lists read the registers while they live.
    for (TRegisterListModel* model : {FPaymentSide.Model, FPaymentSide.AdjustmentModel, FChargeSide.Model,
                                      FChargeSide.AdjustmentModel, FConsolidatedModel})
        model->SetRowCount(0);
    // For the same reason: the grid outlives the table that it shows, so it has to let go of it
    // now.
    FStatementGrid->SetTable(nullptr);
}

// A button starts disabled and is enabled later by rights and selection. The window is its parent
// for the moment; the layouts in BuildSidePage move it into its group box.
QPushButton* TfrmPaymentChargesAdjustments::MakeButton(const TPaymentHistorySetup::TButton& button)
{
    auto* made = new QPushButton(button.Caption, this);
    made->setObjectName(QString::fromLatin1(button.Name));
    made->setEnabled(false);
    return made;
}

lw::ui::OwnerDataView* TfrmPaymentChargesAdjustments::MakeList(const char* name, TRegisterListModel* model)
{
    auto* list = new lw::ui::OwnerDataView(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setModel(model);
    list->setRootIsDecorated(false);
    // All rows are equally high, which lets the view skip measuring each one and keeps long
    // registers quick to scroll.
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAlternatingRowColors(false);
    list->header()->setSectionsClickable(true);
    list->header()->setStretchLastSection(false);
    // A column is never narrower than its caption plus 24 pixels. With a caption 100 pixels wide,
    // a Width of 85 gives 124 and a Width of 160 stays 160. This happens once, so the model has to
    // have its columns by now.
    for (int i = 0; i < model->Columns().size(); ++i)
        list->setColumnWidth(i, std::max(model->Columns()[i].Width,
                                         list->fontMetrics().horizontalAdvance(model->Columns()[i].Caption) + 24));
    // The model and the list are captured together, since SortList sorts the register behind the
    // one and marks the header of the other.
    connect(list, &lw::ui::OwnerDataView::ColumnClicked, this, [this, model, list](int column) { SortList(model, list, column); });
    return list;
}

QWidget* TfrmPaymentChargesAdjustments::BuildSidePage(TSide& side, const QString& radioTitle, const QStringList& radioItems,
                                                     const QString& group, const QString& adjustmentGroup, const char* listName,
                                                     const char* adjustmentListName, QPushButton* listButtons[2],
                                                     QPushButton* adjustmentButtons[2])
{
    // Page and both models of the side have to be set before this call; Showing, List and
    // AdjustmentList are filled in here. The two button arrays are laid out from top to bottom in
    // the order given.
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* radios = new QGroupBox(radioTitle, page);
    radios->setObjectName(side.Page == PaymentsPage ? QStringLiteral("rgPaymentsShowing") : QStringLiteral("rgChargesShowing"));
    auto* radioLayout = new QHBoxLayout(radios);
    side.Showing = new QButtonGroup(radios);
    for (int i = 0; i < radioItems.size(); ++i) {
        auto* radio = new QRadioButton(radioItems[i], radios);
        radioLayout->addWidget(radio);
        // The id is the position in radioItems and goes unchanged into the filter's
        // adjustment_showing: 0 for all, 1 for adjusted and 2 for unadjusted. Reordering the
        // captions would therefore change what each one loads.
        side.Showing->addButton(radio, i);
    }
    radioLayout->addStretch();
    // Needs at least one entry in radioItems, and makes sure that checkedId() has a valid answer
    // at the first load.
    side.Showing->button(0)->setChecked(true);
    layout->addWidget(radios);

    auto* splitter = new QSplitter(Qt::Vertical, page);
    // Places a list and its two buttons in a group box of the splitter. The list has stretch 1 and
    // takes the spare width, and the stretch under the buttons keeps them at the top.
    const auto pane = [&](const QString& title, lw::ui::OwnerDataView* list, QPushButton* buttons[2]) {
        auto* box = new QGroupBox(title, splitter);
        auto* boxLayout = new QHBoxLayout(box);
        boxLayout->addWidget(list, 1);
        auto* buttonColumn = new QVBoxLayout;
        buttonColumn->addWidget(buttons[0]);
        buttonColumn->addWidget(buttons[1]);
        buttonColumn->addStretch();
        boxLayout->addLayout(buttonColumn);
        splitter->addWidget(box);
    };
    side.List = MakeList(listName, side.Model);
    side.AdjustmentList = MakeList(adjustmentListName, side.AdjustmentModel);
    pane(group, side.List, listButtons);
    pane(adjustmentGroup, side.AdjustmentList, adjustmentButtons);
    // QSplitter treats the sizes as proportions of the space it has, so this asks for two equal
    // halves and not for panes of one pixel.
    splitter->setSizes({1, 1});
    layout->addWidget(splitter, 1);
    return page;
}

void TfrmPaymentChargesAdjustments::BuildControls()
{
    // The registers exist before the lists that show them.
    TAEDataProvider* gateway = Manage() ? Manage()->Gateway() : nullptr;
    // The registers cannot work without a provider, so the constructor fails here and no
    // half-built window comes into being. The caption tells the user which window it was.
    if (!gateway)
        throw lw::Exception(QStringLiteral("%1: no database connection.").arg(FSetup.Caption));
    FPayments = std::make_unique<TAEOperationRegistry>(gateway);
    FPaymentAdjustments = std::make_unique<TAEAdjustmentRegistry>(gateway);
    FCharges = std::make_unique<TAEOperationRegistry>(gateway);
    FChargeAdjustments = std::make_unique<TAEAdjustmentRegistry>(gateway);
    FConsolidated = std::make_unique<TAEOperationRegistry>(gateway);
    FStatement = std::make_unique<TAEStatementOfAccountRegistry>(gateway);

    // A TSide gathers what the payments and the charges tab have in common, so that loading,
    // selecting, unapplying and jumping are written once. Its register pointers are plain ones;
    // the unique_ptr members remain the owners.
    FPaymentSide.Page = PaymentsPage;
    FPaymentSide.Operations = FPayments.get();
    FPaymentSide.Adjustments = FPaymentAdjustments.get();
    FPaymentSide.Model = new TRegisterListModel(FPayments.get(), FSetup.Payments, this);
    FPaymentSide.AdjustmentModel = new TRegisterListModel(FPaymentAdjustments.get(), FSetup.PaymentAdjustments, this);
    FChargeSide.Page = ChargesPage;
    FChargeSide.Operations = FCharges.get();
    FChargeSide.Adjustments = FChargeAdjustments.get();
    FChargeSide.Model = new TRegisterListModel(FCharges.get(), FSetup.Charges, this);
    FChargeSide.AdjustmentModel = new TRegisterListModel(FChargeAdjustments.get(), FSetup.ChargeAdjustments, this);
    FConsolidatedModel = new TRegisterListModel(FConsolidated.get(), FSetup.Consolidated, this);

    const bool customer = FSetup.Customer;
    // The colour of a payment rests on different data: for a customer how much of the total is
    // adjusted, for a vendor the CLR value. The lambda holds a copy of the flag and does not need
    // the window.
    FPaymentSide.Model->SetRowColor([customer](TAERegestryRecord& r) {
        return customer ? CustomerPaymentColor(Op(r).ADJUSTED_ON_DEST, Op(r).TOTAL_AMOUNT) : VendorPaymentColor(Op(r).CLR);
    });
    FChargeSide.Model->SetRowColor([](TAERegestryRecord& r) { return ChargeColor(Op(r).ADJUSTED_ON_SRC, Op(r).TOTAL_AMOUNT); });
    // Rows of the consolidated list get a colour in the vendor window alone; the customer's model
    // is left without a colour function.
    if (!customer)
        FConsolidatedModel->SetRowColor([](TAERegestryRecord& r) {
            TAEOperationRegistryRecord& op = Op(r);
            if (op.IsCredit())
                return OpenChargeColor(op.UNADJUSTED_ON_SRC);
            // VendorPaymentColor is given CLR on the payments tab, but here its argument is
            // derived from CHECK_STATUS: 2 becomes 0 and any other status becomes 1.
            if (op.IsDebit())
                return VendorPaymentColor(op.CHECK_STATUS == 2 ? 0 : 1);
            // A default QColor is invalid, which stands for no colour of its own on a row that is
            // neither credit nor debit.
            return QColor();
        });

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* personBox = new QGroupBox(FSetup.PersonGroup, this);
    auto* personLayout = new QHBoxLayout(personBox);
    FPerson = new TEZComboBoxEx(personBox);
    FPerson->setObjectName(FSetup.ComboName);
    // Vendors and customers are persons themselves here: their code, name and id.
    SetComboView(FPerson, {QStringLiteral("Code"), QStringLiteral("Name")}, QString(), FSetup.ComboFilter);
    FPerson->SetDisplayMethod(TEZCustomComboBoxEx::dmBorderedColumns);
    FPerson->SetExtraItems({FSetup.ExtraItem});
    FPerson->setMinimumWidth(260);
    personLayout->addWidget(FPerson);
    top->addWidget(personBox, 1);

    auto* dateBox = new QGroupBox(QStringLiteral("Date"), this);
    auto* dateLayout = new QHBoxLayout(dateBox);
    FFromLabel = new QLabel(QStringLiteral("&From:"), dateBox);
    FFrom = new lw::ui::DateEdit(dateBox);
    FFrom->setObjectName(QStringLiteral("dtpFrom"));
    FFromLabel->setBuddy(FFrom);
    auto* toLabel = new QLabel(FSetup.ToLabel, dateBox);
    FTo = new lw::ui::DateEdit(dateBox);
    FTo->setObjectName(QStringLiteral("dtpTo"));
    toLabel->setBuddy(FTo);
    dateLayout->addWidget(FFromLabel);
    dateLayout->addWidget(FFrom);
    dateLayout->addWidget(toLabel);
    dateLayout->addWidget(FTo);
    top->addWidget(dateBox);
    auto* refresh = new QPushButton(QStringLiteral("&Refresh"), this);
    refresh->setObjectName(QStringLiteral("btnRefresh"));
    top->addWidget(refresh, 0, Qt::AlignBottom);
    layout->addLayout(top);
    // The window opens on today and the 30 days before it. floor drops the time of day, so both
    // editors hold whole days.
    FFrom->SetValue(std::floor(lw::Now()) - 30);
    FTo->SetValue(std::floor(lw::Now()));

    FUnapplyPayment = MakeButton(FSetup.UnapplyPayment);
    FViewPayment = MakeButton(FSetup.ViewPayment);
    FUnapplyPaymentAdjustment = MakeButton(FSetup.UnapplyPaymentAdjustment);
    FViewPaymentCharge = MakeButton(FSetup.ViewPaymentCharge);
    FViewCharge = MakeButton(FSetup.ViewCharge);
    FUnapplyCharge = MakeButton(FSetup.UnapplyCharge);
    FViewChargePayment = MakeButton(FSetup.ViewChargePayment);
    FUnapplyChargeAdjustment = MakeButton(FSetup.UnapplyChargeAdjustment);

    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("pgPages"));
    // The customer window puts View above Unapply and the vendor window the other way round. Just
    // the position differs: the members and their handlers are the same.
    QPushButton* paymentButtons[2] = {customer ? FViewPayment : FUnapplyPayment, customer ? FUnapplyPayment : FViewPayment};
    QPushButton* paymentAdjustmentButtons[2] = {FUnapplyPaymentAdjustment, FViewPaymentCharge};
    QWidget* payments = BuildSidePage(FPaymentSide, QStringLiteral("Payments displaying filter"),
                                      {QStringLiteral("Show a&ll payments"), QStringLiteral("Show &adjusted payments only"),
                                       QStringLiteral("Show &unadjusted payments only")},
                                      FSetup.PaymentsGroup, FSetup.PaymentAdjustmentsGroup, "lvPayments",
                                      FSetup.PaymentAdjustmentsList, paymentButtons, paymentAdjustmentButtons);
    payments->setObjectName(QString::fromLatin1(FSetup.PaymentsPage));
    QPushButton* chargeButtons[2] = {FViewCharge, FUnapplyCharge};
    QPushButton* chargeAdjustmentButtons[2] = {FViewChargePayment, FUnapplyChargeAdjustment};
    QWidget* charges = BuildSidePage(FChargeSide, QStringLiteral("Charges displaying filter"),
                                     {QStringLiteral("Show a&ll charges"), QStringLiteral("Show &adjusted charges only"),
                                      QStringLiteral("Show &unadjusted charges only")},
                                     QStringLiteral("&Charges"), QStringLiteral("A&djustments"), "lvCharges",
                                     "lvChargesAdjustments", chargeButtons, chargeAdjustmentButtons);
    charges->setObjectName(QStringLiteral("tsChargesAdjustments"));

    auto* consolidated = new QWidget(this);
    consolidated->setObjectName(QStringLiteral("tsConsolidated"));
    auto* consolidatedLayout = new QVBoxLayout(consolidated);
    auto* consolidatedRadios = new QGroupBox(QStringLiteral("Displaying filter"), consolidated);
    consolidatedRadios->setObjectName(QStringLiteral("rgConsolidatedShowing"));
    auto* consolidatedRadioLayout = new QHBoxLayout(consolidatedRadios);
    // The ids follow the same rule as in BuildSidePage, 0 for all, 1 for adjusted and 2 for
    // unadjusted, because LoadConsolidated passes checkedId() on as adjustment_showing.
    FConsolidatedShowing = new QButtonGroup(consolidatedRadios);
    const QStringList consolidatedItems = {QStringLiteral("Show a&ll"), QStringLiteral("Show &adjusted only"),
                                           QStringLiteral("Show &unadjusted only")};
    for (int i = 0; i < consolidatedItems.size(); ++i) {
        auto* radio = new QRadioButton(consolidatedItems[i], consolidatedRadios);
        consolidatedRadioLayout->addWidget(radio);
        FConsolidatedShowing->addButton(radio, i);
    }
    consolidatedRadioLayout->addStretch();
    FConsolidatedShowing->button(0)->setChecked(true);
    consolidatedLayout->addWidget(consolidatedRadios);
    auto* consolidatedBox = new QGroupBox(QStringLiteral("Consolidated"), consolidated);
    auto* consolidatedBoxLayout = new QHBoxLayout(consolidatedBox);
    FConsolidatedList = MakeList("lvConsolidated", FConsolidatedModel);
    consolidatedBoxLayout->addWidget(FConsolidatedList, 1);
    // This caption lasts until the first call of ConsolidatedSelected, which rewrites it for the
    // selected row. BuildMenus copies it for the menu item.
    FGoTo = new QPushButton(customer ? QStringLiteral("Go To Payment...") : QStringLiteral("&Go To Charges"), consolidatedBox);
    FGoTo->setObjectName(QStringLiteral("bGoTo"));
    FGoTo->setEnabled(false);
    auto* goToColumn = new QVBoxLayout;
    goToColumn->addWidget(FGoTo);
    goToColumn->addStretch();
    consolidatedBoxLayout->addLayout(goToColumn);
    consolidatedLayout->addWidget(consolidatedBox, 1);

    auto* statement = new QWidget(this);
    statement->setObjectName(QStringLiteral("tsStatementOfAccount"));
    auto* statementLayout = new QVBoxLayout(statement);
    auto* statementBox = new QGroupBox(QStringLiteral("Statement of Account"), statement);
    auto* statementBoxLayout = new QVBoxLayout(statementBox);
    FStatementGrid = new lw::ui::DataGrid(statementBox);
    FStatementGrid->setObjectName(QStringLiteral("grdStatementOfAccount"));
    FStatementGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FStatementGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FStatementGrid->setWordWrap(false);
    FStatementGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QFont bold = FStatementGrid->Footer()->font();
    bold.setBold(true);
    FStatementGrid->Footer()->setFont(bold);
    FStatementGrid->Footer()->setFixedHeight(fontMetrics().height() + 8);
    FStatementGrid->SetFooterVisible(true);
    // "Total Balance: " spans the footers of the columns before the first total.
    FBalanceLabel = new QLabel(FStatementGrid->Footer());
    FBalanceLabel->setObjectName(QStringLiteral("lblTotalBalance"));
    FBalanceLabel->setFont(bold);
    // The label lies on top of the footer, so it needs a filled background to hide what the footer
    // paints beneath it.
    FBalanceLabel->setAutoFillBackground(true);
    FBalanceLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label is in no layout and does not move by itself. The window watches the footer and
    // places the label again in eventFilter when the footer is resized or moved.
    FStatementGrid->Footer()->installEventFilter(this);
    statementBoxLayout->addWidget(FStatementGrid);
    statementLayout->addWidget(statementBox);

    // The order of these calls has to match PaymentsPage, ChargesPage, ConsolidatedPage and
    // StatementPage, which are used as tab indexes throughout the window.
    FPages->addTab(payments, QStringLiteral("&Payment Adjustments"));
    FPages->addTab(charges, QStringLiteral("&Charges Adjustments"));
    FPages->addTab(consolidated, QStringLiteral("C&onsolidated"));
    FPages->addTab(statement, QStringLiteral("&Statement of Account"));
    layout->addWidget(FPages, 1);

    // The statement's columns: every field but the hidden ones, with the setup's titles.
    const QString titles[] = {FSetup.PersonCodeTitle, FSetup.PersonNameTitle, QStringLiteral("Type"), QStringLiteral("Date"),
                              QStringLiteral("Source"), QStringLiteral("PO"), QStringLiteral("Payments Charges"),
                              QStringLiteral("Adjusted"), QStringLiteral("Unapplied Payments"), QStringLiteral("<=30"),
                              QStringLiteral("31-60"), QStringLiteral("61-90"), QStringLiteral(">90")};
    const QVector<TStatementLayout> fields = StatementLayout(FSetup.Arrears0To30Field);
    QVector<lw::ui::DataGridColumn> columns;
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // i + 1 skips the hidden ID field, so grid column 0 is PERSON_CODE and column 12 is
    // PGREATER_90_ARREARS. The fields after that get no column but stay in the table, where
    // StatementSource reads OPERATION_ID.
    for (int i = 0; i < 13; ++i) {
        lw::ui::DataGridColumn column;
        column.FieldName = fields[i + 1].Name;
        column.Title = titles[i];
        // The wider of the setup's width and the title wins, plus 16 pixels. With digits 7 pixels
        // wide, 8 characters make 56; a title of 70 pixels then gives 70 + 16 = 86.
        column.Width = std::max(FSetup.StatementWidths.value(i, 10) * charWidth, fontMetrics().horizontalAdvance(titles[i])) + 16;
        column.ReadOnly = true;
        columns << column;
    }
    FStatementGrid->SetColumns(columns);
    // A view does not take ownership of its delegate, so the grid is passed as its parent and
    // deletes it.
    FStatementGrid->setItemDelegate(new TStatementDelegate(2, customer, FStatementGrid));
    FStatementGrid->horizontalHeader()->setSortIndicatorShown(false);

    connect(refresh, &QPushButton::clicked, this, &TfrmPaymentChargesAdjustments::Refresh);
    connect(FFrom, &lw::ui::DateEdit::EnterPressed, this, &TfrmPaymentChargesAdjustments::Refresh);
    connect(FTo, &lw::ui::DateEdit::EnterPressed, this, &TfrmPaymentChargesAdjustments::Refresh);
    connect(FPages, &QTabWidget::currentChanged, this, &TfrmPaymentChargesAdjustments::PageChanged);
    // setModel gives a view a new selection model, so these connections hold as long as each list
    // keeps the model that MakeList gave it.
    connect(FPaymentSide.List->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { PaymentSelected(); });
    connect(FPaymentSide.AdjustmentList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { PaymentAdjustmentSelected(); });
    connect(FChargeSide.List->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ChargeSelected(); });
    connect(FChargeSide.AdjustmentList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ChargeAdjustmentSelected(); });
    connect(FConsolidatedList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ConsolidatedSelected(); });
    // The click reports a position, but sorting works by field name, which keeps it independent of
    // how the columns are arranged.
    connect(FStatementGrid, &lw::ui::DataGrid::TitleClicked, this, [this](int column) {
        SortStatement(FStatementGrid->GridModel()->Columns().value(column).FieldName);
    });

    // Commands.
    connect(FViewPayment, &QPushButton::clicked, this, [this] { OpenSelectedSource(FPaymentSide, false); });
    connect(FViewPaymentCharge, &QPushButton::clicked, this, [this] { OpenAdjustedSource(FPaymentSide); });
    connect(FViewCharge, &QPushButton::clicked, this, [this] { OpenSelectedSource(FChargeSide, false); });
    connect(FViewChargePayment, &QPushButton::clicked, this, [this] { OpenAdjustedSource(FChargeSide); });
    connect(FUnapplyPayment, &QPushButton::clicked, this,
            [this] { UnapplyAll(FPaymentSide, QStringLiteral("Are you sure you want to unapply this payment?")); });
    connect(FUnapplyCharge, &QPushButton::clicked, this,
            [this] { UnapplyAll(FChargeSide, QStringLiteral("Are you sure you want to unapply this charge?")); });
    connect(FUnapplyPaymentAdjustment, &QPushButton::clicked, this, [this] { UnapplyOne(FPaymentSide); });
    connect(FUnapplyChargeAdjustment, &QPushButton::clicked, this, [this] { UnapplyOne(FChargeSide); });
    connect(FGoTo, &QPushButton::clicked, this, &TfrmPaymentChargesAdjustments::ConsolidatedGoTo);

    // Double clicks run the pane's default command when its button is enabled.
    const auto onActivate = [this](lw::ui::OwnerDataView* list, QPushButton* button) {
        // Going through the button keeps one set of rules: rights and selection are already
        // expressed in its enabled state, so a double click can do no more than the button itself.
        connect(list, &lw::ui::OwnerDataView::RowActivated, this, [button](int) {
            if (button->isEnabled())
                button->click();
        });
    };
    onActivate(FPaymentSide.List, FViewPayment);
    onActivate(FPaymentSide.AdjustmentList, FViewPaymentCharge);
    onActivate(FChargeSide.List, FViewCharge);
    onActivate(FChargeSide.AdjustmentList, FViewChargePayment);
    onActivate(FConsolidatedList, FGoTo);
    // The statement has no button for this, so the double click calls the command directly, and
    // StatementSource does its own check for an empty table.
    connect(FStatementGrid, &QAbstractItemView::doubleClicked, this, [this] { StatementSource(); });
}

void TfrmPaymentChargesAdjustments::BuildMenus()
{
    // Gives a list a context menu. The menu is the receiver of the connection, so the connection
    // ends when the menu is deleted, and the position has to be mapped because the signal reports
    // it relative to the widget.
    const auto menuFor = [this](QWidget* list, const char* name) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(name));
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, menu,
                [menu, list](const QPoint& at) { menu->popup(list->mapToGlobal(at)); });
        return menu;
    };
    // Adds an item that stands for a button and triggers it by a click, so the handler is
    // connected in one place only. The button is the receiver, which ends the connection if the
    // button goes first.
    const auto mirror = [this](QMenu* menu, const char* name, const QString& text, QPushButton* button, bool isDefault = false) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        // The customer window checks the button before it runs; the vendor's buttons are
        // disabled whenever their items are.
        connect(action, &QAction::triggered, button, [button] {
            if (button->isEnabled())
                button->click();
        });
        if (isDefault)
            menu->setDefaultAction(action);
        // SyncMenus walks this list to copy each button's state to its item. An item left out
        // would keep the state it was created with.
        FMirrors.append({action, button});
        return action;
    };
    // For items without a button to follow. They start disabled, since nothing is selected yet,
    // and code that enables one has to do so on the action itself.
    const auto command = [](QMenu* menu, const char* name, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(false);
        return action;
    };
    const bool customer = FSetup.Customer;

    QMenu* payments = menuFor(FPaymentSide.List, customer ? "pmPayments" : "pmPO");
    mirror(payments, customer ? "miViewSource" : "miPaymentsCheckDetails", QStringLiteral("&View Payment..."), FViewPayment, true);
    // Kept in a member because SideSelected sets its state directly, from that of the View button.
    FPaymentLedger = command(payments, "miGoToMTLRecordPayment", QStringLiteral("Go To &MTL Record"));
    mirror(payments, customer ? "miUnapplyPayment" : "miPaymentUnapply", QStringLiteral("&Unapply Payment"), FUnapplyPayment);
    payments->addSeparator();
    FDeletePayment = command(payments, "miDeletePayment", QStringLiteral("&Delete Payment"));

    QMenu* paymentAdjustments = menuFor(FPaymentSide.AdjustmentList, customer ? "pmPaymetAdjustments" : "pmPaymentAdjustment");
    mirror(paymentAdjustments, customer ? "miViewPAInvoice" : "miPaymentAdjViewPO",
           customer ? QStringLiteral("View &Charge...") : QStringLiteral("View C&harge..."), FViewPaymentCharge, true);
    if (!customer)
        command(paymentAdjustments, "miPaymentAdjViewInvoice", QStringLiteral("View &Invoice Details..."));
    FGoToCharge = command(paymentAdjustments, customer ? "miGoToChargesAdjustment" : "miPaymentAdjGoToCharges",
                          customer ? QStringLiteral("&Go To Charge") : QStringLiteral("Go To Charges &Adjustment"));
    paymentAdjustments->addSeparator();
    mirror(paymentAdjustments, customer ? "miUnapplyPaymentAdjustment" : "miPaymentAdjUnapply",
           QStringLiteral("&Unapply Adjustment"), FUnapplyPaymentAdjustment);

    QMenu* charges = menuFor(FChargeSide.List, "pmCharges");
    mirror(charges, customer ? "miViewChargeSourceDetails" : "miChargePODetails",
           customer ? QStringLiteral("&View Charge...") : QStringLiteral("View C&harge..."), FViewCharge, true);
    FChargeLedger = command(charges, "miGoToMTLRecordCharge", QStringLiteral("Go To &MTL Record"));
    mirror(charges, "miUnapplyCharge", QStringLiteral("&Unapply Charge"), FUnapplyCharge);
    QAction* separator = charges->addSeparator();
    FDeleteCharge = command(charges, "miDeleteCharge", QStringLiteral("&Delete Charge"));
    // The delete item is created for a vendor too and merely hidden with its separator, so
    // SideSelected can set its state without asking whether it exists.
    separator->setVisible(customer);
    FDeleteCharge->setVisible(customer);

    QMenu* chargeAdjustments = menuFor(FChargeSide.AdjustmentList, "pmChargesAdjustments");
    mirror(chargeAdjustments, customer ? "miViewChargeAdjustmentCheck" : "miChargesCheckDetails", QStringLiteral("&View Payment..."),
           FViewChargePayment, true);
    FGoToPayment = command(chargeAdjustments, customer ? "miChargeGoToPayments" : "miChargesGoToPayments",
                           customer ? QStringLiteral("&Go To Payment") : QStringLiteral("&Go to Payments Adjustment"));
    chargeAdjustments->addSeparator();
    mirror(chargeAdjustments, customer ? "miUnapplyChargeAdjustment" : "miCgargesUnapplyAdjustment",
           QStringLiteral("&Unapply Adjustment"), FUnapplyChargeAdjustment);

    QMenu* consolidated = menuFor(FConsolidatedList, "pmConsolidated");
    // The caption is taken from the button, and SyncMenus keeps the two equal when
    // ConsolidatedSelected changes it.
    FConsolidatedGoTo = mirror(consolidated, customer ? "miConsGoTo" : "GoToCharges1", FGoTo->text(), FGoTo, true);

    QMenu* statement = menuFor(FStatementGrid, "pmStatementOfAccount");
    QAction* source = statement->addAction(QStringLiteral("&Go To Source"));
    source->setObjectName(QStringLiteral("miSOASource"));
    statement->setDefaultAction(source);
    QAction* print = statement->addAction(QStringLiteral("&Print..."));
    print->setObjectName(QStringLiteral("miPrint"));

    connect(FPaymentLedger, &QAction::triggered, this, [this] { OpenSelectedSource(FPaymentSide, true); });
    connect(FChargeLedger, &QAction::triggered, this, [this] { OpenSelectedSource(FChargeSide, true); });
    // Both wordings are passed along, because DeleteOperation finds out at the time of the click
    // whether the operation has adjustments and picks one.
    connect(FDeletePayment, &QAction::triggered, this, [this] {
        DeleteOperation(FPaymentSide, QStringLiteral("Payment is adjusted! Are sure you want to delete it?"),
                        QStringLiteral("Are sure you want to delete payment?"));
    });
    connect(FDeleteCharge, &QAction::triggered, this, [this] {
        DeleteOperation(FChargeSide, QStringLiteral("Charge is adjusted! Are sure you want to delete it?"),
                        QStringLiteral("Are sure you want to delete charge?"));
    });
    // Each menu passes the side on which the adjustment is selected; GoToAdjustmentTarget works
    // out the opposite side as the destination.
    connect(FGoToCharge, &QAction::triggered, this, [this] { GoToAdjustmentTarget(FPaymentSide); });
    connect(FGoToPayment, &QAction::triggered, this, [this] { GoToAdjustmentTarget(FChargeSide); });
    connect(source, &QAction::triggered, this, &TfrmPaymentChargesAdjustments::StatementSource);
    connect(print, &QAction::triggered, this, &TfrmPaymentChargesAdjustments::PrintStatement);
}

void TfrmPaymentChargesAdjustments::CreateRegisters()
{
    // Sets the part of an operation filter that stays the same for the life of the window. Person,
    // dates and adjustment_showing are missing here because LoadSide and LoadConsolidated write
    // them before each refresh.
    const auto operations = [this](TAEOperationRegistry& registry, int debitCredit, int kind) {
        registry.SetProcedureName(QStringLiteral("ae_operation_filter"));
        TAEOperationRegistryFilter* filter = registry.Filter();
        filter->person_type = FSetup.PersonType;
        filter->show_debit_credit = debitCredit;
        filter->account_type = FSetup.AccountType;
        filter->adjustment_type = FSetup.AdjustmentType;
        filter->adjustment_kind = kind;
        filter->SetEnabled(true);
    };
    // The last argument becomes adjustment_kind: 0 for payments, 1 for charges and 2 for the
    // consolidated list. The consolidated list also passes 0 for debit or credit, as it shows both
    // sides.
    operations(*FPayments, FSetup.PaymentsDebitCredit, 0);
    operations(*FCharges, FSetup.ChargesDebitCredit, 1);
    operations(*FConsolidated, 0, 2);

    // The adjustment registers are prepared but not tied to an operation yet; SideSelected sets
    // dest_parent_entry or source_parent_entry when a row is selected.
    FPaymentAdjustments->SetProcedureName(QStringLiteral("ae_adjustment_filter"));
    FPaymentAdjustments->Filter()->show_po_receipts_src = FSetup.PaymentAdjustmentsPoReceipts;
    FPaymentAdjustments->Filter()->adjustment_type = FSetup.AdjustmentType;
    FPaymentAdjustments->Filter()->SetEnabled(true);
    FChargeAdjustments->SetProcedureName(QStringLiteral("ae_adjustment_filter"));
    FChargeAdjustments->Filter()->show_po_receipts_dest = FSetup.ChargeAdjustmentsPoReceipts;
    // The charges' adjustment list has a Check Number column that reads CHECK_NUMBER_DEST, so this
    // filter asks for it.
    FChargeAdjustments->Filter()->show_check_number_dest = true;
    FChargeAdjustments->Filter()->adjustment_type = FSetup.AdjustmentType;
    FChargeAdjustments->Filter()->SetEnabled(true);

    // Dates and persons are starting values that LoadStatement replaces on each load. ALL is the
    // same word it sends for the first entry of the combo.
    TAEStatementOfAccountRegistryFilter* statement = FStatement->Filter();
    statement->SetForVendor(!FSetup.Customer);
    statement->dt_from = std::floor(FFrom->Value());
    statement->dt_to = std::floor(FTo->Value());
    statement->persons = QStringLiteral("ALL");
    statement->SetEnabled(true);
}

TAEApplicationSecurity* TfrmPaymentChargesAdjustments::Security() const
{
    return Manage() ? Manage()->Security() : nullptr;
}

// The customer window asks only for the unapply right: its other commands follow
// the selection alone. An unanswered question denies.
bool TfrmPaymentChargesAdjustments::Allowed(const QString& right) const
{
    // For a customer, Allowed(ChargesRight) is true without a security object, while
    // Allowed(UnapplyRight) still needs one that agrees. As a result ApplyRights shows the
    // customer's first three tabs whatever the rights say.
    if (FSetup.Customer && right != UnapplyRight)
        return true;
    TAEApplicationSecurity* security = Security();
    return security && security->IsAllowed(right, RightsParent);
}

void TfrmPaymentChargesAdjustments::ApplyRights()
{
    FViewPayment->setEnabled(Allowed(ViewCheckRight));
    FViewChargePayment->setEnabled(Allowed(ViewCheckRight));
    FUnapplyPayment->setEnabled(Allowed(UnapplyRight));
    FUnapplyPaymentAdjustment->setEnabled(Allowed(UnapplyRight));
    FUnapplyChargeAdjustment->setEnabled(Allowed(UnapplyRight));
    FViewPaymentCharge->setEnabled(Allowed(ViewChargeRight));
    FViewCharge->setEnabled(Allowed(ViewChargeRight));
    // A hidden tab keeps its index. Removing it instead would shift the tabs behind it and break
    // the page constants.
    FPages->setTabVisible(PaymentsPage, Allowed(PaymentsRight));
    FPages->setTabVisible(ChargesPage, Allowed(ChargesRight));
    FPages->setTabVisible(ConsolidatedPage, Allowed(ConsolidatedRight));
    // Allowed has answered yes for most of these without looking at a selection. The customer
    // window does not run the selection logic at the end of the constructor, so the buttons are
    // turned off here until a row is selected.
    if (FSetup.Customer)
        for (QPushButton* button : {FViewPayment, FViewChargePayment, FUnapplyPayment, FUnapplyPaymentAdjustment,
                                    FUnapplyChargeAdjustment, FViewPaymentCharge, FViewCharge})
            button->setEnabled(false);
}

void TfrmPaymentChargesAdjustments::Refresh()
{
    // From now on PageChanged reports a newly shown tab to the inspector, which lets the other
    // tabs load when the user gets to them instead of all at once.
    FRefreshOnPageChange = true;
    FInspector->InvalidateAll(FPages->currentIndex());
}

void TfrmPaymentChargesAdjustments::PageChanged(int index)
{
    // The statement page offers just the closing date. The From controls are hidden and not
    // cleared, and LoadStatement still passes their value to the filter.
    FFrom->setVisible(index != StatementPage);
    FFromLabel->setVisible(index != StatementPage);
    // While the flag is off, changing tabs does not cause a query.
    if (FRefreshOnPageChange)
        FInspector->PageShown(index);
}

void TfrmPaymentChargesAdjustments::RefreshPage(TRefreshInspector& /*inspector*/, TPage& page)
{
    switch (page.PageIndex()) {
    case PaymentsPage:
        LoadSide(FPaymentSide, FPaymentSide.Showing->checkedId());
        break;
    case ChargesPage:
        LoadSide(FChargeSide, FChargeSide.Showing->checkedId());
        break;
    case ConsolidatedPage:
        LoadConsolidated();
        break;
    case StatementPage:
        LoadStatement();
        break;
    default:
        break;
    }
    // Cleared after the load and not before it: if a load throws, this line is skipped, the page
    // stays dirty and showing it again tries once more.
    page.SetDirty(false);
}

void TfrmPaymentChargesAdjustments::RefreshPageIfDirty(TRefreshInspector& inspector, TPage& page)
{
    // Lets the user move between tabs without querying again for a page that is already up to
    // date.
    if (page.Dirty())
        RefreshPage(inspector, page);
}

void TfrmPaymentChargesAdjustments::LoadSide(TSide& side, int showingSelector)
{
    // The order is fixed: filter, refresh, row count, selection. The model draws its rows from the
    // register, so its count has to follow the refresh, and SideSelected runs last because the
    // selected row number may now stand for another operation.
    TAEOperationRegistryFilter* filter = side.Operations->Filter();
    filter->adjustment_showing = showingSelector;
    filter->person_id = GetComboValue(FPerson);
    // floor keeps a time of day in either editor out of the filter, so the period is given in
    // whole days.
    filter->dt_from = std::floor(FFrom->Value());
    filter->dt_to = std::floor(FTo->Value());
    side.Operations->Refresh();
    side.Model->SetRowCount(side.Operations->GetRecordCount());
    SideSelected(side);
}

void TfrmPaymentChargesAdjustments::LoadConsolidated()
{
    TAEOperationRegistryFilter* filter = FConsolidated->Filter();
    // Uses the radio buttons of this tab, which are independent of those on the payments and
    // charges tabs.
    filter->adjustment_showing = FConsolidatedShowing->checkedId();
    filter->person_id = GetComboValue(FPerson);
    filter->dt_from = std::floor(FFrom->Value());
    filter->dt_to = std::floor(FTo->Value());
    filter->SetEnabled(true);
    FConsolidated->Refresh();
    // The model reads from FConsolidated and learns about a new result just through this count.
    FConsolidatedModel->SetRowCount(FConsolidated->GetRecordCount());
    if (FSetup.Customer)
        ConsolidatedSelected();
}

void TfrmPaymentChargesAdjustments::LoadStatement()
{
    TAEStatementOfAccountRegistryFilter* filter = FStatement->Filter();
    const Variant person = GetComboValue(FPerson);
    // The filter takes a list of ids, each ended by a semicolon: person 42 becomes "42;". The
    // first entry of the combo, or one without a value, gives ALL.
    filter->persons = FPerson->currentIndex() == 0 || person.IsEmptyOrNull() ? QStringLiteral("ALL") : person.ToString() + QLatin1Char(';');
    filter->dt_from = std::floor(FFrom->Value());
    filter->dt_to = std::floor(FTo->Value());
    FStatement->Refresh();
    // The first load sorts by TYPE, and SortStatement fills the grid itself. Later loads keep the
    // order that the user chose and just fill the grid; calling SortStatement again would flip the
    // direction when TYPE is still the sorted field.
    if (!FStatementSorted) {
        FStatementSorted = true;
        SortStatement(QStringLiteral("TYPE"));
    } else {
        FillStatement();
    }
}

void TfrmPaymentChargesAdjustments::FillStatement()
{
    // Nothing has been loaded yet, so the grid keeps what it has.
    if (!FStatement->IsOpen())
        return;
    // The totals are summed up again from the rows below; without the reset each sort would add
    // them once more.
    FTotals = {};
    // The grid has to let go of the old table before the assignment below destroys it.
    FStatementGrid->SetTable(nullptr);
    QVector<lw::db::FieldDef> defs;
    for (const TStatementLayout& field : StatementLayout(FSetup.Arrears0To30Field))
        defs.append({field.Name, field.Type, field.Size});
    FStatementTable = std::make_unique<lw::db::MemTable>(defs);
    lw::db::MemTable& table = *FStatementTable;
    try {
        // The loop moves the register's own data set, and GetCurrentRecord gives the record for
        // the row it stands on. The reference is therefore fetched again in each pass.
        lw::db::RecordSet& rows = *FStatement->DataSet();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            TAEStatementOfAccountRegistryRecord& row = *FStatement->GetCurrentRecord();
            table.Append();
            // Text values pass through StatementText on their way into the table; dates, amounts
            // and the operation id are set directly.
            const auto text = [&](const char* name, const QString& value) { table.FieldByName(QString::fromLatin1(name)).SetValue(StatementText(value)); };
            text("ID", row.PERSON_ID);
            text("PERSON_CODE", Text(row.PERSON_CODE));
            table.FieldByName(QStringLiteral("OPERATION_ID")).SetValue(row.OPERATION_ID);
            text("OPERATION_TYPE", row.OPERATION_TYPE);
            text("SOURCE_ID", row.SOURCE_ID);
            text("NAME", row.PERSON_NAME);
            text("TYPE", row.TYPE);
            // A date of 0 means none and is stored as null, so the grid does not show it as a real
            // day.
            table.FieldByName(QStringLiteral("DATE")).SetValue(row.DATE == 0 ? Variant::Null() : Variant::FromDate(row.DATE));
            text("INVOICE_NUMBER", row.INVOICE_NUMBER);
            text("PO_NUMBER", row.PO_NUMBER);
            table.FieldByName(QStringLiteral("PAYMENTS_CHARGES")).SetValue(row.PAYMENTS_CHARGES);
            table.FieldByName(QStringLiteral("ADJUSTED")).SetValue(row.ADJUSTED);
            table.FieldByName(QStringLiteral("UNAPPLIED_PAYMENTS")).SetValue(row.UNAPPLIED_PAYMENTS);
            // The field name comes from the setup, because the table was created with that name.
            // The record's member is the same for vendors and customers.
            table.FieldByName(FSetup.Arrears0To30Field).SetValue(row.P0_30_ARREARS);
            table.FieldByName(QStringLiteral("P31_60_ARREARS")).SetValue(row.P31_60_ARREARS);
            table.FieldByName(QStringLiteral("P61_90_ARREARS")).SetValue(row.P61_90_ARREARS);
            table.FieldByName(QStringLiteral("PGREATER_90_ARREARS")).SetValue(row.PGREATER_90_ARREARS);
            table.Post();
            // Added after Post, so a row that fails on the way into the table does not count in
            // the footer. INVOICE_ARREARS is totalled here although the table has no field for it.
            FTotals.Add(row.TYPE, row.INVOICE_ARREARS, row.ADJUSTED, row.UNAPPLIED_PAYMENTS, row.P0_30_ARREARS,
                        row.P31_60_ARREARS, row.P61_90_ARREARS, row.PGREATER_90_ARREARS);
        }
    } catch (const lw::EAbort&) {
        // Caught ahead of the general handler so that an abort travels on without a message box.
        // The grid is left without a table in that case.
        throw;
    } catch (const lw::Exception& e) {
        // A failure between Append and Post leaves a half-filled row, which Cancel drops so that
        // the table can be browsed again. The rows posted before it stay, and they are shown below
        // with the totals reached so far.
        if (table.State() != lw::db::DataSetState::Browse)
            table.Cancel();
        lw::ui::MessageBox::Show(QStringLiteral("Error"), QStringLiteral("Could not import data. ") + e.Message(), mtError,
                                 mbOK, std::nullopt, this);
    }
    table.First();
    // Attached after the table is filled and back on its first row, so the grid does not follow
    // each Append.
    FStatementGrid->SetTable(FStatementTable.get());
    ShowStatementFooter();
}

void TfrmPaymentChargesAdjustments::ShowStatementFooter()
{
    const QVector<lw::ui::DataGridColumn>& columns = FStatementGrid->GridModel()->Columns();
    for (int i = 0; i < columns.size(); ++i) {
        const QString& field = columns[i].FieldName;
        QString text;
        // Totals are matched by field name, so they stay under the right column if the order
        // changes. A column without a total, such as PAYMENTS_CHARGES, gets an empty text that
        // clears its footer.
        if (field == QLatin1String("ADJUSTED"))
            text = Money(FTotals.Adjusted);
        else if (field == QLatin1String("UNAPPLIED_PAYMENTS"))
            text = Money(FTotals.UnappliedPayments);
        else if (field == FSetup.Arrears0To30Field)
            text = Money(FTotals.Arrears0To30);
        else if (field == QLatin1String("P31_60_ARREARS"))
            text = Money(FTotals.Arrears31To60);
        else if (field == QLatin1String("P61_90_ARREARS"))
            text = Money(FTotals.Arrears61To90);
        else if (field == QLatin1String("PGREATER_90_ARREARS"))
            text = Money(FTotals.ArrearsOver90);
        FStatementGrid->SetFooterText(i, text);
    }
    // The ID column the balance belongs to is not shown: the first visible column carries it.
    FBalanceLabel->setText(QStringLiteral("Total Balance: ") + Money(FTotals.TotalBalance()));
    // Placed again here because the column widths may have changed since the footer was last
    // resized.
    PlaceBalance();
}

void TfrmPaymentChargesAdjustments::PlaceBalance()
{
    const QVector<lw::ui::DataGridColumn>& columns = FStatementGrid->GridModel()->Columns();
    int width = 0;
    // Adds up the columns in front of ADJUSTED, the first one with a total. Seven columns of 100
    // pixels give 700; the label starts at 5 and is 694 wide, so it ends at 699, just before the
    // first total.
    for (int i = 0; i < columns.size() && columns[i].FieldName != QLatin1String("ADJUSTED"); ++i)
        width += FStatementGrid->columnWidth(i);
    // max keeps the width from going negative when the columns in front take up less than 6
    // pixels.
    FBalanceLabel->setGeometry(5, 1, std::max(0, width - 6), FStatementGrid->Footer()->height() - 2);
    FBalanceLabel->raise();
}

bool TfrmPaymentChargesAdjustments::eventFilter(QObject* watched, QEvent* event)
{
    // Only the footer's size and position matter here; other events of the footer pass through
    // untouched.
    if (watched == FStatementGrid->Footer() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        PlaceBalance();
    // The base class's answer is returned, so the footer still handles the event itself after the
    // label has been placed.
    return QWidget::eventFilter(watched, event);
}

void TfrmPaymentChargesAdjustments::SortStatement(const QString& fieldName)
{
    // Changes the order in the register alone. The grid shows a copy in FStatementTable, so the
    // copy has to be filled again before the new order can be seen.
    ToggleOrReplace<TAEStatementSorterRecord>(*FStatement, StatementSortKind(FSetup.Arrears0To30Field, fieldName));
    // Before the first load there is nothing to fill; the sorter just keeps the choice.
    if (FStatement->IsOpen())
        FillStatement();
    const TAEDataSorter& sorter = *FStatement->Sorter();
    const QVector<lw::ui::DataGridColumn>& columns = FStatementGrid->GridModel()->Columns();
    QHeaderView* header = FStatementGrid->horizontalHeader();
    // Cleared first, so that a sort kind which none of the visible columns has leaves no arrow
    // behind from an earlier sort.
    header->setSortIndicatorShown(false);
    if (sorter.Count() > 0)
        for (int i = 0; i < columns.size(); ++i)
            if (StatementSortKind(FSetup.Arrears0To30Field, columns[i].FieldName) == sorter.Items(0)->Kind()) {
                // The arrow is found by comparing sort kinds and not by remembering the clicked
                // column, so it is also right when LoadStatement sorts by TYPE without a click.
                header->setSortIndicatorShown(true);
                header->setSortIndicator(i, sorter.Items(0)->Descending() ? Qt::DescendingOrder : Qt::AscendingOrder);
            }
}

void TfrmPaymentChargesAdjustments::SortList(TRegisterListModel* model, lw::ui::OwnerDataView* list, int column)
{
    // value() returns a default column for an index out of range instead of failing. Kind 0 marks
    // columns that do not sort, such as Open Balance and the customer's charge adjustments.
    const int kind = model->Columns().value(column).SortKind;
    if (kind == 0)
        return;
    TAERegestry& registry = *model->Registry();
    // The model knows its register by the base type, but the sorter needs the record class that
    // belongs to the actual register, so the type is found at run time.
    if (dynamic_cast<TAEAdjustmentRegistry*>(&registry))
        ToggleOrReplace<TAEAdjustmentSorterRecord>(registry, kind);
    else
        ToggleOrReplace<TAEOperationSorterRecord>(registry, kind);
    // Takes the mark off all headers, as ToggleOrReplace leaves a single sort field; the clicked
    // column then gets 1 for descending or 0 for ascending.
    for (int i = 0; i < model->Columns().size(); ++i)
        list->SetHeaderImage(i, -1);
    list->SetHeaderImage(column, registry.Sorter()->Items(0)->Descending() ? 1 : 0);
    // Sorting changes which record a row shows but not how many rows there are. The view is
    // therefore told to repaint and read its data again, without a reset of the model.
    list->viewport()->update();
    emit model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, model->columnCount() - 1));
}

void TfrmPaymentChargesAdjustments::SideSelected(TSide& side)
{
    // Runs after a load, after a selection change and after unapplying. It loads the adjustments
    // of the selected operation first and sets the buttons afterwards, because some of them depend
    // on whether adjustments were found.
    const int selected = side.List->SelectedRow();
    TAERegestryRecord* row = side.Model->Row(selected);
    if (row) {
        // A payment is the destination of its adjustments and a charge is their source, so each
        // side limits its register by a different field.
        if (side.Page == PaymentsPage)
            side.Adjustments->Filter()->dest_parent_entry = row->ObjectID();
        else
            side.Adjustments->Filter()->source_parent_entry = row->ObjectID();
        side.Adjustments->Refresh();
        side.AdjustmentModel->SetRowCount(side.Adjustments->GetRecordCount());
    } else {
        // Empties the list without touching the register, which goes on holding the adjustments of
        // the operation selected before.
        side.AdjustmentModel->SetRowCount(0);
    }
    // The row again: the adjustments' refresh does not move it, but be plain about it.
    row = side.Model->Row(selected);
    // row has to be part of the test: with nothing selected, the register's count still belongs to
    // the earlier operation.
    const bool hasAdjustments = row && side.Adjustments->IsOpen() && side.Adjustments->GetRecordCount() > 0;
    const bool isCheck = row && Op(*row).SOURCE_TYPE_FMT == CheckRegister;
    if (side.Page == PaymentsPage) {
        FUnapplyPayment->setEnabled(hasAdjustments && Allowed(UnapplyRight));
        FViewPayment->setEnabled(row && Allowed(ViewCheckRight));
        // The ledger item follows the View button and thereby shares its right and its need for a
        // selected row.
        FPaymentLedger->setEnabled(FViewPayment->isEnabled());
        FDeletePayment->setEnabled(isCheck);
        // Loading another operation's adjustments makes the state of the lower buttons stale, so
        // they are worked out again here.
        PaymentAdjustmentSelected();
    } else {
        FViewCharge->setEnabled(row && Allowed(ViewChargeRight));
        FChargeLedger->setEnabled(FViewCharge->isEnabled());
        FUnapplyCharge->setEnabled(hasAdjustments && Allowed(UnapplyRight));
        // A customer's charge can be deleted when it comes from the check register. For a vendor
        // any selected row enables the item, which BuildMenus keeps hidden.
        FDeleteCharge->setEnabled(FSetup.Customer ? isCheck : row != nullptr);
        ChargeAdjustmentSelected();
    }
    SyncMenus();
}

void TfrmPaymentChargesAdjustments::PaymentSelected()
{
    SideSelected(FPaymentSide);
}

void TfrmPaymentChargesAdjustments::ChargeSelected()
{
    SideSelected(FChargeSide);
}

void TfrmPaymentChargesAdjustments::PaymentAdjustmentSelected()
{
    // The adjustment of a payment leads to a charge, so viewing it asks for the right to see
    // charges and jumping to it for the right to the charges tab. ChargeAdjustmentSelected passes
    // the opposite pair.
    AdjustmentSelected(FPaymentSide, FUnapplyPaymentAdjustment, FViewPaymentCharge, ViewChargeRight, FGoToCharge, ChargesRight);
}

void TfrmPaymentChargesAdjustments::ChargeAdjustmentSelected()
{
    AdjustmentSelected(FChargeSide, FUnapplyChargeAdjustment, FViewChargePayment, ViewCheckRight, FGoToPayment, PaymentsRight);
}

void TfrmPaymentChargesAdjustments::AdjustmentSelected(TSide& side, QPushButton* unapply, QPushButton* view, const QString& viewRight,
                                                       QAction* goTo, const QString& goToRight)
{
    // SelectedRow is negative when nothing is selected. The three commands share this condition
    // and differ in the right they need besides it.
    const bool selected = side.AdjustmentList->SelectedRow() >= 0;
    unapply->setEnabled(selected && Allowed(UnapplyRight));
    goTo->setEnabled(selected && Allowed(goToRight));
    view->setEnabled(selected && Allowed(viewRight));
    SyncMenus();
}

// The row number comes from the list and the record from the model, so the two have to show the
// same register. Callers test the result for null before using it.
TAERegestryRecord* TfrmPaymentChargesAdjustments::TSide::SelectedOperation() const
{
    return Model->Row(List->SelectedRow());
}

TAERegestryRecord* TfrmPaymentChargesAdjustments::TSide::SelectedAdjustment() const
{
    return AdjustmentModel->Row(AdjustmentList->SelectedRow());
}

void TfrmPaymentChargesAdjustments::OpenSelectedSource(TSide& side, bool inLedger)
{
    // With no row selected the command does nothing, even if it is reached some other way than
    // through its enabled button.
    if (TAERegestryRecord* row = side.SelectedOperation())
        OpenSource(row->ObjectID(), inLedger);
}

void TfrmPaymentChargesAdjustments::OpenAdjustedSource(TSide& side)
{
    // Opens the far end of the adjustment: the source entry, a charge, when looking from a
    // payment, and the destination entry, a payment, when looking from a charge.
    if (TAERegestryRecord* row = side.SelectedAdjustment())
        OpenSource(side.Page == PaymentsPage ? Adj(*row).SOURCE_ENTRY_ID : Adj(*row).DEST_ENTRY_ID, false);
}

bool TfrmPaymentChargesAdjustments::IsConsolidatedCharge(TAERegestryRecord& row) const
{
    // Compares the row's side with the setup: C marks a vendor's charge and D a customer's.
    // ConsolidatedSelected and ConsolidatedGoTo both ask here, so the caption and the jump agree.
    return Op(row).PLUS_SIDE.ToString() == FSetup.ChargeSide;
}

void TfrmPaymentChargesAdjustments::ConsolidatedSelected()
{
    TAERegestryRecord* row = FConsolidatedModel->Row(FConsolidatedList->SelectedRow());
    if (!row) {
        FGoTo->setText(QStringLiteral("Go To Charges"));
        FGoTo->setEnabled(false);
    } else if (IsConsolidatedCharge(*row)) {
        FGoTo->setText(QStringLiteral("Go To Charges"));
        // The button needs the right to the tab that it leads to, so it cannot take the user to a
        // tab that ApplyRights has hidden.
        FGoTo->setEnabled(Allowed(ChargesRight));
    } else if (!FSetup.Customer || Op(*row).IsDebit() || Op(*row).IsCredit()) {
        FGoTo->setText(QStringLiteral("Go To Payments"));
        FGoTo->setEnabled(Allowed(PaymentsRight));
    }
    SyncMenus();
}

void TfrmPaymentChargesAdjustments::SyncMenus()
{
    // State flows one way, from button to menu item. Code that enables or disables a mirrored
    // button has to call this afterwards, or the context menu shows the old state.
    for (const auto& [action, button] : FMirrors) {
        action->setEnabled(button->isEnabled());
        // Just the Go To button changes its caption at run time, so it is the only one whose text
        // is copied again.
        if (button == FGoTo)
            action->setText(FGoTo->text());
    }
}

void TfrmPaymentChargesAdjustments::OpenSource(const Variant& operationId, bool inLedger)
{
    if (Manage())
        Manage()->OpenOperationSource(operationId, inLedger);
}

// Unapplies every adjustment of the selected payment (charge), last first, in one
// transaction: either all of them go or none.
void TfrmPaymentChargesAdjustments::UnapplyAll(TSide& side, const QString& question)
{
    // Kept so that the same row number can be selected again after the lists have been reloaded.
    const int selected = side.List->SelectedRow();
    if (selected < 0 || !side.Adjustments->IsOpen())
        return;
    if (lw::ui::MessageBox::Show(QString(), question, mtConfirmation, mbYes | mbNo, std::nullopt, this) !=
        mrYes)
        return;
    // The transaction and the adjustment object use the provider of the register that is being
    // walked, so the changes fall inside the transaction opened here.
    TAEDataProvider* gateway = side.Adjustments->Provider();
    try {
        gateway->BeginTrans();
        TAEAdjustment adjustment(gateway);
        for (int i = side.Adjustments->GetRecordCount() - 1; i >= 0; --i) {
            // GoTo moves the register's current record, from which the next line takes the id. The
            // one TAEAdjustment object is pointed at each id in turn.
            side.Adjustments->GoTo(i);
            adjustment.SetObjectID(side.Adjustments->GetCurrentRecord()->ObjectID());
            adjustment.UnApply();
        }
        gateway->CommitTrans();
    } catch (const lw::EAbort&) {
        // An abort undoes the work as well but is passed on without a message, and the reload
        // below is then skipped.
        gateway->RollbackTrans();
        throw;
    } catch (const lw::Exception& e) {
        // BeginTrans is inside the try block, so this handler can run with no transaction open; a
        // rollback is done only when there is one.
        if (gateway->InTransaction())
            gateway->RollbackTrans();
        lw::ui::MessageBox::Show(QStringLiteral("Error"), e.Message(), mtError, mbOK, std::nullopt, this);
    }
    // Also reached after an error has been reported, so the lists are brought up to date whether
    // or not the adjustments went.
    FInspector->InvalidateAll(side.Page);
    FRefreshOnPageChange = true;
    side.List->SelectRow(selected);
    // Called directly because selecting a row that is already selected sends no selectionChanged,
    // and the adjustments and buttons would stay as they were.
    SideSelected(side);
}

void TfrmPaymentChargesAdjustments::UnapplyOne(TSide& side)
{
    TAERegestryRecord* row = side.SelectedAdjustment();
    if (!row)
        return;
    // The id is copied before the dialog opens, so nothing afterwards depends on row, which points
    // to a record of the register.
    const QString id = row->ObjectID();
    if (lw::ui::MessageBox::Show(QString(), QStringLiteral("Are you sure you want to unapply this adjustment?"), mtConfirmation,
                                 mbYes | mbNo, std::nullopt, this) != mrYes)
        return;
    // Read before the reload and used after it, so the user stays on the payment or charge whose
    // adjustment was removed.
    const int selected = side.List->SelectedRow();
    TAEAdjustment adjustment(side.Adjustments->Provider());
    adjustment.SetObjectID(id);
    adjustment.UnApply();
    FInspector->InvalidateAll(side.Page);
    FRefreshOnPageChange = true;
    side.List->SelectRow(selected);
    SideSelected(side);
}

void TfrmPaymentChargesAdjustments::DeleteOperation(TSide& side, const QString& adjustedQuestion, const QString& question)
{
    TAERegestryRecord* row = side.SelectedOperation();
    if (!row)
        return;
    const QString id = row->ObjectID();
    // SideSelected has loaded the adjustments of the selected operation, so their count tells
    // whether it is adjusted. This decides just the wording of the question; an adjusted operation
    // can still be deleted.
    const bool adjusted = side.Adjustments->IsOpen() && side.Adjustments->GetRecordCount() > 0;
    if (lw::ui::MessageBox::Show(QString(), adjusted ? adjustedQuestion : question, mtConfirmation,
                                 mbYes | mbNo, std::nullopt, this) != mrYes)
        return;
    // Deleting means reversing the operation. A negative result is reported, and the pages are
    // invalidated in either case.
    TAEOperation operation(side.Operations->Provider());
    operation.SetObjectID(id);
    // -2 (already reversed) is a refusal as much as -1.
    if (operation.Reverse() < 0)
        lw::ui::MessageBox::Show(QString(), QStringLiteral("Reversing entry error!"), mtCustom, mbOK, std::nullopt, this);
    FInspector->InvalidateAll(side.Page);
    FRefreshOnPageChange = true;
}

void TfrmPaymentChargesAdjustments::GoToAdjustmentTarget(TSide& fromSide)
{
    TAERegestryRecord* row = fromSide.SelectedAdjustment();
    if (!row)
        return;
    TAEAdjustmentRegistryRecord& adjustment = Adj(*row);
    // From a payment's adjustment the target is the charge at the source end, and from a charge's
    // adjustment the payment at the destination end. The id, the date and the side below all
    // follow from this.
    const bool toCharges = fromSide.Page == PaymentsPage;
    // The adjustment holds the parent id as a number, while SelectTarget compares it with the text
    // of ObjectID, so it is converted here.
    const QString target = QString::number(toCharges ? adjustment.PARENT_SRC_OPERATION_ID : adjustment.PARENT_DEST_OPERATION_ID);
    const Variant date = toCharges ? adjustment.SOURCE_ENTRY_DATE : adjustment.DEST_ENTRY_DATE;
    TSide& side = toCharges ? FChargeSide : FPaymentSide;
    lw::TDateTime from = FFrom->Value();
    lw::TDateTime to = FTo->Value();
    int showing = side.Showing->checkedId();
    // A missing date is passed as 0. from, to and showing are written back to the controls
    // afterwards, so what the call does to them takes effect, and the controls always match what
    // the next load uses.
    const int change = GoToDateChange(date.IsEmptyOrNull() ? 0 : date.ToDouble(), from, to, showing);
    FFrom->SetValue(from);
    FTo->SetValue(to);
    side.Showing->button(showing)->setChecked(true);
    // A side that was never loaded is loaded by showing its page to the inspector. One that is
    // already open is invalidated only when the period or filter changed; with a change of 0 its
    // present rows are searched.
    if (!side.Operations->IsOpen()) {
        FInspector->PageShown(side.Page);
    } else if (change != 0) {
        FInspector->InvalidateAll(side.Page);
        // After a change of 2, later tab changes still go to the inspector; after any other change
        // in this branch PageChanged skips it until something sets the flag again.
        FRefreshOnPageChange = change == 2;
    }
    GoTo(side, target, change);
}

bool TfrmPaymentChargesAdjustments::SelectTarget(TSide& side, const QString& target)
{
    if (!side.Operations->IsOpen())
        return false;
    const int count = side.Operations->GetRecordCount();
    // Row i of the list is record i of the register, so the position found here can be used to
    // select in the list. The walk moves the register's current record and ends at the first
    // match.
    for (int i = 0; i < count; ++i) {
        side.Operations->GoTo(i);
        if (side.Operations->GetCurrentRecord()->ObjectID() == target) {
            side.List->SelectRow(i);
            side.List->scrollTo(side.Model->index(i, 0));
            // Happens only once the target is found, so a failed search leaves the user on the
            // present tab. Focus is set after the switch, when the list is on the visible page.
            FPages->setCurrentIndex(side.Page);
            side.List->setFocus();
            return true;
        }
    }
    return false;
}

void TfrmPaymentChargesAdjustments::GoTo(TSide& side, const QString& target, int /*change*/)
{
    SelectTarget(side, target);
}

void TfrmPaymentChargesAdjustments::ConsolidatedGoTo()
{
    TAERegestryRecord* row = FConsolidatedModel->Row(FConsolidatedList->SelectedRow());
    if (!row)
        return;
    // Copied before anything is loaded, so the search below does not depend on the row pointer.
    const QString target = row->ObjectID();
    // Stays null for a row that is neither a charge nor a payment by the tests below, and the
    // command then ends without switching tabs.
    TSide* side = nullptr;
    if (IsConsolidatedCharge(*row))
        side = &FChargeSide;
    else if (FSetup.Customer ? Op(*row).IsCredit() : Op(*row).IsDebit())
        side = &FPaymentSide;
    if (!side)
        return;
    // The target may be adjusted or unadjusted, so the side is set to show all before it is
    // loaded; a narrower choice could leave the target out.
    side->Showing->button(0)->setChecked(true);
    // A side that has not been loaded has nothing to search, so its page is given to the inspector
    // first.
    if (!side->Operations->IsOpen())
        FInspector->PageShown(side->Page);
    SelectTarget(*side, target);
}

void TfrmPaymentChargesAdjustments::StatementSource()
{
    // The table is created by FillStatement, so it does not exist until a statement has been
    // loaded, and it can be empty after that.
    if (!FStatementTable || FStatementTable->IsEmpty())
        return;
    const int row = FStatementGrid->currentIndex().row();
    // Grid rows count from 0 and record numbers from 1, so grid row 0 is record 1. With no current
    // row in the grid the table's own position is used.
    if (row >= 0)
        FStatementTable->SetRecNo(row + 1);
    // OPERATION_ID has no column in the grid and is therefore read from the table and not from a
    // cell.
    OpenSource(FStatementTable->FieldByName(QStringLiteral("OPERATION_ID")).Value(), false);
}

void TfrmPaymentChargesAdjustments::PrintStatement()
{
    // -1 means that the combo has no entry selected at all, which differs from 0, the entry for
    // everyone.
    if (FPerson->currentIndex() == -1)
        return;
    auto parameters = std::make_shared<TReportParameters>();
    // The report is given just the closing date, in line with the statement page, where the From
    // editor is hidden.
    parameters->SetDateTo(FTo->Value());
    // For the first entry no person is set, which is how the report is asked for everyone.
    if (FPerson->currentIndex() != 0)
        parameters->SetPersonID(GetComboValue(FPerson));
    // Without a manager or a report manager nothing is shown. The parameters are held by a
    // shared_ptr, so the report can keep them after this method has returned.
    if (IReportManager* reports = Manage() ? Manage()->ReportManager() : nullptr)
        reports->ShowReport(FSetup.ReportPackage, FSetup.ReportName, parameters, true, nullptr);
}
