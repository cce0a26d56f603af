/*
 * Builds shown and printed reports from a catalogue of package and report names. The constructor
 * turns the table into package and report entries, each with a parameter filler bound to the
 * manager. ShowReport looks an entry up and hands its class names and filler to BuildReport, which
 * creates the window, an optional parameter panel and a factory, links them as observers and lets
 * the shared director finish the controls and the container. Printing takes a shorter path with a
 * factory alone. The fillers are small tables that Fill applies to whichever parameters the
 * factory knows.
 */
#include "reports/builders/ReportManager.h"

#include "controls/manager/IManage.h"
#include "controls/manager/IReportControl.h"
#include "controls/manager/ReportItem.h"
#include "controls/manager/ReportParameters.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "platform/core/Exception.h"
#include "reports/builders/EzRDCReportFactory.h"
#include "reports/builders/ReportBuilderRegistry.h"
#include "reports/builders/ReportBuildingDirector.h"
#include "reports/builders/ReportContainer.h"
#include "reports/builders/ReportErrors.h"
#include "reports/windows/ReportFrame.h"

namespace {

// These three class names serve the whole catalogue. BuildReport resolves them through the
// registries at run time, so a name without a registration shows up as an exception when a report
// is opened, not when the catalogue is built.
const QString FormClass = QStringLiteral("TReportForm");
const QString ContainerBuilderClass = QStringLiteral("TReportFormContainerBuilder");
const QString PanelClass = QStringLiteral("TReportFrame");

// Where a filler takes a parameter's value from.
enum class TFill {
    Company,      // the current company's ObjectID
    // Some fillers send this as company_id in place of Company, so the same parameter name can
    // carry either id depending on the report.
    Branch,       // the gateway's branch id as text
    Group,        // show group, 0 or 1
    From,         // the panel's dates as "mm/dd/yyyy"
    To,
    Posted,       // the panel's show-posted box, 0 or 1
    PersonList,   // "<id>;" or "ALL"
    ObjectList,
    Object,       // the panel's object id unchanged
    Logo,         // the company shows its logo on this report, 0 or 1
    // All, Zero and One are constants, yet NeedsPanel counts them as panel values, so they too are
    // skipped when there is no panel.
    All,          // the text "ALL"
    Zero,         // the text "0"
    One,          // the text "1"
};

// One row of a filler: the parameter's name in the report definition and the source of its value.
struct TFillStep {
    const char* Name;
    TFill Value;
};

// The panel's values are read only when there is a panel.
bool NeedsPanel(TFill value)
{
    // Lists the exceptions, so a value added to TFill counts as a panel value until it is named
    // here. ValueOf dereferences the panel without a check and relies on this answer for every
    // value that reads it.
    return value != TFill::Company && value != TFill::Branch && value != TFill::Group && value != TFill::Logo;
}

// Turns a single id into the list form the parameters take: 42 becomes "42;", while no selection
// becomes "ALL".
Variant IdList(const Variant& id)
{
    // Empty text is tested as well as null, since otherwise a blank id would yield a bare ";"
    // instead of "ALL".
    if (id.IsEmptyOrNull() || id.ToString().isEmpty())
        return QStringLiteral("ALL");
    // The separator follows even a single id.
    return id.ToString() + QLatin1Char(';');
}

// Computes one value. The panel may be null only for the values NeedsPanel rejects; Fill makes
// sure of that before calling.
Variant ValueOf(TFill value, IReportFactory& factory, IReportParameters* panel)
{
    // Without a manage object the values fall back: the company is Null, the branch is empty text,
    // and the group and logo flags are 0.
    IManage* manage = Manage();
    switch (value) {
    case TFill::Company: return manage ? manage->CurrentCompanyID() : Variant::Null();
    case TFill::Branch: return manage ? manage->BranchID() : QString();
    case TFill::Group: return manage && manage->ShowGroup() ? 1 : 0;
    case TFill::From: return lw::FormatMDY(panel->GetDateFrom());
    case TFill::To: return lw::FormatMDY(panel->GetDateTo());
    case TFill::Posted: return panel->GetShowPosted() ? 1 : 0;
    case TFill::PersonList: return IdList(panel->GetPersonID());
    case TFill::ObjectList: return IdList(panel->GetObjectID());
    // Passed on as it is, so a missing selection stays missing here and does not become "ALL" as
    // it does in IdList.
    case TFill::Object: return panel->GetObjectID();
    // The answer depends on the report's name, which is why the factory is passed in.
    case TFill::Logo: return manage && manage->IsLogoShown(factory.ReportName()) ? 1 : 0;
    case TFill::All: return QStringLiteral("ALL");
    case TFill::Zero: return QStringLiteral("0");
    case TFill::One: return QStringLiteral("1");
    }
    // Every TFill value returns above; this covers only a value outside the enumeration.
    return Variant();
}

// Applies the steps in order. A null control and a control without parameters are treated alike:
// the panel steps are left out and those parameters keep the value they had.
void Fill(IReportFactory& factory, IReportControl* control, std::initializer_list<TFillStep> steps)
{
    IReportParameters* panel = control ? control->GetParameters() : nullptr;
    for (const TFillStep& step : steps) {
        if (!panel && NeedsPanel(step.Value))
            continue;
        // A name the report does not have is skipped without an error, so one filler can serve
        // reports with different parameter sets. A misspelt name in a step is therefore silent
        // too.
        if (TReportParam* param = factory.FindParamByName(QLatin1String(step.Name)))
            param->Value = ValueOf(step.Value, factory, panel);
    }
}

using TFillerMethod = void (TReportManager::*)(IReportFactory&, IReportControl*);

// One row of the catalogue. The texts are plain literals that RegisterCatalogue converts to
// QString, and the filler is a member pointer that it binds to the manager.
struct TCatalogueEntry {
    const char* Package;
    const char* Report;
    TFillerMethod Filler;
    const char* ControlBuilder;   // nullptr: no panel
};

using M = TReportManager;

// The catalogue in registration order.
const TCatalogueEntry Catalogue[] = {
    {"Lists", "de_terms_list", &M::FillCompany, nullptr},
    {"Lists", "de_inventory_list", &M::FillCompany, nullptr},
    {"Lists", "de_item_catalog_list", &M::FillCompany, nullptr},
    {"Lists", "de_states_provinces_list", &M::FillCompany, nullptr},
    {"Lists", "de_units_of_measure_list", &M::FillCompany, nullptr},
    {"Lists", "de_tax_jurisdictions_list", &M::FillCompany, nullptr},
    {"Lists", "de_inventory_control_journal_list", &M::FillCompany, nullptr},
    {"Lists", "de_companies_list", &M::FillCompany, nullptr},
    {"Lists", "de_customer_class_list", &M::FillCompany, nullptr},
    {"Lists", "de_employees_list", &M::FillCompany, nullptr},
    {"Lists", "de_ship_via_list", &M::FillCompany, nullptr},
    {"Lists", "de_countries_list", &M::FillCompany, nullptr},
    {"Lists", "de_customers_list", &M::FillCompany, nullptr},
    {"Lists", "de_vendors_list", &M::FillCompany, nullptr},
    {"Lists", "de_payees_list", &M::FillCompany, nullptr},

    {"Company and Financial", "de_balance_sheet_summary", &M::FillDatesPosted, "TReportDatesPostedControlBuilder"},
    {"Company and Financial", "de_balance_sheet_standard", &M::FillDatesPosted, "TReportDatesPostedControlBuilder"},
    {"Company and Financial", "de_balance_sheet_detail", &M::FillDatesPosted, "TReportDatesPostedControlBuilder"},
    {"Company and Financial", "de_cash_flow", &M::FillDatesPosted, "TReportDatesControlBuilder"},

    {"Banking", "de_check_detail", &M::FillCheckDetail, "TReportChecksControlBuilder"},
    {"Banking", "de_deposit_statement", &M::FillDepositStatement, "TReportDatesControlBuilder"},
    {"Banking", "de_deposit_detail", &M::FillDepositDetail, "TReportDepositsControlBuilder"},
    {"Banking", "de_receipt_payment", &M::FillReceiptPayment, "TReportReceiptPaymentControlBuilder"},
    {"Banking", "de_check_register", &M::FillCheckRegister, "TReportCheckRegisterControlBuilder"},

    {"Customers and Receivables", "de_ar_aging_summary", &M::FillArAgingByCustomer, "TReportDateToCustomersControlBuilder"},
    {"Customers and Receivables", "de_ar_aging_summary_by_sales_person", &M::FillArAgingBySalesPerson,
     "TReportDateToSalesPersonsControlBuilder"},
    {"Customers and Receivables", "de_ar_aging_detail", &M::FillArAgingAll, "TReportDateToSingleControlBuilder"},
    {"Customers and Receivables", "de_ar_aging_detail_by_customer", &M::FillArAgingByCustomer,
     "TReportDateToCustomersControlBuilder"},
    {"Customers and Receivables", "de_ar_aging_detail_by_sales_person", &M::FillArAgingBySalesPerson,
     "TReportDateToSalesPersonsControlBuilder"},
    {"Customers and Receivables", "de_ar_aging_united_by_customer", &M::FillArAgingByCustomer,
     "TReportDateToCustomersControlBuilder"},
    {"Customers and Receivables", "de_ar_aging_united_by_sales_person", &M::FillArAgingBySalesPerson,
     "TReportDateToSalesPersonsControlBuilder"},
    {"Customers and Receivables", "de_customer_balance_summary", &M::FillPersonBalance, "TReportDateToCustomersControlBuilder"},
    {"Customers and Receivables", "de_customer_balance_detail", &M::FillPersonBalance, "TReportDateToCustomersControlBuilder"},
    {"Customers and Receivables", "de_customers_list", &M::FillCompany, nullptr},
    {"Customers and Receivables", "de_open_invoices", &M::FillOpenInvoices, "TReportDateToCustomersControlBuilder"},
    {"Customers and Receivables", "de_statement_of_account", &M::FillCustomerStatement, "TReportDateToCustomersControlBuilder"},
    {"Customers and Receivables", "de_transaction_list_by_customer", &M::FillDates, "TReportDatesControlBuilder"},
    {"Customers and Receivables", "de_non_receivable_report", &M::FillDates, "TReportDatesControlBuilder"},
    {"Customers and Receivables", "de_credit_limit", &M::FillCreditLimit, "TReportCreditLimitControlBuilder"},

    {"Vendors and Payables", "de_ap_aging_summary", &M::FillVendorAging, "TReportDateToVendorsControlBuilder"},
    {"Vendors and Payables", "de_ap_aging_detail", &M::FillAsOfAllVendors, "TReportDateToSingleControlBuilder"},
    {"Vendors and Payables", "de_vendor_balance_summary", &M::FillPersonBalance, "TReportDateToVendorsControlBuilder"},
    {"Vendors and Payables", "de_vendor_balance_detail", &M::FillPersonBalance, "TReportDateToVendorsControlBuilder"},
    {"Vendors and Payables", "de_vendors_list", &M::FillCompany, nullptr},
    {"Vendors and Payables", "de_statement_of_account_for_vendor", &M::FillVendorStatement,
     "TReportDateToVendorsControlBuilder"},
    {"Vendors and Payables", "de_transaction_list_by_vendor", &M::FillDates, "TReportDatesControlBuilder"},
    {"Vendors and Payables", "de_unpaid_bills_detail", &M::FillAsOfAllVendors, "TReportDateToSingleControlBuilder"},
    {"Vendors and Payables", "de_non_payable_report", &M::FillDates, "TReportDatesControlBuilder"},

    {"Sales", "de_sales_tax_report", &M::FillDates, "TReportDatesControlBuilder"},
    {"Sales", "de_non_sales_report", &M::FillDates, "TReportDatesControlBuilder"},
    {"Sales", "de_non_sales_tax_report", &M::FillDates, "TReportDatesControlBuilder"},

    {"Payees", "de_ap_aging_summary", &M::FillPayeeAging, "TReportDateToPayeesControlBuilder"},
    {"Payees", "de_payee_balance_summary", &M::FillPersonBalance, "TReportDateToPayeesControlBuilder"},
    {"Payees", "de_payee_balance_detail", &M::FillPersonBalance, "TReportDateToPayeesControlBuilder"},
    {"Payees", "de_payees_list", &M::FillCompany, nullptr},

    {"Accountant and Taxes", "de_account_report", &M::FillAccountReport, "TReportAccountReportControlBuilder"},
    {"Accountant and Taxes", "de_account_listing", &M::FillAsOf, "TReportDateToSingleControlBuilder"},
    {"Accountant and Taxes", "de_general_ledger", &M::FillDates, "TReportDatesControlBuilder"},
    {"Accountant and Taxes", "de_journal", &M::FillDates, "TReportDatesControlBuilder"},
    {"Accountant and Taxes", "de_transaction_detail_by_account", &M::FillDates, "TReportDatesControlBuilder"},
    {"Accountant and Taxes", "de_transaction_list_by_date", &M::FillDates, "TReportDatesControlBuilder"},
    {"Accountant and Taxes", "de_trial_balance", &M::FillBranchDates, "TReportDatesControlBuilder"},
    {"Accountant and Taxes", "de_income_statement_standard", &M::FillBranchDatesPosted, "TReportDatesPostedControlBuilder"},
    {"Accountant and Taxes", "de_income_statement_detail", &M::FillBranchDatesPosted, "TReportDatesPostedControlBuilder"},

    {"Documents", "de_purchase_order", &M::FillDocument, "TReportPOControlBuilder"},
    {"Documents", "de_sales_order", &M::FillDocument, "TReportSOControlBuilder"},
    {"Documents", "de_invoice", &M::FillDocument, "TReportInvoiceControlBuilder"},
    {"Documents", "de_delivery_slip", &M::FillDocument, "TReportInvoiceControlBuilder"},
    {"Documents", "de_receipt", &M::FillDocument, "TReportReceiptControlBuilder"},
    {"Documents", "de_return_po", &M::FillDocument, "TReportReturnPOControlBuilder"},
    {"Documents", "de_return_so", &M::FillDocument, "TReportReturnSOControlBuilder"},
    {"Documents", "de_credit_memo", &M::FillDocument, "TReportCreditMemoControlBuilder"},
    {"Documents", "de_return_po_receipt", &M::FillDocument, "TReportReturnPOReceiptControlBuilder"},

    {"Others", "de_master_transaction_ledger", &M::FillBranchDates, nullptr},

    {"Items", "de_inventory_list", &M::FillCompany, nullptr},
    {"Items", "de_item_catalog_list", &M::FillCompany, nullptr},
};

}  // namespace

