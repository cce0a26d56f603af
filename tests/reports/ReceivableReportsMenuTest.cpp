// The receivable and sales reports as the user reaches them: every item under the main
// window's Reports menu for those packages opens its report with demo data on page 1.
#include "ReportMenuFixture.h"

#include "support/ui/WidgetTestDoubles.h"

namespace {

class ReceivableReportsMenuTest : public ReportMenuTest {
protected:
    ReceivableReportsMenuTest() : ReportMenuTest(QStringLiteral("receivablemenu")) {}
};

}  // namespace

TEST_F(ReceivableReportsMenuTest, EveryReceivableAndSalesItemOpensItsReportWithDemoDataOnPageOne)
{
    // The customer list too.
    EXPECT_EQ(OpenEveryItemWithItsFirstRowOnPageOne({QStringLiteral("Customers and Receivables"), QStringLiteral("Sales")}), 18);
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}
