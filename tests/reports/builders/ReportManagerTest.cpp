// The report manager: its catalogue, showing and printing through it, the
// parameter fillers and the print-context manager, on the demo database.
#include "ReportWindowsFixture.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IReportControl.h"
#include "controls/manager/Pseudobserver.h"
#include "controls/manager/ReportParameters.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/Exception.h"
#include "platform/db/Command.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/PdfExport.h"
#include "platform/report/viewer/DialogPrintExportService.h"
#include "reports/builders/RDCDataSetReportFactory.h"
#include "reports/builders/PrintContextManager.h"
#include "reports/builders/ReportBuilderRegistry.h"
#include "reports/windows/ReportForm.h"
#include "reports/windows/ReportFrame.h"
#include "reports/builders/ReportManager.h"
#include "schema/reports/ReportDefinitions.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/core/TestDoubles.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <algorithm>

namespace {

// What the fillers read, set by each test; records the shows the print contexts ask for.
class TFillerManage : public TTestManage, public IReportManager {
public:
    using TTestManage::TTestManage;
    Variant Company = 1;
    // Differs from Company, so an expected company_id of 7 or 1 shows which of the two a filler
    // used.
    QString Branch = QStringLiteral("7");
    bool Group = false;
    QStringList Logos;
    IReportManager* Reports = nullptr;   // nullptr: this recorder
    QStringList Shows;                   // "package/report keep owner? parameters?"
    // Overwritten by each show, and null when that show passed no parameters.
    std::shared_ptr<IReportParameters> LastParameters;

    Variant CurrentCompanyID() const override { return Company; }
    QString BranchID() const override { return Branch; }
    bool ShowGroup() const override { return Group; }
    bool IsLogoShown(const QString& reportName) override { return Logos.contains(reportName); }
    IReportManager* ReportManager() const override
    {
        // The getter is const but the interface it returns is not, so handing out this object
        // itself needs the cast.
        return Reports ? Reports : const_cast<TFillerManage*>(this);
    }

    void ShowReport(const QString& package, const QString& report, TObserverPtr&,
                    std::shared_ptr<IReportParameters> parameters, bool keepFiller, QWidget* owner) override
    {
        // Passing the five strings to one arg call fills the places in a single pass, so a percent
        // sign inside a name is not taken for a placeholder. A result reads
        // "Documents/de_purchase_order keep main none".
        Shows << QStringLiteral("%1/%2 %3 %4 %5")
                     .arg(package, report, keepFiller ? QStringLiteral("keep") : QStringLiteral("once"),
                          owner ? QStringLiteral("owner") : QStringLiteral("main"),
                          parameters ? QStringLiteral("parameters") : QStringLiteral("none"));
        LastParameters = parameters;
    }
    bool PrintReport(const QString&, const QString&) override { return false; }
    bool PrintWithFiller(const QString&, const QString&, TParameterFiller) override { return false; }
};

// A definition with every parameter name a filler sets.
class TAllParams : public IReportFactory {
public:
    // The default report name is the one a test later puts into Logos, so the document filler can
    // be seen switching the logo on.
    explicit TAllParams(QStringList names, QString report = QStringLiteral("de_invoice")) : FReport(std::move(report))
    {
        for (const QString& name : names) {
            // Each parameter has its own allocation, so the pointers FindParamByName gives out do
            // not depend on where the vector keeps its elements.
            auto param = std::make_unique<TReportParam>();
            param->Name = name;
            FParams.push_back(std::move(param));
        }
    }
    TReportParam* FindParamByName(const QString& name) const override
    {
        for (const auto& param : FParams)
            if (param->Name == name)
                return param.get();
        // Fillers ask for names a definition may not have and must cope with null here.
        return nullptr;
    }
    const QString& ReportName() const override { return FReport; }
    // "name=value" of the assigned ones, in the definition's order.
    QString Assigned() const
    {
        // Unassigned values are left out, but an assigned empty string counts and prints as
        // "document_id=". The tests can thus tell a value that was never set from one set to
        // nothing.
        QStringList parts;
        for (const auto& param : FParams)
            if (!param->Value.IsUnassigned())
                parts << param->Name + QLatin1Char('=') + param->Value.ToString();
        return parts.join(QLatin1Char(' '));
    }

private:
    std::vector<std::unique_ptr<TReportParam>> FParams;
    QString FReport;
};

// The print dialog's answer: the PDF printer, into that file.
lw::test::ScriptedDialogs::Script PrintToPdf(const QString& path)
{
    // The path is captured by value, because the script runs later, when the dialog opens, and by
    // then the caller's string may be gone.
    return [path](QDialog& dialog) {
        auto* printer = dialog.findChild<QComboBox*>(QStringLiteral("printer"));
        // The PDF printer is taken to be the last entry, so the index comes from the count and
        // does not depend on how many other printers are listed.
        printer->setCurrentIndex(printer->count() - 1);
        dialog.findChild<QLineEdit*>(QStringLiteral("file"))->setText(path);
        dialog.accept();
    };
}

QString PdfFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/demo-reports/");
    // Creates missing parent folders too, and succeeds when the folder is already there.
    QDir().mkpath(folder);
    return folder;
}

// The order matters: Assigned prints in this order, so moving a name changes the expected texts of
// the filler tests.
const QStringList EveryName = {"company_id", "show_group", "dt_from", "dt_to", "current_date", "posted_date",
                               "over_credit", "persons", "person_type", "vendors", "customers", "sales_person",
                               "person", "account_id", "deposits", "checks", "operation_id", "show_logo", "document_id"};

}  // namespace

