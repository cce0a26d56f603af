// The payable and payee reports through the catalogue's fillers, the real runtime and
// their layouts, on the demo database: the aging summary in both packages, the vendor
// statement's pages, the balance reports' dates, and a payee picked in the panel; and
// what a few other reports' PDFs read: their headings, totals and payer.
#include "ReportWindowsFixture.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IReportControl.h"
#include "controls/manager/Pseudobserver.h"
#include "controls/manager/ReportParameters.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/DateTime.h"
#include "platform/report/PdfExport.h"
#include "platform/report/viewer/DialogPrintExportService.h"
#include "reports/builders/ReportBuilderRegistry.h"
#include "reports/windows/ReportFrame.h"
#include "reports/builders/ReportManager.h"
#include "reports/builders/ReportSource.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// The demo company and no group, as the catalogue fillers read them.
class TCompanyManage : public TTestManage {
public:
    using TTestManage::TTestManage;
    Variant CurrentCompanyID() const override { return 1; }
    QString BranchID() const override { return QStringLiteral("1"); }
};

// The text of a PDF's page (all pages when page is 0), as letters.
QString PdfText(const QString& file, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), args << QStringLiteral("-layout") << file << QStringLiteral("-"));
    text.waitForFinished(30000);
    // Ligatures ("ﬃ") back to their letters.
    return QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

}  // namespace

class PayableReportsTest : public ReportWindowsUnderOwnManageTest<TCompanyManage> {
protected:
    void SetUp() override
    {
        ReportWindowsUnderOwnManageTest::SetUp();
        FToday = std::floor(lw::Today());
    }

    // A catalogue entry's report built with its own filler over a fixed panel.
    std::shared_ptr<TEzRDCReportFactory> Render(TReportManager& manager, const QString& package, const QString& report,
                                                const std::shared_ptr<TFixedPanel>& panel)
    {
        const TReportPersistentInfo* entry = manager.FindReport(package, report);
        EXPECT_TRUE(entry);
        auto factory = DemoReport(package, report);
        EXPECT_TRUE(factory->OpenReport());
        Preview(*factory, [entry, panel](IReportFactory& f, IReportControl*) { entry->ParameterFiller(f, panel.get()); });
        return factory;
    }
    std::shared_ptr<TFixedPanel> Panel(double to, double from = 0)
    {
        auto panel = std::make_shared<TFixedPanel>();
        panel->Values.SetDateFrom(from > 0 ? from : FToday);
        panel->Values.SetDateTo(to);
        return panel;
    }
    static lw::db::RecordSetPtr Rows(TEzRDCReportFactory& factory)
    {
        return static_cast<TRDCReportSource*>(factory.GetSource(0))->Recordset;
    }
    static QSet<int> People(TEzRDCReportFactory& factory)
    {
        QSet<int> ids;
        const auto rows = Rows(factory);
        if (!rows)
            return ids;
        for (rows->First(); !rows->Eof(); rows->Next())
            ids.insert(rows->FieldByName(QStringLiteral("PERSON_ID")).AsInteger());
        return ids;
    }
    // The persons of a kind with an open charge or an unapplied payment on payable accounts.
    QSet<int> OpenPersons(const char* kind)
    {
        const auto rows = lw::test::Open(
            Connection(),
            QStringLiteral("WITH NET AS (SELECT COALESCE(l.SUBACCOUNT_ID, h.SUBACCOUNT_ID) AS P, h.ID AS E,"
                           "  SUM(COALESCE(l.CREDIT, 0) - COALESCE(l.DEBIT, 0)) AS N FROM AE_GJ_LINES l"
                           "  JOIN AE_GJ_HEADERS h ON h.ID = l.OPERATION_ID JOIN CHART_OF_ACCOUNTS a ON a.ACCOUNT_ID = l.ACCOUNT_ID"
                           "  WHERE h.STATUS = 1 AND a.TYPE = 'P' GROUP BY 1, 2),"
                           " S AS (SELECT SOURCE_ENTRY_ID AS E, SUM(AMOUNT) AS A FROM AE_ADJUSTMENTS"
                           "  WHERE STATUS = 1 AND ADJUSTMENT_TYPE IN (1, 4) GROUP BY 1),"
                           " D AS (SELECT DEST_ENTRY_ID AS E, SUM(AMOUNT) AS A FROM AE_ADJUSTMENTS"
                           "  WHERE STATUS = 1 AND ADJUSTMENT_TYPE IN (1, 4) GROUP BY 1)"
                           " SELECT DISTINCT n.P FROM NET n JOIN AE_PERSONS p ON p.ID = n.P LEFT JOIN S ON S.E = n.E"
                           " LEFT JOIN D ON D.E = n.E WHERE p.PERSON_TYPE = '%1'"
                           " AND ((n.N > 0 AND n.N > COALESCE(S.A, 0)) OR (n.N < 0 AND -n.N > COALESCE(D.A, 0)))")
                .arg(QLatin1String(kind)));
        QSet<int> ids;
        for (rows->First(); !rows->Eof(); rows->Next())
            ids.insert(rows->Fields(0).Value().ToInt());
        return ids;
    }
    QString Name(const char* code)
    {
        return Scalar(QStringLiteral("SELECT NAME FROM AE_PERSONS WHERE CODE = :C"), {QString::fromLatin1(code)}).ToString();
    }

