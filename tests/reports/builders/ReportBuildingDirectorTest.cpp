/*
 * Exercises a report building director's queue with report factories wired to it: one build holds
 * the director, later requests wait as deferred, and a message that ends a build lets the next
 * waiter run. The fixture reads the runtime log back as a list of tags, so a test can state which
 * reports read their records and in what order. The print cases watch a factory through a weak
 * pointer to pin how long it lives. The last case drives the control steps alone, with a builder
 * that records its calls and can throw at a chosen one.
 */
#include "ReportsFixture.h"

#include "reports/builders/ReportBuildingDirector.h"
#include "support/core/TestDoubles.h"

#include <array>

using lw::test::Boxes;

namespace {

// Each side becomes an observer of the other, because messages go both ways: requests and ends of
// builds to the director, the resume back to the factory.
void Wire(TReportBuildingDirector& director, const std::shared_ptr<TEzRDCReportFactory>& factory)
{
    director.Attach(factory->Self());
    factory->Attach(director.Self());
}

// A viewer container that reports the end of its download as soon as it gets the report.
class InstantContainer : public TUncountedObserver {
public:
    InstantContainer() : TUncountedObserver(QStringLiteral("ReportContainer")) {}
    void Update(const TReportMessage& message) override
    {
        // The answer is sent from inside the notification, so the end of the download arrives
        // while the sender is still announcing its report. The sender is dereferenced, so this
        // message must carry one.
        if (message.Code == rmReportShown)
            Send(*message.Sender.Get(), rmDownloadFinished, Self());
    }
};

}  // namespace

class DirectorTest : public ReportsTest {
protected:
    // The tags whose report read its records, in order.
    QStringList Built() const
    {
        QStringList tags;
        // A matching line has the form "S ReadRecords", of which the first word, "S", is kept. A
        // tag must therefore hold no space.
        for (const QString& line : FRuntime->Log)
            if (line.endsWith(QStringLiteral(" ReadRecords")))
                tags << line.section(QLatin1Char(' '), 0, 0);
        return tags;
    }

    std::shared_ptr<TEzRDCReportFactory> Wired(const QString& tag)
    {
        auto factory = Factory(QStringLiteral("rows_report"), tag);
        Wire(FDirector, factory);
        return factory;
    }
    // Reports wired and previewed in the order of their tags: the first builds, the others wait.
    template <class... Tags>
    auto Queued(const Tags&... tags)
    {
        // Braces evaluate their elements left to right, so the director lists the factories in tag
        // order: S, A and B become observers 0, 1 and 2. The array type is deduced from the
        // elements, so at least one tag is needed.
        std::array factories{Wired(QString::fromLatin1(tags))...};
        for (const auto& factory : factories)
            Send(*factory, rmPreviewReport);
        // The caller's bindings hold these shared pointers, which keeps the factories alive until
        // the test body ends.
        return factories;
    }

    // Belongs to the fixture, so it outlives the factories held by a test body.
    TReportBuildingDirector FDirector;
};

TEST_F(DirectorTest, WaitersAreResumedOnceEachInArrivalOrder)
{
    const auto [running, first, second] = Queued("S", "A", "B");
    EXPECT_TRUE(first->Deferred() && second->Deferred());
    EXPECT_EQ(FDirector.WaiterCount(), 2);
    EXPECT_EQ(Built(), QStringList{"S"});

    // The end of S resumes A within this call, so A's records are read before Send returns and A
    // now holds the director.
    Send(*running, rmDownloadFinished);
    EXPECT_EQ(Built(), (QStringList{"S", "A"}));
    EXPECT_TRUE(FDirector.Busy());
    Send(*first, rmDownloadFinished);
    // The last waiter runs while the director is already free.
    EXPECT_EQ(Built(), (QStringList{"S", "A", "B"}));
    EXPECT_FALSE(FDirector.Busy());
    // No waiter is left, so this end must not build anything a second time.
    Send(*second, rmDownloadFinished);
    EXPECT_EQ(Built(), (QStringList{"S", "A", "B"}));
    EXPECT_FALSE(FDirector.Busy() || second->Busy() || second->Deferred());
}

TEST_F(DirectorTest, AClosedWaiterIsSkippedAndAnErrorEndsABuild)
{
    const auto [running, closed, waiting] = Queued("S", "A", "B");
    Send(*closed, rmViewerDestroyed);   // its container goes: the factory detaches itself

    // The error goes straight to the director with S as its sender and counts as the end of S's
    // build. A has left the queue, so B is the one resumed.
    Send(FDirector, rmError, running->Self());
    EXPECT_EQ(Built(), (QStringList{"S", "B"}));
    EXPECT_FALSE(FDirector.Busy());
    EXPECT_FALSE(FDirector.GetObserver(2));   // the list closed up after the detach

    // Alone in the queue, a closed waiter leaves the director free.
    Send(*waiting, rmDownloadFinished);
    // T finds the director free and builds at once, while C has to wait.
    const auto [again, last] = Queued("T", "C");
    Send(*last, rmViewerDestroyed);
    Send(*again, rmDownloadFinished);
    EXPECT_FALSE(FDirector.Busy());
    EXPECT_EQ(Built(), (QStringList{"S", "B", "T"}));
}

// The end of S resumes A, whose container reports its own end before that resume has returned. The
// nested end must find A already out of the queue: otherwise A would run again, or B would be left
// waiting.
TEST_F(DirectorTest, AWaiterThatFinishesAtOnceResumesTheNextNotItself)
{
    auto running = Wired(QStringLiteral("S"));
    auto instant = Wired(QStringLiteral("A"));
    auto next = Wired(QStringLiteral("B"));
    InstantContainer container;
    instant->Attach(container.Self());
    Send(*running, rmPreviewReport);
    Send(*instant, rmPreviewReport);
    Send(*next, rmPreviewReport);
    Send(*running, rmDownloadFinished);
    // One message from S is enough for both waiters, and A appears just once.
    EXPECT_EQ(Built(), (QStringList{"S", "A", "B"}));
    EXPECT_FALSE(instant->Busy());
}