// Drops the fillers before the reports themselves are destroyed. The entries are dereferenced
// unchecked, so Reports must hold no null pointer; AddReportInfo keeps that rule for what it
// appends.
TPackagePersistentInfo::~TPackagePersistentInfo()
{
    for (auto& report : Reports)
        report->ParameterFiller = nullptr;
}

// Creates an entry owned by this package and returns a plain pointer to it. The pointer stays
// valid while the list grows, because the vector moves the unique_ptr and not the report, and it
// ends with the package.
TReportPersistentInfo* TPackagePersistentInfo::AddReport(const QString& name, const QString& formClass,
                                                         TParameterFiller filler, const QString& controlBuilderClass,
                                                         const QString& containerBuilderClass, const QString& panelClass)
{
    auto report = std::make_unique<TReportPersistentInfo>();
    report->Name = name;
    report->FormClass = formClass;
    report->PanelClass = panelClass;
    report->ControlBuilderClass = controlBuilderClass;
    report->ContainerBuilderClass = containerBuilderClass;
    report->ParameterFiller = std::move(filler);
    // Only this path sets the back pointer. A report handed straight to AddReportInfo keeps
    // whatever Package its caller gave it.
    report->Package = this;
    // Taken before the move below, after which the local unique_ptr is empty.
    TReportPersistentInfo* added = report.get();
    AddReportInfo(std::move(report));
    return added;
}

