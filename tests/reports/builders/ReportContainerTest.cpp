// The viewer containers: where their builder places them, the close protocol, page
// moves and the synchronous finish of the frame container under the director.
#include "ReportWindowsFixture.h"

#include "controls/combos/EZComboBoxEx.h"
#include "platform/report/viewer/Viewer.h"
#include "reports/builders/ReportContainerBuilder.h"
#include "reports/builders/ReportControlBuilder.h"
#include "reports/windows/ReportForm.h"
#include "reports/windows/ReportFrame.h"
#include "reports/windows/ReportFrameContainer.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace {

// A report form with the customers panel, built as the report manager builds it.
struct ShownReport {
    // A QPointer turns null when its widget is destroyed, which is how the close test sees the
    // deletion.
    QPointer<TReportForm> Form;
    QPointer<TReportFrame> Panel;
    // Weak, so that watching the factory does not prolong its life.
    std::weak_ptr<TEzRDCReportFactory> Factory;
};

}  // namespace

class ReportContainers : public ReportWindowsTest {
protected:
    // Takes the steps in order: wire the three parts, build the panel's controls, refresh to start
    // the report, then place the container. The local factory pointer ends with the call, so from
    // then on the wired objects alone keep the factory alive.
    ShownReport Show(QWidget* owner)
    {
        auto* form = new TReportForm(owner);
        auto* panel = new TReportFrame(form);
        auto factory = CustomerList(form);
        Wire(*form, panel, factory);
        TReportDateToCustomersControlBuilder controls(panel, nullptr);
        EXPECT_EQ(FDirector.BuildControls(controls), panel);
        panel->Refresh();
        TReportFormContainerBuilder container(form);
        // The cast picks the form's viewer interface, so that both sides of the comparison have
        // the same pointer type.
        EXPECT_EQ(FDirector.BuildContainer(container), static_cast<IReportViewer*>(form));
        return {form, panel, factory};
    }
};

TEST_F(ReportContainers, TheMainWindowGetsAMaximisedChildAndAnyOtherWidgetAnEmbeddedForm)
{
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(900, 700);
    main.show();
    // Names the main window and its area before the report is shown, so that the builder can tell
    // this owner from an ordinary widget.
    FManage->Main = {&main, area};

    const ShownReport mdi = Show(&main);
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* frame = area->subWindowList().first();
    EXPECT_EQ(frame->widget(), mdi.Form.data());
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_TRUE(mdi.Form->CRViewer->DisplayToolbar());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Customer List"));
    // The form is laid out and its load ended only after pending work has run, so the checks on
    // geometry and enabled state come after this.
    Settle();
    EXPECT_LT(mdi.Panel->geometry().bottom(), mdi.Form->CRViewer->geometry().top());
    EXPECT_TRUE(mdi.Form->isEnabled());
    EXPECT_TRUE(mdi.Panel->btnRefresh->isEnabled());
    EXPECT_EQ(CursorId(), lw::ScreenServices::crDefault);
    EXPECT_FALSE(FDirector.Busy());

    QWidget pane;
    pane.resize(700, 500);
    pane.show();
    const ShownReport embedded = Show(&pane);
    Settle();
    EXPECT_EQ(embedded.Form->parentWidget(), &pane);
    EXPECT_EQ(embedded.Form->geometry(), pane.rect());
    EXPECT_FALSE(embedded.Form->CRViewer->DisplayToolbar());
    // Still the one child from before: the embedded form did not go into the area.
    EXPECT_EQ(area->subWindowList().size(), 1);

    // Without an owner the form stays where it is, hidden until shown.
    auto* loose = new TReportForm(nullptr);
    TReportFormContainerBuilder builder(loose);
    builder.PlaceContainer();
    EXPECT_TRUE(loose->isHidden());
    EXPECT_EQ(loose->parentWidget(), nullptr);
    // It has no parent to delete it.
    delete loose;
}

