// The banking and document reports as the user reaches them: every item of the main
// window's Reports menu for those packages opens its report with demo data on page 1,
// and the deposit detail opens on one deposit as the check register asks for it.
#include "ReportMenuFixture.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IReportManager.h"
#include "controls/manager/ReportParameters.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "reports/builders/ReportFactory.h"
#include "reports/windows/ReportForm.h"
#include "reports/windows/ReportFrame.h"
#include "reports/builders/ReportSource.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class BankingDocumentReportsMenuTest : public ReportMenuTest {
protected:
    BankingDocumentReportsMenuTest() : ReportMenuTest(QStringLiteral("bankingmenu")) {}
};

}  // namespace

TEST_F(BankingDocumentReportsMenuTest, EveryBankingAndDocumentItemOpensItsReportWithDemoDataOnPageOne)
{
    EXPECT_EQ(OpenEveryItemWithItsFirstRowOnPageOne({QStringLiteral("Banking"), QStringLiteral("Documents")}), 14);
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

// As the check register's print does: the deposit's dates and its entry as the object.
TEST_F(BankingDocumentReportsMenuTest, TheDepositDetailOpensOnTheDepositTheRegisterNames)
{
    const Variant deposit = lw::test::Scalar(*FOwner, QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE SOURCE_NUMBER = 'D-0003'"));
    const double date = lw::test::Scalar(*FOwner, QStringLiteral("SELECT ENTRY_DATE FROM AE_GJ_HEADERS WHERE ID = :D"), {deposit}).ToDate();
    auto parameters = std::make_shared<TReportParameters>();
    parameters->SetDateFrom(date);
    parameters->SetDateTo(date);
    parameters->SetObjectID(deposit.ToString());
    FManage->ReportManager()->ShowReport(QStringLiteral("Banking"), QStringLiteral("de_deposit_detail"), parameters, true, nullptr);
    Settle();
    ASSERT_FALSE(FMain->MdiArea()->subWindowList().isEmpty());
    auto* form = FMain->MdiArea()->subWindowList().last()->findChild<TReportForm*>();
    ASSERT_TRUE(form);
    auto* panel = form->findChild<TReportFrame*>();
    ASSERT_TRUE(panel);
    const TEZItemEx& chosen = panel->cbItem->GetItemRecord(panel->cbItem->currentIndex());
    ASSERT_TRUE(chosen.Item);
    EXPECT_EQ(chosen.Item->GetObjectID().ToInt(), deposit.ToInt());
    const auto rows = static_cast<TRDCReportSource*>(form->GetFactory()->GetSource(0))->Recordset;
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->RecordCount(), 2);
    for (rows->First(); !rows->Eof(); rows->Next())
        EXPECT_EQ(rows->FieldByName(QStringLiteral("DEPOSIT_ID")).Value().ToInt(), deposit.ToInt());
    EXPECT_TRUE(FirstPage(*form).contains(QStringLiteral("D-0003")));
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}