// Takes ownership and does not look for duplicates. A second report of the same name is stored,
// but FindReport keeps returning the first.
void TPackagePersistentInfo::AddReportInfo(std::unique_ptr<TReportPersistentInfo> report)
{
    if (report)
        Reports.push_back(std::move(report));
}

// A linear, case-sensitive search in registration order. The package keeps ownership of the
// result.
TReportPersistentInfo* TPackagePersistentInfo::FindReport(const QString& name) const
{
    for (const auto& report : Reports)
        if (report->Name == name)
            return report.get();
    return nullptr;
}

// The director and the report application are created once here and shared by the reports this
// manager builds and prints.
TReportManager::TReportManager(QWidget* mainWindow, TEZDataProvider* provider)
    : FReportFolder(lw::report::ReportFolder()),
      FApplication(TRDCReportFactory::CreateApplication()),
      FDirector(std::make_unique<TReportBuildingDirector>()),
      FMainWindow(mainWindow),
      FProvider(provider)
{
    // Runs after the members exist. AddPackage is virtual, but a call during construction reaches
    // this class's version, so an override in a derived class takes no part in registering the
    // catalogue.
    RegisterCatalogue();
}

TReportManager::~TReportManager()
{
    // The packages go first because their fillers hold a pointer to this manager, then the
    // application. Left to member order, the packages would be destroyed last, after the director
    // and the application.
    FPackages.clear();
    FApplication.reset();
}

