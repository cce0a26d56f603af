// The parameter panel: the date check, the sort choices against the demo's customer
// list and the state after a build.
#include "ReportWindowsFixture.h"

#include "controls/combos/EZComboBoxEx.h"
#include "platform/ui/widgets/DateEdit.h"
#include "reports/windows/ReportFrame.h"
#include "reports/windows/ReportFrameContainer.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

using lw::test::Boxes;

namespace {

// Sends a Return key press straight to the widget. sendEvent delivers before it returns and does
// not take ownership, so the event can live on the stack and the caller can compare message counts
// on the next line.
void PressEnter(QWidget* widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

}  // namespace

TEST_F(ReportWindowsTest, ThePanelRefusesAToDateBeforeTheFromDateUnlessItShowsOneDate)
{
    const lw::TDateTime day = lw::Today();
    struct Case {
        const char* name;
        bool asOf;
        lw::TDateTime to;
        bool refreshes;
    };
    // From is set to day + 0.5 in each case, so "equal dates" compares noon with midnight of the
    // same day: To is the smaller number by 0.5 and the refresh must still go through. The check
    // has to work on whole days.
    const Case cases[] = {
        {"to before from", false, day - 1, false},
        {"equal dates", false, day, true},
        {"as of a day", true, day - 1, true},
    };
    for (const Case& c : cases) {
        TReportFrame frame(nullptr);
        TMessageRecorder factory;
        frame.Attach(factory.Self());
        // Hiding the From panel is what puts the frame in its one-date state. In the third case
        // From is still half a day past day and To is day - 1, yet nothing is refused.
        frame.pnlDateFrom->setVisible(!c.asOf);
        frame.pnlDateTo->show();
        frame.SetDateFrom(day + 0.5);
        frame.SetDateTo(c.to);
        // The recorded boxes outlive one pass of the loop: the first case adds one, so later cases
        // compare with the count taken here and not with zero.
        const size_t boxes = Boxes().Shown().size();
        frame.Refresh();
        EXPECT_EQ(factory.Count(rmPreviewReport), c.refreshes ? 1 : 0) << c.name;
        EXPECT_EQ(frame.Shown(), c.refreshes) << c.name;
        // The recorder only counts the preview message and no finish message follows, so an
        // accepted refresh leaves the frame disabled.
        EXPECT_EQ(frame.isEnabled(), !c.refreshes) << c.name;
        if (c.refreshes) {
            EXPECT_EQ(Boxes().Shown().size(), boxes) << c.name;
        } else {
            // Stops the test if no box was added, since Last() would then describe an older box or
            // none.
            ASSERT_EQ(Boxes().Shown().size(), boxes + 1) << c.name;
            EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Unavailable Date"));
            EXPECT_EQ(Boxes().Last().Icon, mtWarning);
            EXPECT_EQ(Boxes().Last().Buttons, MsgDlgButtons(mbOK));
            EXPECT_EQ(Boxes().Last().Text, QStringLiteral("It is not possible to select the \"To\" date less then \"From"));
        }
    }
}

TEST_F(ReportWindowsTest, EnterInADateEditOrALookupRefreshes)
{
    TReportFrame frame(nullptr);
    TMessageRecorder factory;
    frame.Attach(factory.Self());
    for (QWidget* widget : std::initializer_list<QWidget*>{frame.edtDateFrom, frame.edtDateTo, frame.cbPerson, frame.cbItem}) {
        const int before = factory.Count(rmPreviewReport);
        PressEnter(widget);
        EXPECT_EQ(factory.Count(rmPreviewReport), before + 1) << widget->objectName().toStdString();
        // A refresh leaves the frame waiting. Ending the wait here lets the next widget's Enter
        // start from an idle panel.
        frame.EndWait();
    }
}

TEST_F(ReportWindowsTest, SortChoicesRefreshFirstThenReSortAndARefreshRunsTheSourceAgain)
{
    TReportFrameContainer container(nullptr);
    auto* panel = new TReportFrame(&container);
    auto factory = CustomerList(&container);
    Wire(container, panel, factory);
    // Entry 0 is "Default" and entry 1 the first real field; the steps below select both.
    ASSERT_GE(panel->cbxSortList->count(), 2);
    EXPECT_EQ(panel->cbxSortList->itemText(0), QStringLiteral("Default"));
    EXPECT_FALSE(panel->btnSortOrder->isEnabled());

    // Before the first refresh a sort choice runs the whole preview.
    panel->cbxSortList->setCurrentIndex(1);
    EXPECT_TRUE(panel->Shown());
    EXPECT_EQ(SourceCalls(), 1);
    EXPECT_TRUE(panel->btnSortOrder->isEnabled());
    // The panel is enabled again as soon as the choice returns, so with this factory the whole
    // build has run inside setCurrentIndex.
    EXPECT_TRUE(panel->isEnabled());

    // "Default" runs nothing and disables the order button.
    panel->cbxSortList->setCurrentIndex(0);
    EXPECT_FALSE(panel->btnSortOrder->isEnabled());
    EXPECT_EQ(SourceCalls(), 1);

    // After that, a field re-sorts the rows already read; the direction flips the field.
    panel->cbxSortList->setCurrentIndex(1);
    EXPECT_EQ(SourceCalls(), 1);
    panel->btnSortOrder->click();
    EXPECT_TRUE(panel->Descending());
    // Looks at the factory's own sort field, because the panel's flag alone would not show that
    // the direction reached the report.
    EXPECT_TRUE(factory->SortFields().at(0)->Descending);
    EXPECT_EQ(SourceCalls(), 1);

    // A refresh reads the source again and keeps the chosen field.
    panel->btnRefresh->click();
    EXPECT_EQ(SourceCalls(), 2);
    EXPECT_EQ(panel->cbxSortList->currentIndex(), 1);
    EXPECT_FALSE(factory->Busy());
}

TEST_F(ReportWindowsTest, AfterABuildOrAnErrorRefreshAndBothLookupsAreEnabledAndTheCursorIsDefault)
{
    // A build ends with either message, and both must bring the panel back to the same state.
    for (const int32_t code : {rmDownloadFinished, rmError}) {
        TReportFrame frame(nullptr);
        // Starting with the item lookup disabled makes the later check meaningful: it can only be
        // enabled again by the message.
        frame.cbxUseItem->setChecked(true);   // the item lookup off
        ASSERT_FALSE(frame.cbItem->isEnabled());
        frame.BeginWait();
        EXPECT_EQ(CursorId(), lw::ScreenServices::crAppStart);
        EXPECT_FALSE(frame.btnRefresh->isEnabled());
        TReportMessage message = MakeReportMessage(code);
        frame.Update(message);
        EXPECT_TRUE(frame.btnRefresh->isEnabled()) << code;
        EXPECT_TRUE(frame.isEnabled()) << code;
        EXPECT_TRUE(frame.cbPerson->isEnabled()) << code;
        EXPECT_TRUE(frame.cbItem->isEnabled()) << code;
        EXPECT_EQ(CursorId(), lw::ScreenServices::crDefault) << code;
    }
}

// Checked means the person lookup is on and the item lookup off; unchecked swaps them.
TEST_F(ReportWindowsTest, UseItemSwitchesBetweenTheLookupsAndAPersonChoiceGatesTheItem)
{
    TReportFrame frame(nullptr);
    frame.cbxUseItem->setChecked(true);
    EXPECT_TRUE(frame.cbPerson->isEnabled());
    EXPECT_FALSE(frame.cbItem->isEnabled());
    // Leaves the item lookup enabled, so the last step can show that the change handler turns it
    // off.
    frame.cbxUseItem->setChecked(false);
    EXPECT_FALSE(frame.cbPerson->isEnabled());
    EXPECT_TRUE(frame.cbItem->isEnabled());
    frame.cbPersonChange();   // no person chosen: no item
    EXPECT_FALSE(frame.cbItem->isEnabled());
}
