// The receivable and sales reports as the user reaches them: every item under the main
// window's Reports menu for those packages opens its report with demo data on page 1.
#include "ReportMenuFixture.h"

#include "platform/ui/Action.h"
#include "reports/ReportFactory.h"
#include "reports/ReportForm.h"
#include "reports/ReportSource.h"
#include "support/ui/WidgetTestDoubles.h"

namespace {

class ReceivableReportsMenuTest : public ReportMenuTest {
protected:
    ReceivableReportsMenuTest() : ReportMenuTest(QStringLiteral("receivablemenu")) {}
};

}  // namespace

TEST_F(ReceivableReportsMenuTest, EveryReceivableAndSalesItemOpensItsReportWithDemoDataOnPageOne)
{
    int opened = 0;
    for (const QString package : {QStringLiteral("Customers and Receivables"), QStringLiteral("Sales")}) {
        SCOPED_TRACE(package.toStdString());
        const std::vector<lw::ui::Action*> actions = PackageActions(package);
        ASSERT_FALSE(actions.empty());
        for (lw::ui::Action* action : actions) {
            SCOPED_TRACE(action->Caption().toStdString());
            TReportForm* form = OpenFromMenu(*action);
            ASSERT_TRUE(form);
            EXPECT_EQ(form->windowTitle(), action->Caption());
            const auto factory = form->GetFactory();
            ASSERT_TRUE(factory);
            const auto rows = static_cast<TRDCReportSource*>(factory->GetSource(0))->Recordset;
            ASSERT_TRUE(rows);
            EXPECT_GT(rows->RecordCount(), 0);
            // Some text of the first row is on the first page.
            QStringList values;
            rows->First();
            for (int c = 0; c < rows->FieldCount(); ++c)
                if (rows->Fields(c).Type() == lw::db::FieldType::String && !rows->Fields(c).AsString().isEmpty())
                    values << rows->Fields(c).AsString();
            const QStringList page = FirstPage(*form);
            bool shown = false;
            for (const QString& value : values)
                shown = shown || page.contains(value);
            EXPECT_TRUE(shown) << values.join(QLatin1Char('|')).toStdString();
            CloseLastWindow();
            ++opened;
        }
    }
    EXPECT_EQ(opened, 18);   // the customer list too
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}