// Walks the table once and opens a new package whenever the package name changes from one row to
// the next.
void TReportManager::RegisterCatalogue()
{
    TPackagePersistentInfo* package = nullptr;
    for (const TCatalogueEntry& entry : Catalogue) {
        // Only the previous row's package is compared, so the rows of a package must stay
        // together. If "Banking" rows stood in two places, a second "Banking" package would be
        // added, and FindReport, which stops at the first, would never reach its reports.
        if (!package || package->Name != QLatin1String(entry.Package))
            package = AddPackage(QString::fromLatin1(entry.Package));
        // The member pointer is copied into the closure, but this is held as a plain pointer. The
        // manager must therefore outlive every copy of the filler, including those passed on to
        // factories.
        TParameterFiller filler = [this, method = entry.Filler](IReportFactory& factory, IReportControl* control) {
            (this->*method)(factory, control);
        };
        // A row without a control builder gets an empty panel class, which is what BuildReport
        // takes as the sign that there is no panel.
        const bool panel = entry.ControlBuilder != nullptr;
        package->AddReport(QString::fromLatin1(entry.Report), FormClass, std::move(filler),
                           panel ? QString::fromLatin1(entry.ControlBuilder) : QString(), ContainerBuilderClass,
                           panel ? PanelClass : QString());
    }
}