    double FToday = 0;
};

TEST_F(PayableReportsTest, TheOneAgingDefinitionListsThePersonsWithSomethingOpenOfEachPackagesKind)
{
    TReportManager manager(nullptr, Provider());
    const auto payees = Render(manager, QStringLiteral("Payees"), QStringLiteral("de_ap_aging_summary"), Panel(FToday));
    const auto vendors = Render(manager, QStringLiteral("Vendors and Payables"), QStringLiteral("de_ap_aging_summary"), Panel(FToday));
    EXPECT_EQ(payees->Caption(), QStringLiteral("A/P Aging Summary"));
    EXPECT_EQ(People(*payees), OpenPersons("O"));
    EXPECT_EQ(People(*vendors), OpenPersons("V"));
    EXPECT_EQ(OpenPersons("O").size(), 1);
    EXPECT_GE(OpenPersons("V").size(), 3);
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

// The vendor's statement goes to the vendor: each vendor on pages of their own.
TEST_F(PayableReportsTest, TheVendorStatementGivesEachVendorAPage)
{
    TReportManager manager(nullptr, Provider());
    const auto statement =
        Render(manager, QStringLiteral("Vendors and Payables"), QStringLiteral("de_statement_of_account_for_vendor"), Panel(FToday));
    const auto rows = Rows(*statement);
    ASSERT_TRUE(rows);
    const QStringList names = PersonNames(*rows);
    ASSERT_GE(names.size(), 3);
    const QString pdf = FProgramDir->Path() + QStringLiteral("/vendor-statement.pdf");
    lw::report::WritePdf(*statement->GetReport()->Pages(), pdf);
    ASSERT_EQ(int(statement->GetReport()->Pages()->Pages.size()), names.size());
    for (int page = 1; page <= names.size(); ++page) {
        const QString text = PdfText(pdf, page);
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(text.contains(names[i]), i == page - 1) << page << " " << names[i].toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Vendor Statement"))) << page;
    }
}

// The balance reports' as-of panel keeps a from-date of today out of sight: the
// reports run to their date from the first line.
TEST_F(PayableReportsTest, TheBalanceReportsRunToTheirDateWhateverTheHiddenFromDate)
{
    TReportManager manager(nullptr, Provider());
    for (const auto& [package, report] : {std::pair{"Vendors and Payables", "de_vendor_balance_detail"},
                                          std::pair{"Payees", "de_payee_balance_detail"}}) {
        SCOPED_TRACE(report);
        const auto factory = Render(manager, QString::fromLatin1(package), QString::fromLatin1(report), Panel(FToday, FToday));
        EXPECT_FALSE(factory->FindParamByName(QStringLiteral("dt_from")));
        const auto rows = Rows(*factory);
        ASSERT_TRUE(rows);
        int older = 0;
        for (rows->First(); !rows->Eof(); rows->Next())
            older += rows->FieldByName(QStringLiteral("DATE")).Value().ToDate() < FToday ? 1 : 0;
        EXPECT_GT(older, 0);
    }
}

// As a user runs it: the payees' aging, one payee picked in the panel, refreshed and
// exported; the file holds that payee and no other person.
TEST_F(PayableReportsTest, ThePayeesAgingExportsOnlyThePayeePickedInItsPanel)
{
    // Jordan Ellis's payment taken back: both payees have something open.
    const int ellis = Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = 'O-ELLIS'")).ToInt();
    const Variant adjustment = Scalar(QStringLiteral("SELECT a.ID FROM AE_ADJUSTMENTS a JOIN AE_GJ_HEADERS h ON h.ID = a.SOURCE_ENTRY_ID"
                                                     " WHERE h.SOURCE_NUMBER = 'JE-0412' AND a.STATUS = 1"));
    ASSERT_FALSE(adjustment.IsEmptyOrNull());
    Db().Call(QStringLiteral("ae_adjustment_unapply"), {{"@adjustment_id", adjustment}});
    ASSERT_EQ(OpenPersons("O").size(), 2);

    ASSERT_NO_FATAL_FAILURE(CopyLayout(QStringLiteral("de_ap_aging_summary")));
    TReportManager manager(nullptr, Provider());
    TShownReport aging;
    ASSERT_NO_FATAL_FAILURE(ShowForOnePerson(manager, QStringLiteral("Payees"), QStringLiteral("de_ap_aging_summary"), ellis, aging));

    const QString exported = FProgramDir->Path() + QStringLiteral("/aging-one-payee.pdf");
    lw::report::PrintExportService* previous = lw::report::InstallDialogPrintExportService();
    lw::test::Dialogs().Queue(ExportTo(exported));
    aging.Relay->Notify(MakeReportMessage(rmExport), nullptr);
    lw::report::SetPrintExportService(previous);

    ASSERT_TRUE(QFile::exists(exported));
    const QString shown = PdfText(exported);
    EXPECT_TRUE(shown.contains(Name("O-ELLIS"))) << shown.toStdString();
    for (const char* other : {"O-POST", "V-OFFICE", "V-PACPWR", "V-LANDLD"})
        EXPECT_FALSE(shown.contains(Name(other))) << other;
    CloseThroughRelay(aging.Report, aging.Relay);
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

// The aging summaries (the payees' copy too) and the master ledger start with the company
// name, as every other report does.
TEST_F(PayableReportsTest, TheAgingSummariesAndTheLedgerStartWithTheCompanyName)
{
    TReportManager manager(nullptr, Provider());
    const QString company = Scalar(QStringLiteral("SELECT NAME FROM COMPANY WHERE ID = 1")).ToString();
    for (const auto& [package, report] : {std::pair{"Customers and Receivables", "de_ar_aging_summary"},
                                          std::pair{"Vendors and Payables", "de_ap_aging_summary"},
                                          std::pair{"Payees", "de_ap_aging_summary"},
                                          std::pair{"Others", "de_master_transaction_ledger"}}) {
        SCOPED_TRACE(std::string(package) + " " + report);
        const auto factory = Render(manager, QString::fromLatin1(package), QString::fromLatin1(report), Panel(FToday, FToday - 3650));
        const QString pdf = FProgramDir->Path() + QStringLiteral("/heading.pdf");
        lw::report::WritePdf(*factory->GetReport()->Pages(), pdf);
        EXPECT_EQ(PdfText(pdf, 1).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed(), company);
    }
}

// Balance Sheet Standard: the equity class is totalled once (its one type is named as
// the class), and with posted entries only its closing total keeps its section's last line.
TEST_F(PayableReportsTest, TheBalanceSheetTotalsEquityOnceAndKeepsItsTotalWithItsSection)
{
    TReportManager manager(nullptr, Provider());
    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted ? "posted" : "all");
        auto panel = Panel(FToday);
        panel->Values.SetShowPosted(posted);
        const auto factory = Render(manager, QStringLiteral("Company and Financial"), QStringLiteral("de_balance_sheet_standard"), panel);
        const QString pdf = FProgramDir->Path() + QStringLiteral("/balance-sheet.pdf");
        lw::report::WritePdf(*factory->GetReport()->Pages(), pdf);
        EXPECT_EQ(PdfText(pdf).count(QStringLiteral("Total Equity")), 1);
        // The page of the closing total holds a line of the statement above it.
        const QStringList last = PdfText(pdf, int(factory->GetReport()->Pages()->Pages.size())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const int total = int(std::find_if(last.begin(), last.end(), [](const QString& l) { return l.contains(QStringLiteral("Total Liabilities and Equity")); }) - last.begin());
        ASSERT_LT(total, last.size());
        EXPECT_TRUE(std::any_of(last.begin(), last.begin() + total, [](const QString& l) { return l.contains(QStringLiteral("Earnings")) || l.contains(QStringLiteral("Total ")); }))
            << last.join(QLatin1Char('\n')).toStdString();
    }
}

// The received payment of an employee names the payer as an employee.
TEST_F(PayableReportsTest, AReceivedPaymentNamesItsPayersKind)
{
    const Variant employee = Scalar(QStringLiteral("SELECT MIN(ID) FROM AE_PERSONS WHERE PERSON_TYPE = 'E'"));
    const Variant payment = Scalar(QStringLiteral("SELECT MIN(ID) FROM V_RECEIPT_PAYMENTS"));
    ASSERT_FALSE(payment.IsEmptyOrNull());
    Exec(QStringLiteral("UPDATE AE_GJ_HEADERS SET SUBACCOUNT_ID = :E, SUBACCOUNT_TYPE = 'E' WHERE ID = :P"), {employee, payment});
    TReportManager manager(nullptr, Provider());
    auto panel = Panel(FToday);
    panel->Values.SetObjectID(payment);
    const auto factory = Render(manager, QStringLiteral("Banking"), QStringLiteral("de_receipt_payment"), panel);
    const QString pdf = FProgramDir->Path() + QStringLiteral("/received-payment.pdf");
    lw::report::WritePdf(*factory->GetReport()->Pages(), pdf);
    const QString text = PdfText(pdf, 1);
    const QString name = Scalar(QStringLiteral("SELECT NAME FROM AE_PERSONS WHERE ID = :E"), {employee}).ToString();
    EXPECT_TRUE(text.contains(QStringLiteral("Employee")) && text.contains(name)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Customer"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("()"))) << text.toStdString();
}
