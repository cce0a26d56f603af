/*
 * Shows aging balances per person in a grid with a totals footer, for receivables or payables. One
 * base window does the work, and a TAgingSummarySide supplies what differs: captions, lookup
 * source, name field, report and the call that opens the data. Load() reads the record set into
 * the in-memory table FRows, works out each row's total, then sums the rows into FTotals for the
 * footer. Printing does not use those rows; it hands the chosen person and date to the report
 * manager.
 */
#include "reports/windows/frmAgingSummary.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/grids/GridTitleSort.h"
#include "controls/manager/IManage.h"
#include "controls/manager/IReportManager.h"
#include "controls/manager/ReportParameters.h"
#include "engine/operations/AEPerson.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/CreationStep.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/grids/FooterBar.h"
#include "platform/ui/app/MessageBox.h"
#include "reports/filters/FilterCombos.h"
#include "reports/windows/RegisterGrid.h"

#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <cmath>

using lw::db::FieldType;

namespace {

// These names serve both the source record set and FRows, and their order is that of the first
// four totals, so it must stay in step with TotalColumns.
const char* const Buckets[] = {"P0_30_ARREARS", "P31_60_ARREARS", "P61_90_ARREARS", "PGREATER_90_ARREARS"};

// An empty or null amount counts as zero, so a missing bucket does not stop the row from being
// added up.
Currency MoneyOf(const Variant& value)
{
    return value.IsEmptyOrNull() ? Currency() : value.ToCurrency();
}

// Only the name field varies between the two windows; the other names are written out again in
// Load() and the grid's columns, so a rename has to be made in all of them.
QVector<lw::db::FieldDef> TableFields(const QString& nameField)
{
    return {{nameField, FieldType::String, 200},
            {QStringLiteral("UNAPPLIED_PAYMENTS"), FieldType::Currency},
            {QStringLiteral("P0_30_ARREARS"), FieldType::Currency},
            {QStringLiteral("P31_60_ARREARS"), FieldType::Currency},
            {QStringLiteral("P61_90_ARREARS"), FieldType::Currency},
            {QStringLiteral("PGREATER_90_ARREARS"), FieldType::Currency},
            {QStringLiteral("TOTAL_ARREARS"), FieldType::Currency},
            {QStringLiteral("CODE"), FieldType::String, 64}};
}

// The footer's column of each total, in the order of the totals.
const int TotalColumns[] = {3, 4, 5, 6, 7, 2};

}  // namespace