// Adds an empty package and returns it for filling. The manager owns it, and the pointer stays
// valid as further packages are added.
TPackagePersistentInfo* TReportManager::AddPackage(const QString& name)
{
    auto package = std::make_unique<TPackagePersistentInfo>(name);
    TPackagePersistentInfo* added = package.get();
    AddPackageInfo(std::move(package));
    return added;
}

// Takes ownership without comparing names; with two packages of one name, FindReport uses the
// earlier.
void TReportManager::AddPackageInfo(std::unique_ptr<TPackagePersistentInfo> package)
{
    if (package)
        FPackages.push_back(std::move(package));
}

// The package is part of the key because the same report name occurs in several packages.
// "de_ap_aging_summary" is found under both "Vendors and Payables" and "Payees", with a different
// filler and panel builder in each.
TReportPersistentInfo* TReportManager::FindReport(const QString& package, const QString& report) const
{
    // The first package with the name decides; when it lacks the report, the result is nullptr and
    // no later package is tried.
    for (const auto& entry : FPackages)
        if (entry->Name == package)
            return entry->FindReport(report);
    return nullptr;
}

// Shows a catalogued report. Errors from building reach the caller as exceptions, unlike in
// PrintWithFiller.
void TReportManager::ShowReport(const QString& package, const QString& report, TObserverPtr& observer,
                                std::shared_ptr<IReportParameters> parameters, bool keepFiller, QWidget* owner)
{
    const TReportPersistentInfo* entry = FindReport(package, report);
    // For an unknown report nothing is built and observer keeps the value the caller passed in,
    // since it is BuildReport that clears it.
    if (!entry)
        return;
    // The filler is copied, so the entry can be shown again. The class names go by reference into
    // the entry, which must stay in the catalogue until BuildReport returns.
    BuildReport(package, report, observer, std::move(parameters), keepFiller, owner, entry->ParameterFiller,
                entry->ControlBuilderClass, entry->ContainerBuilderClass, entry->PanelClass, entry->FormClass);
}

