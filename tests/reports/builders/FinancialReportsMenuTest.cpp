// The financial statements and accountant's reports as the user reaches them: every
// item under the main window's Reports menu for "Company and Financial" and "Accountant
// and Taxes" opens its report with the company and a total on page 1; the trial balance
// is run for another date from its panel, exported and printed.
#include "ReportMenuFixture.h"

#include "platform/core/DateTime.h"
#include "platform/ui/actions/Action.h"
#include "reports/builders/ReportFactory.h"
#include "reports/windows/ReportForm.h"
#include "reports/windows/ReportFrame.h"
#include "reports/builders/ReportSource.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QFile>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

namespace {

class FinancialReportsMenuTest : public ReportMenuTest {
protected:
    FinancialReportsMenuTest() : ReportMenuTest(QStringLiteral("financialmenu")) {}
};

// A money figure as the layouts print it: "1,234.50".
QString Money(const Currency& value)
{
    return QLocale(QLocale::English).toString(value.ToDouble(), 'f', 2);
}

}  // namespace

TEST_F(FinancialReportsMenuTest, EveryItemOpensItsReportWithTheCompanyAndANonZeroFigureOnPageOne)
{
    const QRegularExpression money(QStringLiteral("^-?[0-9,]*[1-9][0-9,]*\\.[0-9]{2}$|^-?0\\.(0[1-9]|[1-9][0-9])$"));
    int opened = 0;
    const auto check = [&](const QString&, lw::ui::Action& action, TReportForm& form) {
        QMdiSubWindow* window = FMain->MdiArea()->subWindowList().last();
        EXPECT_EQ(form.windowTitle(), action.Caption());
        if (action.Caption() == QLatin1String("Account Report")) {
            // Its panel offers the chart's first account, a parent without lines: the user picks one.
            auto* panel = window->findChild<TReportFrame*>();
            ASSERT_TRUE(panel);
            panel->SetObjectID(lw::test::Scalar(*FOwner, QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'")));
            panel->btnRefresh->click();
            Settle();
        }
        const auto rows = static_cast<TRDCReportSource*>(form.GetFactory()->GetSource(0))->Recordset;
        ASSERT_TRUE(rows);
        EXPECT_GT(rows->RecordCount(), 0);
        const QStringList page = FirstPage(form);
        EXPECT_TRUE(page.contains(QStringLiteral("Harbor Lane Consulting"))) << page.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(page.filter(money).isEmpty()) << page.join(QLatin1Char('|')).toStdString();
        CloseLastWindow();
        ++opened;
    };
    ASSERT_NO_FATAL_FAILURE(ForEachMenuReport({QStringLiteral("Company and Financial"), QStringLiteral("Accountant and Taxes")}, check));
    EXPECT_EQ(opened, 13);
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

// The trial balance run for an earlier date from its panel: the export and the print
// show the new date's totals.
TEST_F(FinancialReportsMenuTest, TheTrialBalanceRefreshedForAnotherDateExportsAndPrintsItsNewTotals)
{
    lw::ui::Action* open = nullptr;
    for (lw::ui::Action* action : PackageActions(QStringLiteral("Accountant and Taxes")))
        if (action->Caption() == QLatin1String("Trial Balance"))
            open = action;
    ASSERT_TRUE(open);
    auto* form = OpenFromMenu(*open);
    QMdiSubWindow* window = FMain->MdiArea()->subWindowList().last();
    auto* panel = window->findChild<TReportFrame*>();
    ASSERT_TRUE(form && panel);
    const auto totals = [&] {
        const auto rows = static_cast<TRDCReportSource*>(form->GetFactory()->GetSource(0))->Recordset;
        Currency debit, credit;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            debit += rows->FieldByName(QStringLiteral("DEBIT")).Value().ToCurrency();
            credit += rows->FieldByName(QStringLiteral("CREDIT")).Value().ToCurrency();
        }
        EXPECT_EQ(debit, credit);
        return debit;
    };
    const Currency today = totals();
    // The range panel refuses a from-date after the to-date; the trial balance reads only the latter.
    panel->SetDateFrom(std::floor(lw::Today()) - 400);
    panel->SetDateTo(std::floor(lw::Today()) - 40);
    panel->btnRefresh->click();
    Settle();
    const Currency earlier = totals();
    EXPECT_NE(earlier, Currency());
    EXPECT_NE(earlier, today);

    QTemporaryDir folder;
    const QString exported = folder.filePath(QStringLiteral("trial-exported.pdf"));
    const QString printed = folder.filePath(QStringLiteral("trial-printed.pdf"));
    ExportAndPrint(*form, exported, printed);
    for (const QString& file : {exported, printed}) {
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        const QString text = PdfText(file);
        EXPECT_TRUE(text.contains(Money(earlier))) << Money(earlier).toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(lw::FormatMDY(std::floor(lw::Today()) - 40))) << text.toStdString();
    }
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}