TfrmAgingSummary::TfrmAgingSummary(const TAgingSummarySide& side, std::unique_ptr<TAEPerson> persons, QWidget* owner)
    : QWidget(owner), FSide(side), FPersons(std::move(persons)), FRows(TableFields(side.NameField))
{
    setObjectName(side.ObjectName);
    setWindowTitle(side.Caption);
    resize(900, 480);

    auto* group = new QGroupBox(side.GroupCaption, this);
    auto* groupRow = new QHBoxLayout(group);
    auto* dateLabel = new QLabel(QStringLiteral("&Date:"), group);
    edtDate = new lw::ui::DateEdit(group);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    dateLabel->setBuddy(edtDate);
    auto* personLabel = new QLabel(side.PersonLabel, group);
    cbPerson = new TEZComboBoxEx(group);
    cbPerson->setObjectName(QStringLiteral("cbPerson"));
    cbPerson->setMinimumWidth(300);
    personLabel->setBuddy(cbPerson);
    groupRow->addWidget(dateLabel);
    groupRow->addWidget(edtDate);
    groupRow->addSpacing(12);
    groupRow->addWidget(personLabel);
    groupRow->addWidget(cbPerson, 1);

    btnRefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnRefresh);
    // Without this flag btnApplyAging stays null, so only a window whose side sets it may use the
    // button.
    if (side.ApplyAging) {
        btnApplyAging = new QPushButton(QStringLiteral("A&pply Aging"), this);
        btnApplyAging->setObjectName(QStringLiteral("btnApplyAging"));
        buttons->addWidget(btnApplyAging);
    }
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(group, 1);
    top->addLayout(buttons);

    grdGenView = lw::reports::NewRegisterGrid(this, "grdGenView");
    grdGenView->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Each line gives field, width and title, split by tabs. The order fixes the numbers in
    // TotalColumns: Code is 0, Unapplied Payments 2, 0-30 is 3 and Total 7.
    grdGenView->SetColumnLines({QStringLiteral("CODE\t15\tCode"), side.NameField + QStringLiteral("\t35\tName"),
                                QStringLiteral("UNAPPLIED_PAYMENTS\t15\tUnapplied Payments"), QStringLiteral("P0_30_ARREARS\t15\t0-30"),
                                QStringLiteral("P31_60_ARREARS\t15\t31-60"), QStringLiteral("P61_90_ARREARS\t15\t61-90"),
                                QStringLiteral("PGREATER_90_ARREARS\t15\t> 90"), QStringLiteral("TOTAL_ARREARS\t15\tTotal")});

    pmGrid = new QMenu(this);
    miPrint = lw::reports::AddMenuItem(pmGrid, "miPrint", QStringLiteral("&Print..."));
    lw::reports::PopUpOnRightClick(grdGenView, pmGrid);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdGenView, 1);

    connect(btnRefresh, &QPushButton::clicked, this, &TfrmAgingSummary::btnRefreshClick);
    connect(edtDate, &lw::ui::DateEdit::EnterPressed, this, &TfrmAgingSummary::btnRefreshClick);
    connect(miPrint, &QAction::triggered, this, &TfrmAgingSummary::miPrintClick);

    lw::ui::RunCreationStep(this, [this] {
        IManage* manage = Manage();
        // The business object was already created with whatever gateway there was, possibly null,
        // so this check has to come before Load() uses it.
        if (!manage || !manage->Gateway())
            throw lw::Exception(FSide.Caption + QStringLiteral(": no database connection."));
        manage->RestoreFormState(this);
        FSorting = std::make_unique<TDataGridSorting>(*grdGenView);
        manage->SetupGrid(FSorting.get());
        // The date must be set before the Load() at the end of this step, which passes it to the
        // aging procedure.
        edtDate->SetValue(std::floor(lw::Today()));

        TEZCollectionSettings& settings = cbPerson->EZCollectionSettings();
        settings.SetDisplayProperties({QStringLiteral("Number"), QStringLiteral("Name")});
        settings.SetSearchProperty(QStringLiteral("ObjectID"));
        if (!FSide.Filter.isEmpty())
            FilterLookup(cbPerson, FSide.Filter);
        // Only the receivables side asks for a tree; the vendor lookup stays a flat list.
        if (FSide.Tree) {
            ShowLookupAsTree(cbPerson, QStringLiteral("SubPersons"), QStringLiteral("ParentPerson"));
            SortLookupBy(cbPerson, QStringLiteral("Number"));
        }
        // The release() below gives up the unique pointer's ownership, so the lookup is told
        // beforehand to destroy the collection itself.
        settings.SetDestroyCollection(true);
        cbPerson->SetDisplayMethod(TEZCustomComboBoxEx::dmBorderedColumns);
        // The extra entry has two tab-separated parts, for the Number and Name columns. It stands
        // for everyone and is the starting choice, so the first load is unfiltered.
        cbPerson->SetExtraItems({FSide.ExtraItem});
        cbPerson->SetCollection(manage->GetCollection(FSide.Collection).release());
        cbPerson->setCurrentIndex(0);
        Load();
    });
}

TfrmAgingSummary::~TfrmAgingSummary()
{
    // A page is freed without a close event: the state is stored here.
    if (Manage())
        Manage()->SaveFormState(this);
    // The sorter was built on the grid, so it goes while the grid still exists.
    FSorting.reset();
    // FRows is a member and is destroyed before QWidget's destructor deletes the child grid, so
    // the grid must let go of the table here.
    grdGenView->SetDataSet(nullptr);
}

bool TfrmAgingSummary::PersonChosen() const
{
    return cbPerson->GetSelectedObject() != nullptr;
}

void TfrmAgingSummary::btnRefreshClick()
{
    // A value of 0 stands for an empty date.
    if (edtDate->Value() == 0) {
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("You should select correct date."), FSide.NoDateIcon, mbOK,
                                 std::nullopt, this);
        return;
    }
    Load();
}