// Creates the window, panel and factory, connects them and has the director complete them. On
// success observer refers to the factory; after an early return or an exception it is empty.
void TReportManager::BuildReport(const QString& package, const QString& report, TObserverPtr& observer,
                                 std::shared_ptr<IReportParameters> parameters, bool keepFiller, QWidget* owner,
                                 TParameterFiller filler, const QString& controlBuilderClass,
                                 const QString& containerBuilderClass, const QString& panelClass, const QString& formClass)
{
    // Cleared first so that no exit below leaves the caller with the observer of an earlier
    // report.
    observer = TObserverPtr();
    // One director serves all reports, so a call that arrives while it is still building is
    // dropped.
    if (FDirector->Busy())
        return;
    // FMainWindow is a QPointer and turns null once the main window is destroyed, in which case
    // the form gets no owner.
    if (!owner)
        owner = FMainWindow;

    // All factories are looked up before anything is created, so a missing registration throws
    // with nothing to clean up. The panel and its control builder are required only when a panel
    // class is named; an empty panelClass leaves makePanel empty, and that switches the panel
    // steps off below.
    const auto makeForm = lw::controls::WindowFactoryRegistry::Window(formClass);
    const auto makeContainerBuilder = TReportBuilderRegistry::ContainerBuilder(containerBuilderClass);
    const auto makePanel = panelClass.isEmpty() ? TReportBuilderRegistry::PanelFactory() : TReportBuilderRegistry::Panel(panelClass);
    const auto makeControlBuilder = TReportBuilderRegistry::ControlBuilder(controlBuilderClass);
    if (!makeForm || !makeContainerBuilder || (!panelClass.isEmpty() && (!makePanel || !makeControlBuilder)))
        throw lw::Exception(QStringLiteral("Report classes of %1 are not registered.").arg(report));

    QWidget* form = makeForm(owner);
    // The window registry returns a plain QWidget, so the cast checks that the named class really
    // is a container. The form is not yet covered by the try block and is deleted here by hand.
    auto* container = dynamic_cast<TReportContainer*>(form);
    if (!container) {
        delete form;
        throw lw::Exception(QStringLiteral("%1 is not a report container.").arg(formClass));
    }
    // The builders go in every case; the container goes too unless it was built.
    std::unique_ptr<IReportContainerBuilder> containerBuilder;
    // Stays null without a panel and is dereferenced only in the panel branch below.
    std::unique_ptr<IReportControlBuilder> controlBuilder;
    try {
        containerBuilder = makeContainerBuilder(container);
        TReportFrame* panel = nullptr;
        if (makePanel) {
            panel = makePanel(container);
            // The only use of parameters: the caller's values reach the report through the panel,
            // and without a panel they are ignored.
            controlBuilder = makeControlBuilder(panel, parameters);
        }

        // Shared ownership, because the container receives the factory as well and this local
        // reference ends with the function.
        auto factory = std::make_shared<TEzRDCReportFactory>(container, FProvider);
        container->SetFactory(factory);
        // The definition is loaded before the caption is read from the factory on the next line.
        factory->LoadDefinition(package, report);
        container->SetCaption(factory->Caption());
        // The panel is null here for a report without one.
        container->SetReportControl(panel);

        // The application and the folder are set before the report is opened, and the filler after
        // it. PrintWithFiller keeps the same order.
        factory->SetApplication(FApplication);
        factory->SetReportFolder(FReportFolder);
        factory->OpenReport();
        factory->SetKeepParameterFiller(keepFiller);
        factory->SetParameterFiller(std::move(filler));

        // The factory is the hub: container, panel and director are each linked with it in both
        // directions. The container also notifies the panel directly. The director is linked to
        // the factory alone.
        container->Attach(factory->Self());
        if (panel) {
            container->Attach(panel->Self());
            factory->Attach(panel->Self());
            panel->Attach(factory->Self());
        }
        factory->Attach(container->Self());
        factory->Attach(FDirector->Self());
        FDirector->Attach(factory->Self());

        // Without a panel there is nothing for the user to enter, so the preview is requested at
        // once. With a panel the factory is given the panel, the director builds its controls, and
        // no preview is requested here.
        if (!panel) {
            factory->Update(MakeReportMessage(rmPreviewReport));
        } else {
            factory->SetReportControl(panel);
            FDirector->BuildControls(*controlBuilder);
            panel->Refresh();
        }
        // Comes last in both cases, once the panel's controls exist or the preview has been
        // requested.
        FDirector->BuildContainer(*containerBuilder);
        // Set only after every step has succeeded, so a non-empty observer means a completed
        // build.
        observer = factory->Self();
    } catch (...) {
        // A form that is already on screen is left to the user; one that never appeared would
        // otherwise linger unseen under its owner. The exception goes on to the caller either way.
        if (!form->isVisible())
            delete form;
        throw;
    }
}