TEST_F(DirectorTest, ADeferredPrintPrintsTheRequestsValuesOnceAndIsFreed)
{
    auto running = Wired(QStringLiteral("S"));
    // Occupies the director, so that the print below is deferred.
    Send(*running, rmPreviewReport);

    auto printer = Wired(QStringLiteral("P"));
    std::weak_ptr<TEzRDCReportFactory> watch = printer;
    // The filler belongs to a dialog freed right after the request.
    auto dialog = std::make_unique<int>(42);
    int fills = 0;
    // The filler keeps a bare pointer into the dialog, so it may run only while the dialog lives,
    // that is, during the request itself.
    printer->SetParameterFiller([owner = dialog.get(), &fills](IReportFactory& factory, IReportControl*) {
        ++fills;
        factory.FindParamByName(QStringLiteral("CompanyID"))->Value = *owner;
    });
    // True here means that the request was accepted: the printing itself waits for S to end.
    EXPECT_TRUE(printer->Print());
    EXPECT_EQ(fills, 1);
    // The used filler is dropped, so the resumed build has no way to reach the freed dialog
    // through it.
    EXPECT_FALSE(printer->ParameterFiller());
    dialog.reset();
    printer.reset();
    ASSERT_FALSE(watch.expired());   // listed in the director while it waits

    Send(*running, rmDownloadFinished);
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(FRuntime->Log.filter(QStringLiteral("P PrintOut")).size(), 1);
    EXPECT_EQ(FRuntime->Log.last(), QStringLiteral("P PrintOut"));
    // The 42 written at the request reaches the procedure as its first value, although its source
    // is gone by now.
    EXPECT_EQ(LastProcValues(QStringLiteral("rpt_test_rows")).value(0).ToInt(), 42);
    // Once printed, the factory is no longer held by the director, which was its last owner.
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(FDirector.Busy());
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(DirectorTest, APrintCancelledInItsDialogAnswersNoShowsNothingAndIsFreed)
{
    FRuntime->CancelPrint = true;
    auto printer = Wired(QStringLiteral("P"));
    std::weak_ptr<TEzRDCReportFactory> watch = printer;
    // The director is free, so the print runs inside the call and the cancel is known in time to
    // be its answer.
    EXPECT_FALSE(printer->Print());
    printer.reset();
    // After a cancel the test's pointer was the last owner, so the director keeps no entry that
    // holds the factory.
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(Boxes().Shown().empty());
    EXPECT_TRUE(FRuntime->Log.filter(QStringLiteral("PrintOut")).isEmpty());
    EXPECT_FALSE(FDirector.Busy());
}

namespace {

// An inert control: the test needs just its address, to see that the director hands back the
// builder's own control.
class FakeControl : public IReportControl {
public:
    void SetSortFields(const TSortFieldList&) override {}
    IReportWindow* GetWindow() override { return nullptr; }
    void Dispose() override {}
    void Refresh() override {}
    IReportParameters* GetParameters() override { return nullptr; }
    std::weak_ptr<const void> LivenessToken() const override { return FAlive; }

private:
    // The value is never read. Ownership is what counts: the weak token expires when the control
    // is destroyed.
    std::shared_ptr<const int> FAlive = std::make_shared<const int>(0);
};

class StepRecorder : public IReportControlBuilder {
public:
    QStringList Steps;
    QString Failing;
    FakeControl Control;
    void Step(const char* name)
    {
        // The name is noted before the throw, so a failing step is still the last one in the list.
        Steps << QString::fromLatin1(name);
        if (Failing == QLatin1String(name))
            throw lw::Exception(QStringLiteral("No dates for this report."));
    }
    void SetDefaultDates() override { Step("SetDefaultDates"); }
    void BuildSortControls() override { Step("BuildSortControls"); }
    void PrepareControls() override { Step("PrepareControls"); }
    void BuildKindControls() override { Step("BuildKindControls"); }
    void LoadParameters() override { Step("LoadParameters"); }
    void ArrangeControls() override { Step("ArrangeControls"); }
    void ShowControl() override { Step("ShowControl"); }
    IReportControl* GetReportControl() override
    {
        Step("GetReportControl");
        // Points into the recorder itself, so the result is valid only as long as the recorder is.
        return &Control;
    }
};

}  // namespace

TEST(ReportBuildingDirector, ControlStepsRunInOrderAndAFailingStepEndsThem)
{
    TReportBuildingDirector director;
    StepRecorder ok;
    EXPECT_EQ(director.BuildControls(ok), &ok.Control);
    EXPECT_EQ(ok.Steps, (QStringList{"SetDefaultDates", "BuildSortControls", "PrepareControls", "BuildKindControls", "LoadParameters",
                                     "ArrangeControls", "ShowControl", "GetReportControl"}));
    StepRecorder failing;
    failing.Failing = QStringLiteral("PrepareControls");
    // The exception does not leave the director: the caller gets null, the user gets its text in a
    // message box, and the five later steps are not called.
    EXPECT_EQ(director.BuildControls(failing), nullptr);
    EXPECT_EQ(failing.Steps, (QStringList{"SetDefaultDates", "BuildSortControls", "PrepareControls"}));
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("No dates for this report."));
    EXPECT_EQ(director.GetName(), QStringLiteral("ReportBuildingDirector"));
}