// Runs the report manager under a TFillerManage, reached as FOwnManage, whose company, branch,
// group and logos a test can change before a filler reads them. ShowMain is called only by tests
// that place reports in an MDI area; the others pass a null main window or an owner pane.
class ReportManagerTest : public ReportWindowsUnderOwnManageTest<TFillerManage> {
protected:
    // A main window with an MDI area that the managers place reports in.
    void ShowMain()
    {
        // The main window becomes the parent and deletes the area, so the fixture keeps a plain
        // pointer.
        FArea = new QMdiArea(&FMain);
        FMain.setCentralWidget(FArea);
        FMain.resize(900, 700);
        FMain.show();
        // Both manage objects get the same window and area, so it does not matter which of the two
        // is asked for the place of a report.
        FManage->Main = FOwnManage->Main = {&FMain, FArea};
    }

    QMainWindow FMain;
    // Null until ShowMain has run.
    QMdiArea* FArea = nullptr;
};

TEST_F(ReportManagerTest, TheCatalogueHoldsItsPackagesAndEntriesInOrder)
{
    TReportManager manager(nullptr, Provider());
    QStringList packages;
    int entries = 0;
    for (const auto& package : manager.Packages()) {
        packages << package->Name;
        entries += int(package->Reports.size());
        for (const auto& report : package->Reports) {
            // Each entry must point back to the package that owns it.
            EXPECT_EQ(report->Package, package.get());
            EXPECT_EQ(report->FormClass, QStringLiteral("TReportForm"));
            EXPECT_EQ(report->ContainerBuilderClass, QStringLiteral("TReportFormContainerBuilder"));
            EXPECT_TRUE(report->ParameterFiller);
            // Every builder the catalogue names is registered, and a panel goes with it.
            EXPECT_EQ(report->PanelClass.isEmpty(), report->ControlBuilderClass.isEmpty()) << report->Name.toStdString();
            if (!report->ControlBuilderClass.isEmpty()) {
                EXPECT_TRUE(TReportBuilderRegistry::ControlBuilder(report->ControlBuilderClass)) << report->Name.toStdString();
            }
        }
    }
    EXPECT_EQ(packages, QStringList({"Lists", "Company and Financial", "Banking", "Customers and Receivables",
                                     "Vendors and Payables", "Sales", "Payees", "Accountant and Taxes", "Documents",
                                     "Others", "Items"}));
    // Counts entries, not distinct reports: de_ap_aging_summary, for one, is entered under two
    // packages.
    EXPECT_EQ(entries, 76);
    EXPECT_EQ(manager.Packages().front()->Reports.front()->Name, QStringLiteral("de_terms_list"));
    EXPECT_EQ(manager.Packages().back()->Reports.back()->Name, QStringLiteral("de_item_catalog_list"));
    // The same report name has a different control builder in each of its packages, so an entry is
    // identified by package and name together.
    EXPECT_EQ(manager.FindReport(QStringLiteral("Payees"), QStringLiteral("de_ap_aging_summary"))->ControlBuilderClass,
              QStringLiteral("TReportDateToPayeesControlBuilder"));
    EXPECT_EQ(manager.FindReport(QStringLiteral("Vendors and Payables"), QStringLiteral("de_ap_aging_summary"))->ControlBuilderClass,
              QStringLiteral("TReportDateToVendorsControlBuilder"));
    // The package name is matched with its case: "lists" is not "Lists".
    EXPECT_FALSE(manager.FindReport(QStringLiteral("lists"), QStringLiteral("de_terms_list")));
}