// Returns false for an unknown report without reporting an error. The filler is copied, so the
// entry keeps its own.
bool TReportManager::PrintReport(const QString& package, const QString& report)
{
    const TReportPersistentInfo* entry = FindReport(package, report);
    return entry && PrintWithFiller(package, report, entry->ParameterFiller);
}

// Prints without a container, a panel or a report control, so only the director is linked with the
// factory. The caller may supply a filler other than the catalogue's.
bool TReportManager::PrintWithFiller(const QString& package, const QString& report, TParameterFiller filler)
{
    try {
        // The factory is given the main window here, where BuildReport gives it the container.
        auto factory = std::make_shared<TEzRDCReportFactory>(FMainWindow.data(), FProvider);
        factory->LoadDefinition(package, report);
        factory->SetApplication(FApplication);
        factory->SetReportFolder(FReportFolder);
        factory->OpenReport();
        factory->SetParameterFiller(std::move(filler));
        factory->Attach(FDirector->Self());
        FDirector->Attach(factory->Self());
        return factory->Print();
    } catch (const std::exception& e) {
        // A standard exception is shown to the user and becomes false, so the caller needs no
        // handler for it.
        ShowReportError(e);
        return false;
    }
}

// --- The fillers ---

void TReportManager::FillCompany(IReportFactory& f, IReportControl* c)
{
    // Needs nothing from a panel, which is why the list reports can be registered without one.
    Fill(f, c, {{"company_id", TFill::Company}, {"show_group", TFill::Group}});
}

void TReportManager::FillDatesPosted(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"show_group", TFill::Group}, {"dt_from", TFill::From},
                {"dt_to", TFill::To}, {"posted_date", TFill::Posted}});
}

// Takes the same panel values as FillDatesPosted, but company_id carries the branch id instead of
// the company's ObjectID.
void TReportManager::FillBranchDatesPosted(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Branch}, {"dt_from", TFill::From}, {"dt_to", TFill::To},
                {"show_group", TFill::Group}, {"posted_date", TFill::Posted}});
}

// Also used by "de_master_transaction_ledger", which has no panel. In that case only company_id
// and show_group are set and both dates are skipped.
void TReportManager::FillBranchDates(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Branch}, {"show_group", TFill::Group}, {"dt_from", TFill::From}, {"dt_to", TFill::To}});
}

void TReportManager::FillDates(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"show_group", TFill::Group}, {"dt_from", TFill::From}, {"dt_to", TFill::To}});
}

// For reports as of one day: only the panel's end date is used, under the name current_date.
void TReportManager::FillAsOf(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"show_group", TFill::Group}, {"current_date", TFill::To}});
}

// Differs from FillPayeeAging only in person_type, "0" here and "1" there. The two packages share
// the report name "de_ap_aging_summary", so this value tells the two uses apart.
void TReportManager::FillVendorAging(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"current_date", TFill::To}, {"show_group", TFill::Group},
                {"persons", TFill::PersonList}, {"person_type", TFill::Zero}});
}