TEST_F(ReportContainers, AFormClosesThroughItsFactoryOnceAndNotWhileItLoads)
{
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.show();
    FManage->Main = {&main, area};
    const ShownReport report = Show(&main);
    QMdiSubWindow* frame = area->subWindowList().first();
    TMessageRecorder watcher;
    report.Form->Attach(watcher.Self());

    // Still loading: the form only gets out of the way.
    ASSERT_TRUE(report.Form->Busy());
    frame->close();
    // Runs deletions that were only scheduled, so a form wrongly given up by the close would be
    // gone at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(report.Form);
    EXPECT_TRUE(frame->isMinimized());
    Settle();
    ASSERT_FALSE(report.Form->Busy());

    // Taken as a baseline, since the earlier close may already have asked.
    const int queries = watcher.Count(rmCloseQuery);
    frame->close();
    frame->close();
    EXPECT_EQ(watcher.Count(rmCloseQuery), queries);   // allowed since the first: asked no more
    // The deletion is not immediate, so the pointers are checked only after pending work has run.
    Settle();
    EXPECT_FALSE(report.Form);
    EXPECT_FALSE(report.Panel);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    // The closed form took the last reference to its factory with it.
    EXPECT_TRUE(report.Factory.expired());
}

TEST_F(ReportContainers, PageMovesByMessageEndThePanelsWait)
{
    QWidget pane;
    const ShownReport report = Show(&pane);
    Settle();
    for (const int32_t code : {rmNextPage, rmPrevPage, rmLastPage, rmFirstPage}) {
        // Started anew for each code, so every page move has to end a wait of its own.
        report.Panel->BeginWait();
        TReportMessage message = MakeReportMessage(code);
        report.Form->Update(message);
        EXPECT_TRUE(report.Panel->isEnabled()) << code;
        // Even the next and last page moves stay on 1, as the report has a single page.
        EXPECT_EQ(report.Form->CRViewer->CurrentPageNumber(), 1) << code;
    }
    auto page = std::make_shared<TPageInfoReply>();
    TReportMessage info = MakeReportMessage(rmPageInfo);
    // The answer comes back through the payload: the form writes the page into the object shared
    // with the test.
    info.Payload = page;
    report.Form->Update(info);
    EXPECT_EQ(page->Page, 1);
}

TEST_F(ReportContainers, NoContainerBuilderOffersAnOption)
{
    TReportForm form(nullptr);
    TReportFormContainerBuilder builder(&form);
    // Negative and large numbers are tried beside the small ones, so no option index is taken by
    // accident.
    for (const int option : {0, 1, -1, 42})
        EXPECT_FALSE(builder.CheckOption(option)) << option;
    EXPECT_EQ(builder.GetViewer(), static_cast<IReportViewer*>(&form));
}

TEST_F(ReportContainers, AFrameContainerFinishesItsBuildBeforeTheRefreshReturns)
{
    // Another build runs: this one waits its turn, then finishes at once when resumed.
    TMessageRecorder other;
    // A bare recorder claims the director by announcing a build, which makes it busy without a
    // second report.
    TReportMessage first = MakeReportMessage(rmBeforeBuild);
    first.Sender = other.Self();
    FDirector.Update(first);
    ASSERT_TRUE(FDirector.Busy());

    QWidget pane;
    auto* container = new TReportFrameContainer(&pane);
    auto* panel = new TReportFrame(container);
    auto factory = CustomerList(container);
    Wire(*container, panel, factory);
    TMessageRecorder watcher;
    // Attached before the refresh, so that no end of a download is missed.
    container->Attach(watcher.Self());
    panel->Refresh();
    // The refresh has only queued the build: nothing has been read from the source yet.
    EXPECT_EQ(SourceCalls(), 0);
    EXPECT_TRUE(factory->Deferred());

    // Ending the other build resumes this one, and its load, its end and the release of the panel
    // all happen before Update returns. That is why no Settle stands before the checks, unlike in
    // the form tests.
    FDirector.Update(MakeReportMessage(rmBuildFinished));
    EXPECT_EQ(SourceCalls(), 1);
    EXPECT_EQ(watcher.Count(rmDownloadFinished), 1);
    EXPECT_FALSE(FDirector.Busy());
    EXPECT_FALSE(factory->Busy());
    EXPECT_FALSE(container->Busy());
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_EQ(container->parentWidget(), &pane);
}