// Rebuilds the rows and totals from scratch. The opening load and both refresh triggers, the
// button and Enter in the date field, end up here.
void TfrmAgingSummary::Load()
{
    IManage* manage = Manage();
    if (!manage)
        return;
    QString number;
    const bool filtered = PersonChosen();
    // The filter works on the person's number, which is compared as text with PERSON_CODE, and not
    // on an object ID.
    if (filtered)
        number = cbPerson->GetSelectedObject()->GetPropertyByName(QStringLiteral("Number"))->GetAsString();
    // The procedure is asked for the whole company; the person filter is applied to its rows
    // below. This call stands outside the try block and before the clearing, so an exception here
    // passes to the caller with the old rows still in place.
    const lw::db::RecordSetPtr source = FSide.Open(*FPersons, manage->CurrentCompanyID(), edtDate->Value());

    // The grid is detached first, so it does not follow the table through every delete and append.
    grdGenView->SetDataSet(nullptr);
    while (!FRows.IsEmpty()) {
        FRows.Last();
        FRows.Delete();
    }
    try {
        // A missing PERSON_CODE column is tolerated: unfiltered rows get a null code, while a
        // filtered load finds no match and stays empty. The other columns are fetched by
        // FieldByName().
        const lw::db::Field* code = source ? source->FindField(QStringLiteral("PERSON_CODE")) : nullptr;
        if (source) {
            for (source->First(); !source->Eof(); source->Next()) {
                // A value test, so a number with a quote in it filters as any other.
                if (filtered && (!code || code->Value().ToString() != number))
                    continue;
                FRows.Append();
                FRows.FieldByName(QStringLiteral("CODE")).SetValue(code ? code->Value() : Variant::Null());
                // The source column has the same name on both sides; only the target field follows
                // the side.
                FRows.FieldByName(FSide.NameField).SetValue(source->FieldByName(QStringLiteral("PERSON_NAME")).Value());
                const Currency unapplied = MoneyOf(source->FieldByName(QStringLiteral("UNAPPLIED_PAYMENTS")).Value());
                FRows.FieldByName(QStringLiteral("UNAPPLIED_PAYMENTS")).SetValue(Variant(unapplied));
                // Summed from the four buckets: with 100, 50, 0 and 25 due and 30 unapplied, the
                // row's total is 175 - 30 = 145.
                Currency total;
                for (const char* bucket : Buckets) {
                    const Currency amount = MoneyOf(source->FieldByName(QLatin1String(bucket)).Value());
                    FRows.FieldByName(QLatin1String(bucket)).SetValue(Variant(amount));
                    total += amount;
                }
                // The procedure's own total does not take the unapplied payments off.
                FRows.FieldByName(QStringLiteral("TOTAL_ARREARS")).SetValue(Variant(total - unapplied));
                FRows.Post();
            }
        }
    } catch (const lw::Exception&) {
        // The row being filled when the error came is dropped. Rows already posted remain, and are
        // still shown and totalled below.
        if (FRows.State() != lw::db::DataSetState::Browse)
            FRows.Cancel();
        lw::ui::MessageBox::Show(QStringLiteral("Error"), QStringLiteral("Could not import data"), mtError, mbOK, std::nullopt, this);
    }
    grdGenView->SetTable(&FRows);

    // Totals are taken from the finished table and not from the source, so they cover just the
    // rows that passed the filter. Slots 0 to 3 are the buckets, 4 the total and 5 the unapplied
    // payments.
    FTotals.fill(Currency());
    for (FRows.First(); !FRows.Eof(); FRows.Next()) {
        for (int i = 0; i < 4; ++i)
            FTotals[i] += MoneyOf(FRows.FieldByName(QLatin1String(Buckets[i])).Value());
        FTotals[4] += MoneyOf(FRows.FieldByName(QStringLiteral("TOTAL_ARREARS")).Value());
        FTotals[5] += MoneyOf(FRows.FieldByName(QStringLiteral("UNAPPLIED_PAYMENTS")).Value());
    }
    // The summing loop leaves the table at its end, so the cursor is put back on the first row.
    FRows.First();
    UpdateFooter();
}

void TfrmAgingSummary::UpdateFooter()
{
    // Slot 5, the unapplied payments, goes to column 2, left of the buckets; slots 0 to 4 go to
    // columns 3 to 7.
    for (int i = 0; i < 6; ++i)
        grdGenView->SetFooterText(TotalColumns[i], FTotals[i].ToFixed(2));
}

// The report gets the date and person now in the controls, even if they were changed after the
// last load.
void TfrmAgingSummary::miPrintClick()
{
    IManage* manage = Manage();
    if (!manage || !manage->ReportManager())
        return;
    auto parameters = std::make_shared<TReportParameters>();
    // With the extra entry selected no person is set, which leaves the parameter at its default.
    if (PersonChosen())
        parameters->SetPersonID(cbPerson->GetSelectedObject()->GetPropertyByName(QStringLiteral("PersonID"))->GetValue());
    parameters->SetDateTo(edtDate->Value());
    TObserverPtr observer;
    manage->ReportManager()->ShowReport(FSide.Package, FSide.Report, observer, parameters, true, nullptr);
}

// ---------------------------------------------------------------- A/R