void TReportManager::FillPayeeAging(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"current_date", TFill::To}, {"show_group", TFill::Group},
                {"persons", TFill::PersonList}, {"person_type", TFill::One}});
}

void TReportManager::FillAsOfAllVendors(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"current_date", TFill::To}, {"show_group", TFill::Group},
                {"vendors", TFill::All}});
}

// Shared by customer, vendor and payee balances. The person parameter takes the list form, for
// instance "17;", and which kind of person it means follows from the panel of the catalogue row.
void TReportManager::FillPersonBalance(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"show_group", TFill::Group}, {"dt_from", TFill::From},
                {"dt_to", TFill::To}, {"person", TFill::PersonList}});
}

void TReportManager::FillOpenInvoices(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"show_group", TFill::Group}, {"current_date", TFill::To},
                {"customers", TFill::PersonList}});
}

void TReportManager::FillArAgingAll(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"show_group", TFill::Group}, {"current_date", TFill::To},
                {"sales_person", TFill::All}, {"customers", TFill::All}});
}

// The panel's person goes into customers and sales_person is fixed to "ALL".
// FillArAgingBySalesPerson does the reverse with the same panel value, so the two must not be
// swapped in the catalogue.
void TReportManager::FillArAgingByCustomer(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"show_group", TFill::Group}, {"current_date", TFill::To},
                {"sales_person", TFill::All}, {"customers", TFill::PersonList}});
}

// Equals FillArAgingByCustomer plus over_credit, which is read from the panel's show-posted box as
// 0 or 1.
void TReportManager::FillCreditLimit(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"show_group", TFill::Group}, {"current_date", TFill::To},
                {"sales_person", TFill::All}, {"customers", TFill::PersonList}, {"over_credit", TFill::Posted}});
}

void TReportManager::FillArAgingBySalesPerson(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"show_group", TFill::Group}, {"current_date", TFill::To},
                {"sales_person", TFill::PersonList}, {"customers", TFill::All}});
}

// The end date goes out as dt_to here and not as current_date, the name the aging fillers use.
void TReportManager::FillCustomerStatement(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"show_group", TFill::Group}, {"dt_to", TFill::To},
                {"customers", TFill::PersonList}, {"sales_person", TFill::All}});
}

void TReportManager::FillVendorStatement(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"show_group", TFill::Group}, {"dt_to", TFill::To},
                {"vendors", TFill::PersonList}});
}

// The account is passed unchanged, without a trailing ";" and without "ALL" when none is chosen.
void TReportManager::FillAccountReport(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"dt_from", TFill::From}, {"dt_to", TFill::To},
                {"show_group", TFill::Group}, {"account_id", TFill::Object}});
}

// Sets the same parameters as FillAccountReport, except that company_id is the branch id.
void TReportManager::FillCheckRegister(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Branch}, {"show_group", TFill::Group}, {"dt_from", TFill::From},
                {"dt_to", TFill::To}, {"account_id", TFill::Object}});
}

void TReportManager::FillDepositDetail(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"dt_from", TFill::From}, {"dt_to", TFill::To},
                {"show_group", TFill::Group}, {"deposits", TFill::ObjectList}});
}

// Sends "ALL" for deposits whatever the panel's object is; FillDepositDetail narrows the list to
// the chosen one.
void TReportManager::FillDepositStatement(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"dt_from", TFill::From}, {"dt_to", TFill::To},
                {"show_group", TFill::Group}, {"deposits", TFill::All}});
}

void TReportManager::FillCheckDetail(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"dt_from", TFill::From}, {"dt_to", TFill::To},
                {"show_group", TFill::Group}, {"checks", TFill::ObjectList}});
}

// Selects by the panel's object alone, so no dates are sent.
void TReportManager::FillReceiptPayment(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"show_group", TFill::Group}, {"operation_id", TFill::Object}});
}

// One filler for all the "Documents" rows: the panel's object id names the document, and the logo
// flag is looked up by each report's own name.
void TReportManager::FillDocument(IReportFactory& f, IReportControl* c)
{
    Fill(f, c, {{"company_id", TFill::Company}, {"show_group", TFill::Group}, {"show_logo", TFill::Logo},
                {"document_id", TFill::Object}});
}