TEST_F(ReportManagerTest, ShowReportPlacesTheReportAndRefusesASecondWhileTheFirstLoads)
{
    ShowMain();
    TReportManager manager(&FMain, Provider());
    TObserverPtr first;
    // With neither parameters nor an owner given, the report goes into the main window's MDI area.
    manager.ShowReport(QStringLiteral("Lists"), QStringLiteral("de_customers_list"), first, nullptr, true, nullptr);
    ASSERT_TRUE(first);
    ASSERT_EQ(FArea->subWindowList().size(), 1);
    QMdiSubWindow* frame = FArea->subWindowList().first();
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Customer List"));
    EXPECT_TRUE(manager.Director().Busy());

    // Still downloading: nothing is built and the out value is cleared.
    TObserverPtr second = first;
    // The out value starts as a copy of the first report, so finding it empty afterwards proves
    // that the refusal cleared it.
    manager.ShowReport(QStringLiteral("Customers and Receivables"), QStringLiteral("de_customers_list"), second, nullptr,
                       true, nullptr);
    EXPECT_FALSE(second);
    EXPECT_EQ(FArea->subWindowList().size(), 1);
    // Lets the pending download finish; until then the director counts as busy and refuses another
    // show.
    Settle();
    EXPECT_FALSE(manager.Director().Busy());
    EXPECT_EQ(SourceCalls(), 1);
    // The catalogue's filler gave the source the company and group.
    for (const auto& entry : Connection().Trace())
        if (entry.ProcName == QLatin1String("de_report_customers_list")) {
            EXPECT_EQ(entry.Names.join(QLatin1Char(';')).remove(QLatin1Char('@')), QStringLiteral("company_id;show_group"));
            // The two values are joined as text: company 1 and group 0 give "10".
            EXPECT_EQ(entry.Values.value(0).ToString() + entry.Values.value(1).ToString(), QStringLiteral("10"));
        }

    // The navigator's pane as owner: embedded, filling it.
    QWidget pane;
    pane.resize(600, 400);
    pane.show();
    TObserverPtr embedded;
    manager.ShowReport(QStringLiteral("Customers and Receivables"), QStringLiteral("de_customers_list"), embedded,
                       nullptr, true, &pane);
    ASSERT_TRUE(embedded);
    Settle();
    auto* form = pane.findChild<TReportForm*>();
    ASSERT_TRUE(form);
    // The form takes the whole 600 by 400 pane, and the MDI area gains no window.
    EXPECT_EQ(form->geometry(), pane.rect());
    EXPECT_EQ(FArea->subWindowList().size(), 1);

    // Unregistered pairs build nothing and leave the out value as it was.
    TObserverPtr kept = embedded;
    // "Customers" is no package of the catalogue, and "de_nothing" is no report of "Lists".
    manager.ShowReport(QStringLiteral("Customers"), QStringLiteral("de_customers_list"), kept, nullptr, true, nullptr);
    manager.ShowReport(QStringLiteral("Lists"), QStringLiteral("de_nothing"), kept, nullptr, true, nullptr);
    // Unlike the refusal while busy, an unknown pair does not clear the out value.
    EXPECT_TRUE(kept.Is(embedded.Get()));
    EXPECT_FALSE(manager.PrintReport(QStringLiteral("Customers"), QStringLiteral("de_customers_list")));
    // One call for the MDI report and one for the embedded one; the refused and unknown requests
    // ran no source.
    EXPECT_EQ(SourceCalls(), 2);
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

TEST_F(ReportManagerTest, APanelReportShowsItsPanelWithTheCallersValues)
{
    ShowMain();
    TReportManager manager(&FMain, Provider());
    auto parameters = std::make_shared<TReportParameters>();
    // Only the end date is set by the caller, and it has to appear in the panel once the report is
    // shown.
    parameters->SetDateTo(lw::ParseMDY(QStringLiteral("03/31/2026")));
    TObserverPtr report;
    manager.ShowReport(QStringLiteral("Vendors and Payables"), QStringLiteral("de_ap_aging_summary"), report, parameters,
                       true, nullptr);
    ASSERT_TRUE(report);
    Settle();
    auto* panel = FMain.findChild<TReportFrame*>();
    ASSERT_TRUE(panel);
    // isVisibleTo asks whether the control would show if the panel did, so the answer does not
    // depend on the state of the windows around it.
    EXPECT_TRUE(panel->pnlPerson->isVisibleTo(panel));
    // The ampersand marks the shortcut letter and is part of the label's text.
    EXPECT_EQ(panel->lblPerson->text(), QStringLiteral("&Vendor:"));
    EXPECT_EQ(lw::FormatMDY(panel->GetDateTo()), QStringLiteral("03/31/2026"));
    // The window is there, though the test's program folder lacks the layout.
    EXPECT_EQ(FArea->subWindowList().size(), 1);

    // The same report from "Payees" asks for a payee.
    manager.ShowReport(QStringLiteral("Payees"), QStringLiteral("de_ap_aging_summary"), report, nullptr, true, nullptr);
    ASSERT_TRUE(report);
    Settle();
    ASSERT_EQ(FArea->subWindowList().size(), 2);
    // subWindowList returns the windows in creation order by default, so the last one is the payee
    // report.
    auto* payees = FArea->subWindowList().last()->findChild<TReportFrame*>();
    ASSERT_TRUE(payees);
    EXPECT_EQ(payees->lblPerson->text(), QStringLiteral("&Payee:"));
}

TEST_F(ReportManagerTest, APrintWhileAnotherReportBuildsWaitsForIt)
{
    ShowMain();
    TReportManager manager(&FMain, Provider());
    TObserverPtr shown;
    manager.ShowReport(QStringLiteral("Lists"), QStringLiteral("de_customers_list"), shown, nullptr, true, nullptr);
    // There is deliberately no Settle before this: the print below has to meet a report that is
    // still building.
    ASSERT_TRUE(manager.Director().Busy());
    const QString path = FProgramDir->Path() + QStringLiteral("/printed.pdf");
    // The answer is queued before the print is requested, as the dialog will take it when it
    // opens.
    lw::test::Dialogs().Queue(PrintToPdf(path));
    // The service in use is returned and put back at the end, because it is set through free
    // functions and would otherwise outlast this test.
    lw::report::PrintExportService* previous = lw::report::InstallDialogPrintExportService();
    // True means the print was accepted, not finished. There is no file yet and the source count
    // is still 1, from the list on screen.
    EXPECT_TRUE(manager.PrintReport(QStringLiteral("Lists"), QStringLiteral("de_customers_list")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(SourceCalls(), 1);
    Settle();
    EXPECT_TRUE(QFile::exists(path));
    // The shown list and the print that waited for it each ran the source once.
    EXPECT_EQ(SourceCalls(), 2);
    EXPECT_FALSE(manager.Director().Busy());
    lw::report::SetPrintExportService(previous);
}

TEST_F(ReportManagerTest, PrintingAnUnknownReportShowsBothErrorsAndFails)
{
    TReportManager manager(nullptr, Provider());
    // Here the failure is told to the user in two boxes, whereas PrintReport with an unregistered
    // pair just returns false. The director must not stay busy, or later reports would be refused.
    EXPECT_FALSE(manager.PrintWithFiller(QStringLiteral("Lists"), QStringLiteral("de_unknown"), nullptr));
    EXPECT_EQ(lw::test::Boxes().Shown().size(), 2u);
    EXPECT_FALSE(manager.Director().Busy());
}

TEST_F(ReportManagerTest, EachFillerSetsItsNamesAndValues)
{
    TReportManager manager(nullptr, Provider());
    TFixedPanel panel;
    panel.Values.SetDateFrom(lw::ParseMDY(QStringLiteral("01/01/2026")));
    panel.Values.SetDateTo(lw::ParseMDY(QStringLiteral("01/31/2026")));
    // Person 12 and object 34 differ, so each expected text shows which of the two a filler read.
    panel.Values.SetPersonID(12);
    panel.Values.SetObjectID(34);
    panel.Values.SetShowPosted(true);
    const QString base = QStringLiteral("company_id=1 show_group=0");
    const QString dates = QStringLiteral(" dt_from=01/01/2026 dt_to=01/31/2026");
    using Filler = void (TReportManager::*)(IReportFactory&, IReportControl*);
    // Each row pairs a filler with the exact text Assigned must give, so a name set needlessly
    // fails as well as a missing one. Ids sent as a list end in a semicolon (persons=12;), while
    // single ids do not (account_id=34). The branch fillers send 7 as company_id in place of 1.
    const struct {
        const char* Name;
        Filler Fill;
        QString Expected;   // in the definition's order (EveryName)
    } cases[] = {
        {"FillCompany", &TReportManager::FillCompany, base},
        {"FillDatesPosted", &TReportManager::FillDatesPosted, base + dates + " posted_date=1"},
        {"FillBranchDatesPosted", &TReportManager::FillBranchDatesPosted, "company_id=7 show_group=0" + dates + " posted_date=1"},
        {"FillBranchDates", &TReportManager::FillBranchDates, "company_id=7 show_group=0" + dates},
        {"FillDates", &TReportManager::FillDates, base + dates},
        {"FillAsOf", &TReportManager::FillAsOf, base + " current_date=01/31/2026"},
        {"FillVendorAging", &TReportManager::FillVendorAging, base + " current_date=01/31/2026 persons=12; person_type=0"},
        {"FillPayeeAging", &TReportManager::FillPayeeAging, base + " current_date=01/31/2026 persons=12; person_type=1"},
        {"FillAsOfAllVendors", &TReportManager::FillAsOfAllVendors, base + " current_date=01/31/2026 vendors=ALL"},
        {"FillPersonBalance", &TReportManager::FillPersonBalance, base + dates + " person=12;"},
        {"FillOpenInvoices", &TReportManager::FillOpenInvoices, base + " current_date=01/31/2026 customers=12;"},
        {"FillArAgingAll", &TReportManager::FillArAgingAll, base + " current_date=01/31/2026 customers=ALL sales_person=ALL"},
        {"FillArAgingByCustomer", &TReportManager::FillArAgingByCustomer,
         base + " current_date=01/31/2026 customers=12; sales_person=ALL"},
        {"FillCreditLimit", &TReportManager::FillCreditLimit,
         base + " current_date=01/31/2026 over_credit=1 customers=12; sales_person=ALL"},
        {"FillArAgingBySalesPerson", &TReportManager::FillArAgingBySalesPerson,
         base + " current_date=01/31/2026 customers=ALL sales_person=12;"},
        {"FillCustomerStatement", &TReportManager::FillCustomerStatement, base + " dt_to=01/31/2026 customers=12; sales_person=ALL"},
        {"FillVendorStatement", &TReportManager::FillVendorStatement, base + " dt_to=01/31/2026 vendors=12;"},
        {"FillAccountReport", &TReportManager::FillAccountReport, base + dates + " account_id=34"},
        {"FillCheckRegister", &TReportManager::FillCheckRegister, "company_id=7 show_group=0" + dates + " account_id=34"},
        {"FillDepositDetail", &TReportManager::FillDepositDetail, base + dates + " deposits=34;"},
        {"FillDepositStatement", &TReportManager::FillDepositStatement, base + dates + " deposits=ALL"},
        {"FillCheckDetail", &TReportManager::FillCheckDetail, base + dates + " checks=34;"},
        {"FillReceiptPayment", &TReportManager::FillReceiptPayment, base + " operation_id=34"},
        {"FillDocument", &TReportManager::FillDocument, base + " show_logo=0 document_id=34"},
    };
    for (const auto& c : cases) {
        // A fresh definition for each filler, so that no value is left over from the one before.
        TAllParams definition(EveryName);
        (manager.*c.Fill)(definition, &panel);
        EXPECT_EQ(definition.Assigned(), c.Expected) << c.Name;
    }

    // "All" in the lookup, an unticked box, the group and the logo.
    panel.Values.SetPersonID(Variant::Null());
    // An empty object id is read in two ways below: the deposit list turns it into ALL, while the
    // document filler passes it on as an empty document_id.
    panel.Values.SetObjectID(QString());
    panel.Values.SetShowPosted(false);
    FOwnManage->Group = true;
    FOwnManage->Logos = {QStringLiteral("de_invoice")};
    TAllParams aging(EveryName);
    manager.FillVendorAging(aging, &panel);
    EXPECT_EQ(aging.Assigned(), QStringLiteral("company_id=1 show_group=1 current_date=01/31/2026 persons=ALL person_type=0"));
    TAllParams posted(EveryName);
    manager.FillDatesPosted(posted, &panel);
    // An unticked box is sent as 0 and not left out.
    EXPECT_TRUE(posted.Assigned().endsWith(QStringLiteral("posted_date=0")));
    TAllParams document(EveryName);
    manager.FillDocument(document, &panel);
    // show_logo is 1 because the definition's report name, de_invoice, is now in Logos.
    EXPECT_EQ(document.Assigned(), QStringLiteral("company_id=1 show_group=1 show_logo=1 document_id="));
    TAllParams deposits(EveryName);
    manager.FillDepositDetail(deposits, &panel);
    EXPECT_TRUE(deposits.Assigned().endsWith(QStringLiteral("deposits=ALL")));

    // A definition without show_group still gets the rest.
    TAllParams noGroup({"company_id", "dt_from", "dt_to"});
    manager.FillDates(noGroup, &panel);
    // The missing show_group is skipped, and the names after it are still filled.
    EXPECT_EQ(noGroup.Assigned(), QStringLiteral("company_id=1") + dates);

    // Without a panel only the company, branch, group and logo are set.
    for (const auto& c : cases) {
        TAllParams definition(EveryName);
        (manager.*c.Fill)(definition, nullptr);
        // An empty text would split into one empty part and fail the check, so each filler must
        // set at least one of these names even without a panel.
        for (const QString& part : definition.Assigned().split(QLatin1Char(' ')))
            EXPECT_TRUE(part.startsWith(QLatin1String("company_id=")) || part.startsWith(QLatin1String("show_group="))
                        || part.startsWith(QLatin1String("show_logo=")))
                << c.Name << " " << part.toStdString();
    }
}

TEST_F(ReportManagerTest, TheCatalogueFillersOfTheAgingSummaryFollowThePackage)
{
    TReportManager manager(nullptr, Provider());
    TFixedPanel panel;
    // The filler stored in the catalogue entry, not the entry's name, decides the person type: 1
    // under Payees and 0 under Vendors and Payables.
    for (const auto& [package, type] : {std::pair{"Payees", "1"}, std::pair{"Vendors and Payables", "0"}}) {
        TAllParams definition(EveryName);
        manager.FindReport(QString::fromLatin1(package), QStringLiteral("de_ap_aging_summary"))->ParameterFiller(definition, &panel);
        EXPECT_EQ(definition.FindParamByName(QStringLiteral("person_type"))->Value.ToString(), QString::fromLatin1(type))
            << package;
    }
}

// Adds definitions with a constraint text for the print-context tests. A constraint reads like
// "CDEPO.lst", while a context is asked for by the part before ".lst".
class PrintContexts : public ReportManagerTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the inserts below need its connection.
        ReportManagerTest::SetUp();
        using lw::schema::ReportDefinitionSpec;
        // CDEPO is the beginning of CDEPOReceipt, so a search by prefix could pick the wrong
        // definition.
        lw::schema::InsertReportDefinitions(
            Connection(), {ReportDefinitionSpec{"Documents", "de_purchase_order", "PO", {}, {}, false, "CDEPO.lst"},
                           ReportDefinitionSpec{"Documents", "de_receipt", "Receipt", {}, {}, false, "CDEPOReceipt.lst"},
                           ReportDefinitionSpec{"Lists", "de_customers_any", "Any", {}, {}, false, "Customers.lst"}});
        // A receipt definition listed first, and one without packages before the customers' own.
        lw::db::Command command(Connection());
        // The row goes straight into the definitions table and no package is linked to it, which
        // is the state the Vendors context needs.
        command.SetCommandText(QStringLiteral("INSERT INTO RPT_DEFINITIONS (NAME, CAPTION, IS_LOGOTYPE, CONSTRAINT_TEXT)"
                                              " VALUES ('de_orphan', 'Orphan', 0, 'Vendors.lst')"));
        command.Execute();
    }
};

TEST_F(PrintContexts, AContextMatchesItsConstraintExactly)
{
    TConstraintPrintContextManager contexts(Provider());
    EXPECT_TRUE(contexts.CanPrint(QStringLiteral("Customers")));
    // The three refusals cover the beginning of a constraint, a different case and an empty
    // context.
    EXPECT_FALSE(contexts.CanPrint(QStringLiteral("Customer")));
    EXPECT_FALSE(contexts.CanPrint(QStringLiteral("customers")));
    EXPECT_FALSE(contexts.CanPrint(QString()));

    TObserverPtr result;
    // Has to find the purchase order although the receipt's constraint starts with the same
    // letters.
    contexts.Print(QStringLiteral("CDEPO"), QString(), result, Variant());
    contexts.Print(QStringLiteral("Customer"), QString(), result, Variant());
    // A definition without packages is passed over: nothing shows.
    EXPECT_TRUE(contexts.CanPrint(QStringLiteral("Vendors")));
    contexts.Print(QStringLiteral("Vendors"), QString(), result, Variant());
    QWidget pane;
    // The owner applies to the prints after it, so the first recorded show says "main" and the
    // second "owner".
    contexts.SetOwner(&pane);
    contexts.Print(QStringLiteral("CDEPOReceipt"), QString(), result, Variant());
    // Four prints lead to two shows; the unknown context and the definition without packages leave
    // no trace.
    EXPECT_EQ(FOwnManage->Shows, QStringList({"Documents/de_purchase_order keep main none",
                                            "Documents/de_receipt keep owner none"}));
}

TEST_F(PrintContexts, TheQueryGivesTheReportsParameters)
{
    TConstraintPrintContextManager contexts(Provider());
    TObserverPtr result;
    // The query is a list of name=value pairs joined by &, with dates written month first.
    contexts.Print(QStringLiteral("Customers"), QStringLiteral("DateFrom=01/02/2026&DateTo=02/03/2026&ShowPosted=True"),
                   result, Variant());
    ASSERT_TRUE(FOwnManage->LastParameters);
    EXPECT_EQ(lw::FormatMDY(FOwnManage->LastParameters->GetDateFrom()), QStringLiteral("01/02/2026"));
    EXPECT_EQ(lw::FormatMDY(FOwnManage->LastParameters->GetDateTo()), QStringLiteral("02/03/2026"));
    EXPECT_TRUE(FOwnManage->LastParameters->GetShowPosted());

    // Any number other than 0 counts as true for ShowPosted, so 2 gives true. The last query has a
    // name that is not a report parameter, and then no parameters are passed at all, although its
    // date is valid. Posted is compared only when parameters exist.
    const struct {
        const char* Query;
        bool Parameters;
        bool Posted;
    } cases[] = {{"ShowPosted=0", true, false},
                 {"ShowPosted=2", true, true},
                 {"ObjectID=5&PersonID=6", true, false},
                 {"DateFrom=01/02/2026&package=Lists", false, false}};
    for (const auto& c : cases) {
        contexts.Print(QStringLiteral("Customers"), QString::fromLatin1(c.Query), result, Variant());
        EXPECT_EQ(bool(FOwnManage->LastParameters), c.Parameters) << c.Query;
        if (FOwnManage->LastParameters) {
            EXPECT_EQ(FOwnManage->LastParameters->GetShowPosted(), c.Posted) << c.Query;
        }
    }
    // The last query of the table passed no parameters, so null is what the recorder still holds.
    EXPECT_EQ(FOwnManage->LastParameters, nullptr);
    // ParseQuery can be called without a manager object; the ids are compared as text.
    const auto ids = TConstraintPrintContextManager::ParseQuery(QStringLiteral("ObjectID=5&PersonID=6"));
    EXPECT_EQ(ids->GetObjectID().ToString(), QStringLiteral("5"));
    EXPECT_EQ(ids->GetPersonID().ToString(), QStringLiteral("6"));

    // A bad date raises and nothing is shown.
    const int shown = int(FOwnManage->Shows.size());
    // A date written year first is not accepted, and neither is a word that is no truth value.
    EXPECT_THROW(contexts.Print(QStringLiteral("Customers"), QStringLiteral("DateTo=2026-02-03"), result, Variant()),
                 lw::EConvertError);
    EXPECT_THROW(contexts.Print(QStringLiteral("Customers"), QStringLiteral("ShowPosted=maybe"), result, Variant()),
                 lw::EConvertError);
    // The query is parsed before the show is requested, so a conversion error leaves the list of
    // shows as it was.
    EXPECT_EQ(FOwnManage->Shows.size(), shown);
    EXPECT_TRUE(FOwnManage->Shows.first().endsWith(QStringLiteral("keep main parameters")));
}

// Every definition of the demo database against its layout and source procedures,
// run with its catalogue filler's values in each package that offers it.
TEST_F(ReportManagerTest, EveryDemoDefinitionHasItsLayoutAndSourcesAndWritesAPdf)
{
    // The branch fillers send the demo company, whose books the sources read.
    FOwnManage->Branch = QStringLiteral("1");
    TReportManager manager(nullptr, Provider());
    const auto catalog = lw::schema::Catalog();
    // The ids are looked up by check number, so the test does not depend on the ids the demo
    // database gives its checks.
    const QString check1002 = Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '1002'")).ToString();
    const QString check1003 = Scalar(QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER WHERE CHECK_NUMBER = '1003'")).ToString();
    // Values for the definitions the catalogue leaves out, applied by name further down. The
    // checks value is both ids, each followed by a semicolon, the same list form the catalogue's
    // fillers use.
    const QList<std::pair<QString, Variant>> checkValues = {
        {"company_id", QStringLiteral("1")}, {"show_group", 0}, {"checks", check1002 + ';' + check1003 + ';'},
        {"print_date", QStringLiteral("01/15/2027")}, {"first_check_count", 2}, {"print_company", 1},
        {"printed_check_id", Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_PRINTED_CHECKS WHERE CHECK_ID = :C"), {check1003})},
        {"print_check_number", QStringLiteral("1003")}};
    // A template for one document class; taking the lowest id makes the choice repeatable.
    const QString document = QStringLiteral("SELECT MIN(ID) FROM DE_DOCUMENTS WHERE CLASS_NAME = '%1'");
    // Reports whose filler needs one real object, with the query that finds it. A report not named
    // here gets a null object id instead.
    const QMap<QString, QString> objects = {
        {"de_receipt_payment", "SELECT ID FROM V_RECEIPT_PAYMENTS WHERE NUMBER = '5140'"},
        {"de_purchase_order", document.arg("CDEPO")},
        {"de_sales_order", document.arg("CDESO")},
        {"de_invoice", document.arg("CDEInvoice")},
        {"de_delivery_slip", document.arg("CDEInvoice")},
        {"de_receipt", document.arg("CDEPOReceipt")},
        {"de_return_po", document.arg("CDEReturnPO")},
        {"de_return_so", document.arg("CDEReturnSO")},
        {"de_credit_memo", document.arg("CDECreditMemo")},
        {"de_return_po_receipt", document.arg("CDEReturnPOReceipt")},
    };
    TFixedPanel panel;
    // The range is wide on purpose, as each source must return rows for the checks below.
    panel.Values.SetDateFrom(lw::ParseMDY(QStringLiteral("01/01/2000")));
    panel.Values.SetDateTo(lw::ParseMDY(QStringLiteral("12/31/2099")));
    for (const lw::schema::ReportDefinitionSpec& d : lw::schema::ReportDefinitions()) {
        SCOPED_TRACE(d.Name.toStdString());
        const auto layout = lw::report::ReadLayoutFile(QStringLiteral(LW_DATA_DIR "/Reports/") + d.Name + QStringLiteral(".rpt"));
        // Stops the test on a mismatch, because the layout's tables are later indexed by source
        // number.
        ASSERT_EQ(layout->Tables.size(), d.Sources.size());
        // A copy is sorted, leaving the definition's own list alone. Names and order must both
        // agree with the layout, since parameter values are pushed by position and a swapped pair
        // would receive each other's values.
        QVector<lw::schema::ReportParamSpec> numbered = d.Params;
        std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.Number < b.Number; });
        QStringList names;
        for (const auto& param : numbered)
            names << param.Name;
        EXPECT_EQ(layout->Parameters, names);
        for (const lw::schema::ReportSourceSpec& source : d.Sources) {
            const auto* procedure = catalog->Find(source.Procedure);
            // Stops here when the procedure is missing, since its parameters are read next.
            ASSERT_TRUE(procedure) << source.Procedure.toStdString();
            QStringList declared;
            // The return value is no input and is skipped, whatever its case. The rest lose their
            // first character, so "@company_id" becomes "company_id", and are compared in order
            // with the names the source lists.
            for (const auto& param : procedure->Params)
                if (param.Name.compare(QLatin1String("@RETURN_VALUE"), Qt::CaseInsensitive) != 0)
                    declared << param.Name.mid(1);
            EXPECT_EQ(declared, source.Params) << source.Procedure.toStdString();
        }

        // A report offered in several packages runs once in each, because the filler can differ
        // between them.
        for (const QString& package : QStringList{d.Package} + d.OtherPackages) {
            SCOPED_TRACE(package.toStdString());
            const TReportPersistentInfo* entry = manager.FindReport(package, d.Name);
            TParameterFiller filler;
            if (d.IsInternal) {
                // The program prints these with its own fillers: the print settings' values
                // for the demo's checks 1002 and 1003 (with 1003's stored printed check).
                EXPECT_FALSE(entry) << "kept out of the catalogue";
                // Names a definition lacks are skipped, so one list of values serves all internal
                // reports. The references captured here hold because the filler is used within
                // this pass of the loop.
                filler = [&](IReportFactory& f, IReportControl*) {
                    for (const auto& [name, value] : checkValues)
                        if (TReportParam* param = f.FindParamByName(name))
                            param->Value = value;
                };
            } else {
                ASSERT_TRUE(entry) << "the catalogue offers it";
                // A filler that passes the panel's object unchanged gets a demo object of its lookup.
                panel.Values.SetObjectID(objects.contains(d.Name) ? Scalar(objects.value(d.Name)) : Variant::Null());
                // An entry without a panel class gets no panel, so its filler has to manage with
                // the company and group values.
                filler = [&](IReportFactory& f, IReportControl*) { entry->ParameterFiller(f, entry->PanelClass.isEmpty() ? nullptr : &panel); };
            }
            auto factory = DemoReport(package, d.Name);
            ASSERT_TRUE(factory->OpenReport());
            Preview(*factory, filler);
            for (int i = 0; i < factory->GetSourceCount(); ++i) {
                // The factory returns the base type; the recordset belongs to the derived source,
                // hence the cast.
                const auto rows = static_cast<TRDCReportSource*>(factory->GetSource(i))->Recordset;
                ASSERT_TRUE(rows) << i;
                EXPECT_GT(rows->RecordCount(), 0) << i;
                // Besides the columns the layout prints, the source must return each field offered
                // for sorting on it.
                QStringList wanted = layout->Tables[i].Columns;
                for (const auto& field : factory->SortFields())
                    if (field->IsOrderUsed && field->Source == factory->GetSource(i))
                    wanted << field->Name;
                for (const QString& column : wanted)
                    EXPECT_TRUE(rows->FindField(column)) << column.toStdString();
            }
            // Kept beside the test program, to be looked at.
            const QString pdf = PdfFolder() + d.Name + QStringLiteral(".pdf");
            EXPECT_NO_THROW(lw::report::WritePdf(*factory->GetReport()->Pages(), pdf));
            EXPECT_TRUE(QFile::exists(pdf));
        }
    }
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

// The receivable reports through their catalogue fillers: the statement puts each
// customer on a page of their own, and a list that does not parse shows an empty report.
TEST_F(ReportManagerTest, TheStatementGivesEachCustomerAPageAndABadListAnEmptyReport)
{
    TReportManager manager(nullptr, Provider());
    // Builds one receivables report for the given person and returns its factory, so the caller
    // can look at both rows and pages.
    const auto render = [&](const QString& report, const Variant& person) {
        const TReportPersistentInfo* entry = manager.FindReport(QStringLiteral("Customers and Receivables"), report);
        auto factory = DemoReport(QStringLiteral("Customers and Receivables"), report);
        EXPECT_TRUE(factory->OpenReport());
        // The filler holds a share of the panel, so the panel lives as long as the filler does,
        // even after this call returns.
        auto panel = std::make_shared<TFixedPanel>();
        panel->Values.SetDateTo(lw::ParseMDY(QStringLiteral("12/31/2099")));
        panel->Values.SetPersonID(person);
        Preview(*factory, [entry, panel](IReportFactory& f, IReportControl*) { entry->ParameterFiller(f, panel.get()); });
        return factory;
    };
    // A null person stands for "All" in the lookup, so the statement covers each customer.
    const auto statement = render(QStringLiteral("de_statement_of_account"), Variant::Null());
    const auto rows = static_cast<TRDCReportSource*>(statement->GetSource(0))->Recordset;
    ASSERT_TRUE(rows);
    const QStringList names = PersonNames(*rows);
    // With fewer names, one page for each customer would prove little.
    ASSERT_GE(names.size(), 3);
    const auto& pages = statement->GetReport()->Pages()->Pages;
    // Stops on a mismatch, because the loop indexes the pages by customer.
    ASSERT_EQ(int(pages.size()), names.size());
    for (int i = 0; i < names.size(); ++i) {
        QStringList shown;
        // Gathers the customer names that make up a whole text element, each once per page. A page
        // carrying two customers would give two names and fail, and so would customers out of row
        // order.
        for (const auto& element : pages[i].Elements)
            if (names.contains(element.Text) && !shown.contains(element.Text))
                shown << element.Text;
        EXPECT_EQ(shown, QStringList{names[i]}) << i;
    }

    // The second item is no number, so the list as a whole is refused; customer 12 is not shown
    // either.
    const auto bad = render(QStringLiteral("de_ar_aging_detail_by_customer"), QStringLiteral("12;x"));
    const auto none = static_cast<TRDCReportSource*>(bad->GetSource(0))->Recordset;
    // Either no recordset or one without rows will do, but a page must still come out and no box
    // may appear.
    EXPECT_TRUE(!none || none->RecordCount() == 0);
    ASSERT_TRUE(bad->GetReport()->Pages());
    EXPECT_EQ(bad->GetReport()->Pages()->Pages.size(), 1u);
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

// The aging summary as a user runs it: one customer picked in the panel, refreshed,
// exported and printed to a PDF file; each file holds that customer and no other.
TEST_F(ReportManagerTest, TheAgingSummaryExportsAndPrintsOnlyTheCustomerPickedInItsPanel)
{
    const auto customers = lw::test::Open(Connection(), QStringLiteral("SELECT ID, NAME FROM AE_PERSONS WHERE PERSON_TYPE = 'C' ORDER BY NAME"));
    // Maps id to name, so the customer picked can be told from the others when the files are read.
    QHash<int, QString> names;
    for (customers->First(); !customers->Eof(); customers->Next())
        names.insert(customers->FieldByName(QStringLiteral("ID")).AsInteger(), customers->FieldByName(QStringLiteral("NAME")).AsString());
    const int picked = Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE PERSON_TYPE = 'C' AND NAME LIKE 'Dogwood%'")).ToInt();
    ASSERT_TRUE(names.contains(picked));
    // At least two other customers are needed for their absence from the files to mean something.
    ASSERT_GE(names.size(), 3);

    // The wrapper is needed because a fatal failure inside a helper ends only the helper, not this
    // test.
    ASSERT_NO_FATAL_FAILURE(CopyLayout(QStringLiteral("de_ar_aging_summary")));
    TReportManager manager(nullptr, Provider());
    // With the navigator's relay, as the toolbar's export goes.
    TShownReport aging;
    ASSERT_NO_FATAL_FAILURE(
        ShowForOnePerson(manager, QStringLiteral("Customers and Receivables"), QStringLiteral("de_ar_aging_summary"), picked, aging));

    // Exported through its dialog, and printed on the PDF printer of the print dialog.
    const QString exported = FProgramDir->Path() + QStringLiteral("/aging-one-customer.pdf");
    const QString printed = FProgramDir->Path() + QStringLiteral("/aging-one-customer-printed.pdf");
    lw::report::PrintExportService* previous = lw::report::InstallDialogPrintExportService();
    // Each answer is queued right before the message that opens its dialog, so the export dialog
    // and the print dialog get their own scripts.
    lw::test::Dialogs().Queue(ExportTo(exported));
    aging.Relay->Notify(MakeReportMessage(rmExport), nullptr);
    lw::test::Dialogs().Queue(PrintToPdf(printed));
    aging.Relay->Notify(MakeReportMessage(rmPrint), nullptr);
    lw::report::SetPrintExportService(previous);

    for (const QString& file : {exported, printed}) {
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        QProcess text;
        // Requires the pdftotext program on the machine. The dash as output name makes it write
        // the text to standard output, and -layout keeps the text near its place on the page.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        // Waits up to 30 seconds; a program that could not be started fails here as well.
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString shown = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(shown.contains(names[picked])) << shown.toStdString();
        // Names are searched in the whole text of the file, so another customer fails the test
        // wherever it is printed.
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            if (it.key() != picked) {
                EXPECT_FALSE(shown.contains(it.value())) << it.value().toStdString();
            }
    }
    CloseThroughRelay(aging.Report, aging.Relay);
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

// What the navigator does: a relay linked to the shown report both ways drives it.
TEST_F(ReportManagerTest, ARelayPagesZoomsSortsAndClosesTheReport)
{
    TReportManager manager(nullptr, Provider());
    QWidget pane;
    pane.resize(700, 500);
    pane.show();
    TObserverPtr report;
    manager.ShowReport(QStringLiteral("Lists"), QStringLiteral("de_customers_list"), report, nullptr, true, &pane);
    ASSERT_TRUE(report);
    Settle();
    auto relay = Relay(report);
    // Turns null by itself when the form is deleted, which the end of the test relies on.
    QPointer<TReportForm> form = pane.findChild<TReportForm*>();
    ASSERT_TRUE(form);
    // A weak reference, so that watching the factory does not keep it alive.
    std::weak_ptr<TReportFactory> factory = form->GetFactory();

    // Asks for the page with a fresh reply each time; the reply is filled in before Notify
    // returns, so it can be read at once.
    const auto page = [&] {
        auto reply = std::make_shared<TPageInfoReply>();
        TReportMessage message = MakeReportMessage(rmPageInfo);
        message.Payload = reply;
        relay->Notify(message, nullptr);
        return reply->Page;
    };
    relay->Notify(MakeReportMessage(rmFirstPage), nullptr);
    EXPECT_EQ(page(), 1);
    relay->Notify(MakeReportMessage(rmNextPage), nullptr);
    EXPECT_EQ(page(), 1) << "one page: next does not advance, the end is known";
    relay->Notify(MakeReportMessage(rmLastPage), nullptr);
    EXPECT_EQ(page(), 1);
    TReportMessage zoom = MakeReportMessage(rmZoom);
    zoom.Payload = 150;
    relay->Notify(zoom, nullptr);

    // Print and export go through the installed dialogs.
    lw::report::PrintExportService* previous = lw::report::InstallDialogPrintExportService();
    const QString printed = FProgramDir->Path() + QStringLiteral("/relay-printed.pdf");
    const QString exported = FProgramDir->Path() + QStringLiteral("/relay-exported.pdf");
    lw::test::Dialogs().Queue(PrintToPdf(printed));
    relay->Notify(MakeReportMessage(rmPrint), nullptr);
    lw::test::Dialogs().Queue(ExportTo(exported));
    relay->Notify(MakeReportMessage(rmExport), nullptr);
    lw::report::SetPrintExportService(previous);
    EXPECT_TRUE(QFile::exists(printed));
    EXPECT_TRUE(QFile::exists(exported));

    // A sort from the offered fields reads the rows again without the source.
    auto fields = std::make_shared<TSortFieldsReply>();
    TReportMessage ask = MakeReportMessage(rmGetSortFields);
    ask.Payload = fields;
    relay->Notify(ask, nullptr);
    // Stops on an empty list, since its first field is used below.
    ASSERT_FALSE(fields->Fields.empty());
    const int calls = SourceCalls();
    // Changes the factory's own field object, which is then sent back as the sort to run. A newly
    // made field with the same name would not be recognised.
    fields->Fields.front()->Descending = true;
    TReportMessage sort = MakeReportMessage(rmRunReport);
    sort.Payload = fields->Fields.front();
    relay->Notify(sort, nullptr);
    Settle();
    EXPECT_EQ(SourceCalls(), calls);

    // The reply and the message payloads still refer to the report's fields. They are let go
    // before closing, so that nothing held by the test itself can affect the checks on what the
    // close releases.
    fields.reset();
    sort = TReportMessage();
    ask = TReportMessage();
    CloseThroughRelay(report, relay);
    // Closing through the relay must delete the form and release the last share of its factory.
    EXPECT_FALSE(form);
    EXPECT_TRUE(factory.expired());
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}
