/*
 * Checks which observers receive a relayed message, in which order, and what happens when the list
 * changes while a message is under way. Each case gets its own relay, three recorders and one
 * shared log, runs a few calls and compares the log with the expected lines. A recorder writes its
 * line before it runs its handler, so the log shows the delivery even when that handler changes
 * the list. Detaching leaves an empty position behind instead of moving later observers up, and
 * several cases rest on that.
 */
#include "controls/manager/Pseudobserver.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Records "<name>:<code><-<sender>" for each message; may act on one.
class Recorder : public TUncountedObserver {
public:
    // Keeps a reference to the log, so the list must outlive the recorder.
    Recorder(const QString& name, QStringList& log) : TUncountedObserver(name), FLog(log) {}
    void Update(const TReportMessage& message) override
    {
        // Notify puts the relay in as sender, so rmZoom reaching A is logged as
        // "A:13<-Pseudobserver". A message without a sender would read "nil".
        FLog << QStringLiteral("%1:%2<-%3").arg(GetName()).arg(message.Code).arg(message.Sender ? message.Sender->GetName() : QStringLiteral("nil"));
        if (OnUpdate)
            OnUpdate(message);
    }
    // Empty unless a case sets it. It runs during delivery, which is how the cases change the list
    // halfway through a message.
    std::function<void(const TReportMessage&)> OnUpdate;

private:
    QStringList& FLog;
};

// The order of the members matters: the log comes first because the recorders bind to it when they
// are built, and it is destroyed after them.
struct Observers {
    QStringList log;
    TPseudobserver relay;
    Recorder a{QStringLiteral("A"), log}, b{QStringLiteral("B"), log}, c{QStringLiteral("C"), log};
    void AttachAll()
    {
        relay.Attach(a.Self());
        relay.Attach(b.Self());
        relay.Attach(c.Self());
    }
    void Send(int32_t code, const IObserver* exclude = nullptr) { relay.Notify(MakeReportMessage(code), exclude); }
};

}  // namespace

TEST(ReportMessages, ObserverListsDeliverInOrderAndKeepPositions)
{
    const QString P = QStringLiteral("Pseudobserver");
    struct Case {
        const char* name;
        std::function<void(Observers&)> run;
        QStringList expected;
    };
    const Case cases[] = {
        {"exclude skips one, the notifier is the sender",
         [](Observers& o) { o.AttachAll(); o.Send(rmZoom, &o.b); },
         {"A:13<-" + P, "C:13<-" + P}},
        {"twice attached, detached once: the second position still receives",
         [](Observers& o) {
             o.relay.Attach(o.a.Self());
             o.relay.Attach(o.b.Self());
             o.relay.Attach(o.a.Self());
             // Detaching clears the first match only, position 0, and keeps it as nil. A still
             // holds position 2, behind B, so B receives first.
             o.relay.Detach(&o.a);
             o.Send(rmPrint);
             o.log << QStringLiteral("first=%1").arg(o.relay.GetObserver(0) ? "set" : "nil");
         },
         {"B:17<-" + P, "A:17<-" + P, "first=nil"}},
        {"detaching an observer not attached changes nothing",
         [](Observers& o) {
             o.relay.Attach(o.a.Self());
             o.relay.Detach(&o.b);
             o.relay.Detach(nullptr);
             o.Send(rmSearch);
         },
         {"A:20<-" + P}},
        {"a handler detaching a later observer: that one gets nothing",
         [](Observers& o) {
             o.AttachAll();
             // C stands behind A in the list and has not had its turn yet, so it must drop out of
             // the message already running.
             o.a.OnUpdate = [&](const TReportMessage&) { o.relay.Detach(&o.c); };
             o.Send(rmGoToPage);
         },
         {"A:15<-" + P, "B:15<-" + P}},
        {"an observer attached while a message runs does not get it",
         [](Observers& o) {
             o.relay.Attach(o.a.Self());
             // B joins while the message is on its way to A, so the running delivery must not
             // extend to positions added after it began.
             o.a.OnUpdate = [&](const TReportMessage&) { o.relay.Attach(o.b.Self()); };
             o.Send(rmFirstPage);
         },
         {"A:26<-" + P}},
        {"nil is not attached; positions out of range read nil",
         [](Observers& o) {
             // A null observer takes up no position, so A lands at 0 and position 1 is out of
             // range.
             o.relay.Attach(nullptr);
             o.relay.Attach(o.a.Self());
             o.log << QStringLiteral("%1 %2").arg(o.relay.GetObserver(0) ? "A" : "nil", o.relay.GetObserver(1) ? "set" : "nil");
             o.log << QStringLiteral("%1").arg(o.relay.GetObserver(-1) ? "set" : "nil");
         },
         {"A nil", "nil"}},
        {"the relay detaches the sender of rmDetach and nothing else reaches it",
         [](Observers& o) {
             o.AttachAll();
             TReportMessage detach = MakeReportMessage(rmDetach);
             // Update is the incoming side of the relay: for rmDetach the sender names the
             // observer to remove. The codes sent after it come from C, yet they neither remove C
             // nor reach the recorders.
             detach.Sender = o.b.Self();
             o.relay.Update(detach);
             for (const int32_t code : {rmCloseViewer, rmError, rmViewerDestroyed, rmPreviewReport}) {
                 TReportMessage other = MakeReportMessage(code);
                 other.Sender = o.c.Self();
                 o.relay.Update(other);
             }
             o.Send(rmNextPage);
         },
         {"A:29<-" + P, "C:29<-" + P}},
        {"a freed uncounted observer reads as nil and is skipped",
         [](Observers& o) {
             auto gone = std::make_unique<Recorder>(QStringLiteral("Gone"), o.log);
             o.relay.Attach(gone->Self());
             o.relay.Attach(o.a.Self());
             // Being attached does not keep an uncounted observer alive. Once it is freed its
             // position reads nil, and delivery goes on with A.
             gone.reset();
             o.Send(rmLastPage);
             o.log << QStringLiteral("%1").arg(o.relay.GetObserver(0) ? "set" : "nil");
         },
         {"A:27<-" + P, "nil"}},
    };
    for (const Case& c : cases) {
        Observers o;
        c.run(o);
        EXPECT_EQ(o.log, c.expected) << c.name;
    }
}

TEST(ReportMessages, AMadeMessageHasNoSenderAndNoPayload)
{
    // The sender stays empty until a relay sends the message on, and the payload is empty too.
    const TReportMessage message = MakeReportMessage(rmRunReport);
    EXPECT_EQ(message.Code, rmRunReport);
    EXPECT_FALSE(message.Sender);
    EXPECT_TRUE(IsEmptyPayload(message.Payload));
    TPseudobserver relay;
    EXPECT_EQ(relay.GetName(), QStringLiteral("Pseudobserver"));
    EXPECT_EQ(relay.GetTag(), 0);
    relay.SetTag(7);
    EXPECT_EQ(relay.GetTag(), 7);
}
