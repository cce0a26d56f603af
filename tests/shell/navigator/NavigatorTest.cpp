// The navigator: handler look-up, history, dropped and failed navigations.
#include "NavigatorFixture.h"

#include "shell/main/ClientActionHandler.h"
#include "shell/main/ClientActionManager.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/Navigator.h"

#include "platform/core/Exception.h"
#include "platform/ui/actions/ActionManager.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// Four addresses with different endings: "fp", "lst", "frm" and none. A is the page a new
// navigator window opens with, so the histories below begin with it.
const QString A = QStringLiteral("acc://ledgerwick/company/company.fp");
const QString B = QStringLiteral("acc://ledgerwick/company/contacts/customers/CDECustomer.lst");
const QString C = QStringLiteral("acc://ledgerwick/company/mtl/MTLedger.frm");
const QString D = QStringLiteral("acc://ledgerwick/company/contacts/");

}  // namespace

TEST(ContentHandlers, TheFirstEntryOfTheProtocolAndExactExtensionServes)
{
    ClearContentHandlers();
    const auto add = [](const char* name, const char* protocol, const char* extension) {
        RegisterContentHandler<TRecordingPage>(QLatin1String(name), QLatin1String(protocol), QLatin1String(extension));
    };
    add("Page", "acc", "fp");
    add("Folder", "acc", "");
    add("List", "acc", "lst");
    // Same protocol and extension as "List", which was added earlier, so this entry is not
    // reached.
    add("SecondList", "acc", "lst");
    add("Web", "http", "@ANY");
    add("File", "file", "@ANY");
    // The extension is compared with regard to case, so "company.FP" finds nothing, and a query is
    // left out of it, so "CDECustomer.lst?tree=true" counts as "lst". "@ANY" also covers an
    // address without an extension, while "ftp" fails on the protocol although "fp" is registered.
    const std::pair<const char*, const char*> cases[] = {
        {"acc://ledgerwick/company/company.fp", "Page"},
        {"acc://ledgerwick/company/company.FP", nullptr},
        {"acc://ledgerwick/reports/", "Folder"},
        {"acc://ledgerwick/a/CDECustomer.lst?tree=true", "List"},
        {"http://example.com/index.html", "Web"},
        {"http://example.com/", "Web"},
        {"file:///tmp/report.pdf", "File"},
        {"ftp://example.com/a.fp", nullptr},
        {"about:unknown", nullptr},
    };
    for (const auto& [url, name] : cases) {
        const TContentHandlerEntry* entry = TContentHandlerFactory::FindEntry(QLatin1String(url));
        EXPECT_EQ(entry ? entry->ClassName : QString(), name ? QLatin1String(name) : QString()) << url;
    }
    std::unique_ptr<TContentHandler> handler = TContentHandlerFactory(nullptr).CreateHandler(QStringLiteral("acc://x/A.lst"));
    ASSERT_TRUE(handler);
    // The handler answers the name it was registered under, not its C++ class, which is
    // TRecordingPage for all the entries here.
    EXPECT_EQ(handler->ClassName(), QStringLiteral("List"));
    ClearContentHandlers();
}

TEST_F(NavigatorTest, HistoryStepsMoveTheIndexAndANewPageDropsTheForwardEntries)
{
    TNavigator* navigator = NewWindow()->Navigator();
    lw::ui::Action* back = FMain->ActionManager()->FindAction(QStringLiteral("aBack"));
    EXPECT_EQ(navigator->History(), QStringList{A});
    EXPECT_FALSE(back->Enabled());
    navigator->Navigate(B);
    EXPECT_TRUE(back->Enabled());
    navigator->Navigate(C);
    // A step is only posted, so each needs its own Process(). The index counts from 1: after A, B
    // and C it is 3, and the two steps bring it to 2 and then 1.
    navigator->GoBack();
    Process();
    navigator->GoBack();
    Process();
    EXPECT_EQ(navigator->ContentPane()->CurrentURL(), A);
    EXPECT_EQ(navigator->HistoryIndex(), 1);
    navigator->GoBack();   // on the first page: nothing
    EXPECT_EQ(navigator->HistoryIndex(), 1);
    // At index 1 the entries B and C lie ahead; the new page drops both and leaves A and D.
    // Stepping back and forward afterwards only moves the index.
    navigator->Navigate(D);
    EXPECT_EQ(navigator->History(), (QStringList{A, D}));

    navigator->GoBack();
    Process();
    navigator->GoForward();
    Process();
    EXPECT_EQ(navigator->History(), (QStringList{A, D}));
    EXPECT_EQ(navigator->ContentPane()->CurrentURL(), D);

    // The page already shown: no second Open, one more history entry.
    HandlerLog().Lines.clear();
    navigator->Navigate(D);
    EXPECT_TRUE(HandlerLog().Lines.isEmpty());
    EXPECT_EQ(navigator->History(), (QStringList{A, D, D}));
}