namespace {

TAgingSummarySide ReceivablesSide()
{
    TAgingSummarySide s;
    s.ObjectName = QStringLiteral("frmARAgingSummary");
    s.Caption = QStringLiteral("Accounts Receivable Aging Summary");
    s.GroupCaption = QStringLiteral("&Calculate  Balances for: ");
    s.PersonLabel = QStringLiteral("&Customer:");
    s.Collection = QStringLiteral("CDEPerson");
    s.Filter = QStringLiteral("$ClassName='CDECustomer'");
    s.ExtraItem = QStringLiteral("All\t<All Customers>");
    s.Tree = true;
    s.NameField = QStringLiteral("CUSTOMER_NAME");
    s.NoDateIcon = mtInformation;
    s.Package = QStringLiteral("Customers and Receivables");
    s.Report = QStringLiteral("de_ar_aging_summary");
    s.ApplyAging = true;
    // The cast relies on TfrmARAgingSummary pairing this side with a TAECustomer; the payables
    // side needs a TAEVendor in the same way.
    s.Open = [](const TAEPerson& customers, const Variant& companyId, lw::TDateTime date) {
        return static_cast<const TAECustomer&>(customers).OpenAgingSummary(companyId, date);
    };
    return s;
}

TAgingSummarySide PayablesSide()
{
    // Filter, Tree and ApplyAging keep their defaults, so this window has an unfiltered flat
    // lookup and no aging button.
    TAgingSummarySide s;
    s.ObjectName = QStringLiteral("frmAPAgingSummary");
    s.Caption = QStringLiteral("Accounts Payable Aging Summary");
    s.GroupCaption = QStringLiteral(" &Calculate  Balances for: ");
    s.PersonLabel = QStringLiteral("&Vendor:");
    // A vendor object is the person itself: its own number and name.
    s.Collection = QStringLiteral("collections.Vendors");
    s.ExtraItem = QStringLiteral("All\t<All Vendors>");
    // Names whole, as the customers' are.
    s.NameField = QStringLiteral("PERSON_NAME");
    s.NoDateIcon = mtWarning;
    s.Package = QStringLiteral("Vendors and Payables");
    s.Report = QStringLiteral("de_ap_aging_summary");
    s.Open = [](const TAEPerson& vendors, const Variant& companyId, lw::TDateTime date) {
        return static_cast<const TAEVendor&>(vendors).OpenAgingSummary(companyId, date);
    };
    return s;
}

// Called while the base constructor's arguments are being built, before its own gateway check, so
// a missing manager has to give null here.
TAEDataProvider* GatewayOrNull()
{
    return Manage() ? Manage()->Gateway() : nullptr;
}

}  // namespace

TfrmARAgingSummary::TfrmARAgingSummary(QWidget* owner)
    : TfrmAgingSummary(ReceivablesSide(), std::make_unique<TAECustomer>(GatewayOrNull()), owner)
{
    // Relies on ReceivablesSide() setting ApplyAging, which makes the base constructor create the
    // button.
    connect(btnApplyAging, &QPushButton::clicked, this, &TfrmARAgingSummary::btnApplyAgingClick);
}

void TfrmARAgingSummary::btnApplyAgingClick()
{
    IManage* manage = Manage();
    if (!manage)
        return;
    const Variant id = GetComboValue(cbPerson);
    // A single customer is sent as a list ended by a semicolon: an ID of 42 becomes "42;". The
    // extra entry gives an empty value and becomes "ALL".
    const QString customers = id.IsEmptyOrNull() ? QStringLiteral("ALL") : id.ToString() + QLatin1Char(';');
    if (!manage->ShowApplyCustomerAgings(QStringLiteral("ALL"), customers, edtDate->Value()))
        lw::ui::MessageBox::Show(QStringLiteral("Message"), QStringLiteral("There are no agings to apply on specified date."), mtInformation,
                                 mbOK, std::nullopt, this);
}

void TfrmARAgingSummary::SetPerson(const Variant& id)
{
    // An empty ID, as a null value or as blank text, selects the "all customers" entry.
    if (id.IsEmptyOrNull() || id.ToString().isEmpty())
        cbPerson->setCurrentIndex(0);
    else
        SetComboValue(cbPerson, id);
}

// Like SetPerson(), this only fills the control; the caller needs Refresh() afterwards to load the
// rows.
void TfrmARAgingSummary::SetDate(lw::TDateTime date)
{
    edtDate->SetValue(date);
}

// ---------------------------------------------------------------- A/P

TfrmAPAgingSummary::TfrmAPAgingSummary(QWidget* owner)
    : TfrmAgingSummary(PayablesSide(), std::make_unique<TAEVendor>(GatewayOrNull()), owner)
{
}