TEST_F(NavigatorTest, ANavigationAskedForWhileAnotherRunsIsDropped)
{
    TNavigator* navigator = NewWindow()->Navigator();
    HandlerLog().OnOpen = [navigator](TContentHandler& handler) {
        if (handler.URL() != B)
            return;
        // A modal loop inside the page's Open delivers a posted navigation.
        navigator->PostNavigate(C);
        QEventLoop loop;
        QTimer::singleShot(30, &loop, &QEventLoop::quit);
        loop.exec();
    };
    HandlerLog().Lines.clear();
    navigator->Navigate(B);
    // Had C been put off instead of dropped, it would open here and show up in the log.
    Process();
    EXPECT_EQ(HandlerLog().Lines, (QStringList{QStringLiteral("close ") + A, QStringLiteral("open ") + B}));
    EXPECT_EQ(navigator->ContentPane()->CurrentURL(), B);
    EXPECT_EQ(navigator->History(), (QStringList{A, B}));
}

TEST_F(NavigatorTest, AFailedOpenIsReportedWithTheUrlAndItsPageClosedAtTheNextNavigation)
{
    TNavigator* navigator = NewWindow()->Navigator();
    // Matches by ending, so it fails both C and the other ledger address used further down.
    HandlerLog().OnOpen = [](TContentHandler& handler) {
        if (handler.URL().endsWith(QLatin1String("MTLedger.frm")))
            throw lw::Exception(QStringLiteral("no ledger"));
    };
    EXPECT_EQ(RaisedText([&] { navigator->Navigate(C); }),
              QStringLiteral("Error navigating to url:%1 exception no ledger").arg(C));
    // The failed page counts as visited: it is in the history and remains the pane's current page,
    // which is why a second Navigate(C) does nothing.
    EXPECT_EQ(navigator->History(), (QStringList{A, C}));
    EXPECT_EQ(navigator->ContentPane()->CurrentURL(), C);
    // The running mark has to be cleared even when Open throws, or later navigations would be
    // dropped as nested ones.
    EXPECT_FALSE(navigator->Navigating());
    HandlerLog().Lines.clear();
    navigator->Navigate(C);   // still the pane's page: nothing
    EXPECT_TRUE(HandlerLog().Lines.isEmpty());
    navigator->Navigate(B);
    EXPECT_EQ(HandlerLog().Lines.first(), QStringLiteral("close ") + C);

    // From the posted path the same text reaches the program's handler.
    const QString other = QStringLiteral("acc://ledgerwick/banking/check_register/MTLedger.frm");
    // A posted navigation has no caller to catch the exception, so the error is looked for in
    // FErrors instead of with RaisedText.
    navigator->PostNavigate(other);
    Process();
    EXPECT_EQ(FErrors, QStringList{QStringLiteral("Error navigating to url:%1 exception no ledger").arg(other)});
}

TEST_F(NavigatorTest, ATransientPageRunsOnceAndLeavesThePageAsItWas)
{
    TNavigator* navigator = NewWindow()->Navigator();
    const TContentHandler* page = navigator->ContentPane()->CurrentHandler();
    const QString action = QStringLiteral("acc://ledgerwick/aNew_CDECustomer.acn");
    HandlerLog().Lines.clear();
    navigator->Navigate(action);
    navigator->Navigate(action);
    // Two full open and close pairs, and no "close" for A: the action never becomes the pane's
    // page, so repeating its address runs it again.
    EXPECT_EQ(HandlerLog().Lines, (QStringList{QStringLiteral("open ") + action, QStringLiteral("close ") + action,
                                               QStringLiteral("open ") + action, QStringLiteral("close ") + action}));
    EXPECT_EQ(navigator->ContentPane()->CurrentHandler(), page);
    EXPECT_EQ(navigator->ContentPane()->CurrentURL(), A);
}

namespace {

// A page whose commands cannot tell their state.
class TFailingActions : public TClientActionHandler {
public:
    using TClientActionHandler::TClientActionHandler;
    void Initialize() override
    {
        // Adds the record only before the first initialization, so a repeated call does not
        // register "aList" twice. It has to precede the base call, which works on the records
        // present.
        if (!Initialized())
            AddRecord(TClentActionRecord(QStringLiteral("aList"), lw::ui::NotifyEvent()));
        TClientActionHandler::Initialize();
    }
    void UpdateAction(lw::ui::Action*) override { throw lw::Exception(QStringLiteral("state lost")); }
};

class TFailingActionsPage : public TRecordingPage {
public:
    explicit TFailingActionsPage(TContentPane* pane) : TRecordingPage(pane)
    {
        // Bound to the client action manager of the pane's own navigator, so activating that
        // navigator's handlers reaches the failing UpdateAction.
        FClientActionHandler =
            std::make_unique<TFailingActions>(pane->Navigator()->ClientActionManager(), QStringLiteral("FailingActions"));
    }
};

}  // namespace

TEST_F(NavigatorTest, AnActivationErrorNamesThePageClassAndTheHandlerClass)
{
    RegisterContentHandler<TFailingActionsPage>(QStringLiteral("TFailingActionsPage"), QStringLiteral("acc"),
                                                QStringLiteral("bad"));
    TNavigator* navigator = NewWindow()->Navigator();
    navigator->Navigate(QStringLiteral("acc://ledgerwick/company/page.bad"));
    // Opening the page succeeds and the error appears on activation. The message is wrapped twice:
    // the inner text names the C++ type of the action handler, the outer one the registered page
    // class, with the original "state lost" at the end.
    EXPECT_EQ(RaisedText([&] { navigator->ActivateHandlers(); }),
              QStringLiteral("Error registering Action Handler Class:TFailingActionsPage exception: Error registering "
                             "Action Handler Class:(anonymous namespace)::TFailingActions exception: state lost"));
}
