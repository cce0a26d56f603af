// Report pages driven from the main window's report panel, on a copy of the demo
// database: with a scripted report linked to the page, and end to end with the real
// report managers and viewer.
#include "shell/main/ClientActionManager.h"
#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"
#include "shell/navigator/ContentHandler.h"
#include "shell/navigator/ContentNode.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/ContentTree.h"
#include "shell/navigator/Navigator.h"
#include "shell/navigator/ReportContentActionHandler.h"
#include "shell/navigator/ReportContentHandler.h"
#include "shell/navigator/frmNavigator.h"
#include "shell/start/StartUp.h"

#include "controls/manager/ObserverList.h"
#include "controls/manager/Pseudobserver.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/report/viewer/Viewer.h"
#include "platform/ui/actions/Action.h"
#include "platform/ui/actions/ActionBar.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "reports/builders/ReportFactory.h"
#include "reports/builders/ReportField.h"
#include "reports/windows/ReportForm.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/core/CapturedLog.h"
#include "support/db/TestDatabase.h"
#include "support/shell/DemoSession.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Checks how a report page and the main window's report panel work together: commands run on the
// main window reach the active page's action handler, which sends messages to the linked report,
// and the answers come back as the page label, page list and sort fields. Most tests link a
// scripted report that records its messages, while the last two build real reports and read the
// viewer. Panel and actions are shared by the navigator windows, so a test has to make the right
// window active, and let events settle, before it runs a command or reads the panel.
const QString StartPage = QStringLiteral("acc://ledgerwick/company/company.fp");   // a window's start page
// A report page the catalogue has nothing for: the tests link a scripted report to it.
const QString Unbuilt = QStringLiteral("acc://ledgerwick/reports/Scripted/none/none.rpt?package=Scripted");
const QString CustomerList =
    QStringLiteral("acc://ledgerwick/reports/Lists/de_customers_list/de_customers_list.rpt?package=Lists");

// The loops check these both ways: each is bound to the handler of a page with a linked report,
// and none to the handler of a page without one.
const char* const ReportActions[] = {"aSearch",  "aPrint",    "aExport",    "aRefresh",  "aZoom",     "aPageChange",
                                     "aSortAsc", "aSortDesc", "aFirstPage", "aLastPage", "aPrevPage", "aNextPage"};

// orderUsed decides whether the field is offered in the panel's sort box; a field without it is
// still part of the report's answer.
TReportFieldPtr Field(const char* name, bool orderUsed)
{
    auto field = std::make_shared<TReportField>();
    field->Name = QLatin1String(name);
    field->IsOrderUsed = orderUsed;
    return field;
}

// A report of a given page count: records every message, moves on the page codes and
// rmGoToPage, answers rmPageInfo and rmGetSortFields, and detaches a sender on rmDetach.
class TScriptedReport : public TUncountedObserver {
public:
    explicit TScriptedReport(int pages) : TUncountedObserver(QStringLiteral("ScriptedReport")), FPages(pages) {}

    // Every message is recorded before it is acted on, so even a print that throws shows up in
    // Messages. Queries are answered by filling the reply object the sender passed in the payload,
    // and a payload of the wrong type makes std::get throw.
    void Update(const TReportMessage& message) override
    {
        Messages.push_back(message);
        switch (message.Code) {
        case rmPageInfo:
            std::get<std::shared_ptr<TPageInfoReply>>(message.Payload)->Page = Page;
            break;
        case rmGetSortFields:
            std::get<std::shared_ptr<TSortFieldsReply>>(message.Payload)->Fields = Fields;
            break;
        case rmGoToPage:
            // Clamped like a real report's end: asking for page 2 of a one-page report gives
            // qBound(1, 2, 1) = 1, which is how the page learns there is no second one.
            Page = qBound(1, std::get<int>(message.Payload), FPages);
            break;
        case rmFirstPage:
            Page = 1;
            break;
        case rmLastPage:
            Page = FPages;
            break;
        case rmPrevPage:
            Page = qMax(1, Page - 1);
            break;
        case rmNextPage:
            Page = qMin(FPages, Page + 1);
            break;
        case rmPrint:
            if (RaiseOnPrint)
                throw lw::Exception(QStringLiteral("the printer is out of paper"));
            break;
        case rmDetach:
            // The report drops the sender from its own observers, and Linked() turns false through
            // this.
            Detach(message.Sender.Get());
            break;
        default:
            break;
        }
    }

    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const TReportMessage& message : Messages)
            codes.push_back(message.Code);
        return codes;
    }
    // The zoom values sent, in order.
    std::vector<int> Zooms() const
    {
        std::vector<int> zooms;
        for (const TReportMessage& message : Messages)
            if (message.Code == rmZoom)
                zooms.push_back(std::get<int>(message.Payload));
        return zooms;
    }
    // Looks for an observer that is still set instead of relying on the count, as a slot may be
    // empty.
    bool Linked() const
    {
        for (int i = 0; i < FObservers.Count(); ++i)
            if (GetObserver(i))
                return true;
        return false;
    }

    std::vector<TReportMessage> Messages;
    // PHONE is not offered for sorting, so the box lists NAME and CITY and its index 1 stands for
    // Fields[2], not Fields[1]. The fields are shared pointers, so a change the handler makes to
    // one is visible here.
    TSortFieldList Fields{Field("NAME", true), Field("PHONE", false), Field("CITY", true)};
    int Page = 1;
    bool RaiseOnPrint = false;

private:
    int FPages;
};

// The demo company's copy with the real subsystems registered, logged in as the demo's
// admin under a shown main window with its report managers.
class ReportPagesTest : public lw::test::DemoSessionTest {
protected:
    ReportPagesTest() : DemoSessionTest(QStringLiteral("reportpages"), QStringLiteral("report-pages-pw")) {}
    void PrepareDatabase() override
    {
        // Enough customers for the customer list to span several pages.
        const Variant receivable =
            lw::test::Scalar(*FOwner, QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1200'"));
        // The number is padded to three digits, C-X001 to C-X120, which keeps codes unique and
        // lets names sort in number order.
        for (int i = 1; i <= ExtraCustomers; ++i)
            lw::test::Exec(*FOwner,
                           QStringLiteral("INSERT INTO V_CUSTOMERS (COMPANY_ID, CODE, NAME, CITY, ACCOUNT_ID)"
                                          " VALUES (1, :Code, :Name, 'Salem', :Account)"),
                           {QStringLiteral("C-X%1").arg(i, 3, 10, QLatin1Char('0')),
                            QStringLiteral("Extra Customer %1").arg(i, 3, 10, QLatin1Char('0')), receivable});
    }
    // The fixture owns the scripted reports, not the pages linked to them, so they are kept until
    // this hook and dropped here.
    void MainWindowClosed() override { FReports.clear(); }

    // A new navigator window showing the URL.
    TfrmNavigator* Open(const QString& url)
    {
        // The second argument forces a new window even if one is open. The result is taken from
        // the area's active window, so this relies on the new window having become active once
        // events settle.
        FManage->OpenPage(url, true);
        Settle();
        return qobject_cast<TfrmNavigator*>(FMain->MdiArea()->activeSubWindow()->widget());
    }
    // Gives null when the window's current page is not a report page, which is why tests assert on
    // it before using a page that has to be built first.
    static TReportContentHandler* Page(TfrmNavigator* window)
    {
        return dynamic_cast<TReportContentHandler*>(window->Navigator()->ContentPane()->CurrentHandler());
    }
    // A new window whose report page shows a scripted report of that many pages.
    TScriptedReport* OpenScripted(int pages, TfrmNavigator** window = nullptr)
    {
        TfrmNavigator* opened = Open(Unbuilt);
        FReports.push_back(std::make_unique<TScriptedReport>(pages));
        // Opening the URL creates the page's handler without a report; linking afterwards is what
        // binds the panel.
        Page(opened)->Link(FReports.back()->Self());
        if (window)
            *window = opened;
        return FReports.back().get();
    }
    void Activate(TfrmNavigator* window)
    {
        FMain->MdiArea()->setActiveSubWindow(window->SubWindow());
        Settle();
    }

    lw::ui::Action* MainAction(const char* name) const { return FMain->FindAction(QLatin1String(name)); }
    void Run(const char* name) { MainAction(name)->Execute(); }
    QWidget* Panel() const { return FMain->PnlReport(); }
    QComboBox* Box(const char* name) const { return Panel()->findChild<QComboBox*>(QLatin1String(name)); }
    QString Label() const { return Panel()->findChild<QLabel*>(QStringLiteral("lbPageNumber"))->text(); }
    static QStringList Items(QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    // Chooses the item as the user does.
    static void Choose(QComboBox* box, int index)
    {
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand. Tests that call setCurrentIndex alone change the box without
        // issuing a command.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Compares the action's target with this page's own handler, so an action bound to another
    // window's page counts as not bound.
    bool Bound(TReportContentHandler* page, const char* name) const
    {
        return MainAction(name)->OnExecute().Target() == page->ActionHandler();
    }

    static constexpr int ExtraCustomers = 120;
    // Held by pointer so that the addresses OpenScripted returns stay valid when the vector grows.
    std::vector<std::unique_ptr<TScriptedReport>> FReports;
};

// PageItems(2, true) gives "Page 1" and "Page 2+". With plus set the count has to be at least 1,
// as the last item is changed.
QStringList PageItems(int count, bool plus)
{
    QStringList items;
    for (int page = 1; page <= count; ++page)
        items << QStringLiteral("Page %1").arg(page);
    if (plus)
        items.last() += QLatin1Char('+');
    return items;
}

}  // namespace

TEST_F(ReportPagesTest, LinkingAReportBindsThePanelAndAPageWithoutOneBindsNothing)
{
    TfrmNavigator* window = nullptr;
    TScriptedReport* report = OpenScripted(5, &window);
    TReportContentHandler* page = Page(window);
    EXPECT_FALSE(Panel()->isHidden());
    // Only page 1 has been seen, and the plus says the end is unknown. The page box then offers
    // one page beyond those seen, so it holds two items.
    EXPECT_EQ(Label(), QStringLiteral("of 1+"));
    EXPECT_EQ(Items(Box("fcbPages")), PageItems(2, true));
    EXPECT_EQ(Box("fcbPages")->currentIndex(), 0);
    EXPECT_EQ(Items(Box("fcbSortParams")), (QStringList{QStringLiteral("NAME"), QStringLiteral("CITY")}));
    EXPECT_EQ(Box("fcbSortParams")->currentIndex(), -1);
    EXPECT_EQ(Box("fcbSortParams")->placeholderText(), QStringLiteral("Default"));
    EXPECT_EQ(Box("fcbZoom")->currentIndex(), 0);
    EXPECT_TRUE(MainAction("aExport")->Enabled());
    EXPECT_EQ(report->Zooms(), std::vector<int>{1});
    // Linking asks for the sort fields and sends the zoom, nothing else: the page count is not
    // asked for, which is why the label can only say "1+".
    EXPECT_EQ(report->Codes(), (std::vector<int>{rmGetSortFields, rmZoom}));
    for (const char* name : ReportActions)
        EXPECT_TRUE(Bound(page, name)) << name;

    // A page whose report was not built: nothing bound, no panel, also after switching
    // windows away and back.
    TfrmNavigator* empty = Open(Unbuilt);
    // The page handler exists even though its report does not, so the checks below concern an
    // unlinked page and not a missing one.
    ASSERT_TRUE(Page(empty));
    // Round 0 checks the freshly opened window, round 1 the same window after the linked one was
    // activated and left again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(Panel()->isHidden());
        EXPECT_FALSE(MainAction("aExport")->Enabled());
        for (const char* name : ReportActions)
            EXPECT_FALSE(Bound(Page(empty), name)) << name;
        EXPECT_FALSE(Page(empty)->ActionHandler()->SetUpDone());
        Activate(window);
        EXPECT_FALSE(Panel()->isHidden());
        Activate(empty);
    }
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

TEST_F(ReportPagesTest, PageBookkeepingFollowsWhatTheReportAnswers)
{
    // Choose3 and Choose2 pick a page in the box, whose index is one less than the page number.
    enum Step { Next, Last, First, Prev, Choose3, Choose2 };
    struct Case {
        const char* name;
        int pages;
        std::vector<Step> steps;
        const char* label;
        QStringList items;
        // The label shows the highest page seen, with a plus until the end is known. With three
        // pages, Next gives 2, 3 and 3 again, and the repeated answer removes the plus. Going back
        // never lowers the number: after two Next and First the label stays "of 3+" with four
        // items, though page 1 is selected.
        int selected;   // page, 1-based
    } const cases[] = {
        {"Next to the end of three pages", 3, {Next, Next, Next}, "of 3", PageItems(3, false), 3},
        {"beyond the only page", 1, {Choose2}, "of 1", PageItems(1, false), 1},
        {"Last of ten, then page 3", 10, {Last, Choose3}, "of 10", PageItems(10, false), 3},
        {"First after two Next", 5, {Next, Next, First}, "of 3+", PageItems(4, true), 1},
        {"Previous after two Next", 5, {Next, Next, Prev}, "of 3+", PageItems(4, true), 2},
        {"Next twice of five", 5, {Next, Next}, "of 3+", PageItems(4, true), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own window and report, so the pages seen in one case do not carry
        // over to the next.
        TScriptedReport* report = OpenScripted(c.pages);
        for (Step step : c.steps) {
            switch (step) {
            case Next: Run("aNextPage"); break;
            case Last: Run("aLastPage"); break;
            case First: Run("aFirstPage"); break;
            case Prev: Run("aPrevPage"); break;
            case Choose3: Choose(Box("fcbPages"), 2); break;
            case Choose2: Choose(Box("fcbPages"), 1); break;
            }
        }
        EXPECT_EQ(Label(), QLatin1String(c.label));
        EXPECT_EQ(Items(Box("fcbPages")), c.items);
        EXPECT_EQ(Box("fcbPages")->currentIndex() + 1, c.selected);
        EXPECT_EQ(report->Page, c.selected);
    }
}

TEST_F(ReportPagesTest, TheCommandsSendTheirMessages)
{
    TfrmNavigator* window = nullptr;
    TScriptedReport* report = OpenScripted(4, &window);
    TReportContentHandler* page = Page(window);

    // Zoom: by the command and by the user's choice in the box.
    for (int index = 0; index < 10; ++index) {
        report->Messages.clear();
        // Setting the index must send nothing by itself. The command and the user's choice send
        // one zoom each, so exactly two equal values are expected.
        Box("fcbZoom")->setCurrentIndex(index);
        Run("aZoom");
        Choose(Box("fcbZoom"), index);
        EXPECT_EQ(report->Zooms(), (std::vector<int>(2, TReportContentActionHandler::ZoomValues[index]))) << index;
    }
    // The loop above compares with the table itself, so two entries are checked against plain
    // numbers to notice a changed table.
    EXPECT_EQ(TReportContentActionHandler::ZoomValues[2], 400);
    EXPECT_EQ(TReportContentActionHandler::ZoomValues[9], 25);
    // Filling and restoring the boxes sends nothing.
    TfrmNavigator* other = Open(StartPage);
    report->Messages.clear();
    Activate(window);
    Activate(other);
    Activate(window);
    EXPECT_TRUE(report->Messages.empty());

    Run("aRefresh");
    // Refreshing builds the preview anew, so the zoom is sent again right after it.
    EXPECT_EQ(report->Codes(), (std::vector<int>{rmPreviewReport, rmZoom}));

    // Sorting: nothing while "Default" shows, then the chosen field.
    report->Messages.clear();
    Run("aSortAsc");
    Run("aSortDesc");
    EXPECT_TRUE(report->Messages.empty());
    // Index 1 is CITY, the third field of the report, because PHONE is left out of the box.
    Box("fcbSortParams")->setCurrentIndex(1);
    // Set beforehand so that the ascending sort has something to clear; the flag would otherwise
    // already be false and prove nothing.
    report->Fields[2]->Descending = true;
    Run("aSortAsc");
    ASSERT_EQ(report->Codes(), std::vector<int>{rmRunReport});
    EXPECT_EQ(std::get<TReportFieldPtr>(report->Messages.back().Payload), report->Fields[2]);
    EXPECT_FALSE(report->Fields[2]->Descending);
    Run("aSortDesc");
    EXPECT_TRUE(report->Fields[2]->Descending);
    EXPECT_EQ(std::get<TReportFieldPtr>(report->Messages.back().Payload), report->Fields[2]);

    Run("aExport");
    EXPECT_EQ(report->Codes().back(), rmExport);

    // Search: the find dialog's text.
    report->Messages.clear();
    Run("aSearch");
    QDialog* find = page->ActionHandler()->FindDialog();
    ASSERT_TRUE(find);
    EXPECT_TRUE(find->isVisible());
    // Being modeless, the dialog lets Run() return while it is open, and the test can then fill in
    // and press its button.
    EXPECT_FALSE(find->isModal());
    find->findChild<QLineEdit*>()->setText(QStringLiteral("Birch"));
    find->findChild<QPushButton*>(QStringLiteral("btnFind"))->click();
    ASSERT_EQ(report->Codes(), std::vector<int>{rmSearch});
    EXPECT_EQ(std::get<QString>(report->Messages.back().Payload), QStringLiteral("Birch"));

    // A print error is logged with the page's URL, nothing is shown, the page goes on.
    report->RaiseOnPrint = true;
    {
        // The capture lives only for this block, so the text checked comes from the print command
        // alone.
        lw::test::CapturedLog log;
        Run("aPrint");
        EXPECT_TRUE(log.Text().contains(Unbuilt)) << log.Text().toStdString();
        EXPECT_TRUE(log.Text().contains(QStringLiteral("out of paper")));
    }
    Settle();
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
    Run("aNextPage");
    EXPECT_EQ(report->Page, 2);
    EXPECT_EQ(Label(), QStringLiteral("of 2+"));

    // Leaving the page closes the report and releases the commands.
    TReportContentActionHandler* actions = page->ActionHandler();
    report->Messages.clear();
    window->Navigator()->Navigate(StartPage);
    Settle();
    ASSERT_GE(report->Messages.size(), 2u);
    // The order matters: the report is asked to close while still linked, and is detached after
    // that.
    EXPECT_EQ(report->Codes(), (std::vector<int>{rmCloseQuery, rmDetach}));
    EXPECT_FALSE(FMain->ClientActionManager()->ActiveHandlers().contains(actions));
    EXPECT_FALSE(report->Linked());
    EXPECT_TRUE(Panel()->isHidden());
    EXPECT_FALSE(MainAction("aExport")->Enabled());
    // What a left page kept bound (zoom and page change) reaches nothing.
    EXPECT_FALSE(MainAction("aRefresh")->OnExecute().Live());
    report->Messages.clear();
    EXPECT_TRUE(MainAction("aZoom")->Enabled());
    EXPECT_TRUE(MainAction("aPageChange")->Enabled());
    // Both actions stay enabled after the page is left, so they are tried through the boxes and
    // directly; the report must not receive a message either way.
    Choose(Box("fcbZoom"), 3);
    Choose(Box("fcbPages"), 0);
    Run("aZoom");
    Run("aPageChange");
    EXPECT_TRUE(report->Messages.empty());
}

TEST_F(ReportPagesTest, TwoWindowsKeepTheirOwnPanelState)
{
    TfrmNavigator* first = nullptr;
    TfrmNavigator* second = nullptr;
    TScriptedReport* one = OpenScripted(3, &first);
    TScriptedReport* two = OpenScripted(10, &second);
    // The window opened last is the active one, so these three settings belong to the second
    // report: page 10, zoom index 4 and sort field NAME.
    Run("aLastPage");
    Choose(Box("fcbZoom"), 4);
    Box("fcbSortParams")->setCurrentIndex(0);

    Activate(first);
    // The first window still shows its own count, untouched by the jump to the end in the second.
    EXPECT_EQ(Label(), QStringLiteral("of 1+"));
    Run("aNextPage");
    Run("aNextPage");
    // Page 3 was reached by the second Next; this one stays there and settles the count at "of 3".
    Run("aNextPage");
    Choose(Box("fcbZoom"), 7);
    Box("fcbSortParams")->setCurrentIndex(1);
    EXPECT_EQ(one->Page, 3);
    EXPECT_EQ(two->Page, 10);

    struct Expected {
        TfrmNavigator* window;
        const char* label;
        QStringList pages;
        int page;
        int zoom;
        QString sort;
    } const expected[] = {
        {second, "of 10", PageItems(10, false), 10, 4, QStringLiteral("NAME")},
        {first, "of 3", PageItems(3, false), 3, 7, QStringLiteral("CITY")},
        {second, "of 10", PageItems(10, false), 10, 4, QStringLiteral("NAME")},
    };
    // The second window comes up twice, before and after the first, so that showing the first
    // window's state must not have overwritten what was kept for the second.
    for (const Expected& e : expected) {
        Activate(e.window);
        SCOPED_TRACE(e.label);
        EXPECT_FALSE(Panel()->isHidden());
        EXPECT_EQ(Label(), QLatin1String(e.label));
        EXPECT_EQ(Items(Box("fcbPages")), e.pages);
        EXPECT_EQ(Box("fcbPages")->currentIndex() + 1, e.page);
        EXPECT_EQ(Box("fcbZoom")->currentIndex(), e.zoom);
        EXPECT_EQ(Box("fcbSortParams")->currentText(), e.sort);
        EXPECT_EQ(Items(Box("fcbSortParams")), (QStringList{QStringLiteral("NAME"), QStringLiteral("CITY")}));
        EXPECT_TRUE(MainAction("aExport")->Enabled());
    }
    // The commands act on the window shown.
    one->Messages.clear();
    // The loop ended on the second window, so its report goes from page 10 to 1 and the other one
    // hears nothing.
    Run("aFirstPage");
    EXPECT_EQ(two->Page, 1);
    EXPECT_TRUE(one->Messages.empty());

    // A window without a report page hides the panel and disables Export.
    Open(StartPage);
    EXPECT_TRUE(Panel()->isHidden());
    EXPECT_FALSE(MainAction("aExport")->Enabled());
}

namespace {

// Searches depth first, a node before its children, and returns the first whose URL ends with the
// given text, so the caller need not know the path leading to it. A null start node or no match
// gives null.
TContentNode* FindNode(TContentNode* node, const QString& urlEnd)
{
    if (!node)
        return nullptr;
    if (node->GetURL().endsWith(urlEnd))
        return node;
    for (int i = 0; i < node->GetChildCount(); ++i)
        if (TContentNode* found = FindNode(node->GetChild(i), urlEnd))
            return found;
    return nullptr;
}

}  // namespace

TEST_F(ReportPagesTest, TheCustomerListPagesThroughTheRealViewer)
{
    // From the Reports menu, as the user opens it.
    const int url = int(FMain->ReportURLs().indexOf(CustomerList));
    ASSERT_GE(url, 0);
    // The menu actions are numbered by the URL's position in the list, so the index found above
    // selects the action.
    lw::ui::Action* menu = FMain->FindAction(QStringLiteral("aReport%1").arg(url));
    ASSERT_TRUE(menu);
    menu->Execute();
    Settle();
    auto* window = qobject_cast<TfrmNavigator*>(FMain->MdiArea()->activeSubWindow()->widget());
    ASSERT_TRUE(window);
    // A guarded pointer, which turns null when the form is destroyed; the end of the test relies
    // on that.
    QPointer<TReportForm> form = window->Navigator()->ContentPane()->ClientPanel()->findChild<TReportForm*>();
    ASSERT_TRUE(form);
    // Held weakly, since a shared pointer here would itself keep the factory alive and the final
    // expired() check would fail.
    std::weak_ptr<TReportFactory> factory = form->GetFactory();
    EXPECT_FALSE(factory.expired());
    EXPECT_FALSE(form->CRViewer->DisplayToolbar());
    const int pages = form->CRViewer->PageCount();
    // The steps below open page 3 and expect "of 2+" with three items after one Next, so a shorter
    // list would not do.
    ASSERT_GE(pages, 3);
    EXPECT_FALSE(Panel()->isHidden());
    EXPECT_EQ(Label(), QStringLiteral("of 1+"));
    EXPECT_EQ(Items(Box("fcbSortParams")),
              (QStringList{QStringLiteral("NAME"), QStringLiteral("CITY"), QStringLiteral("CREDIT_LIMIT")}));

    Run("aNextPage");
    EXPECT_EQ(Label(), QStringLiteral("of 2+"));
    EXPECT_EQ(Items(Box("fcbPages")), PageItems(3, true));
    EXPECT_EQ(form->CRViewer->CurrentPageNumber(), 2);
    Run("aLastPage");
    EXPECT_EQ(Label(), QStringLiteral("of %1").arg(pages));
    EXPECT_EQ(Items(Box("fcbPages")), PageItems(pages, false));
    EXPECT_EQ(form->CRViewer->CurrentPageNumber(), pages);
    // Index 2 is page 3. The end is already known from the jump to the last page, so label and
    // list must keep the full count.
    Choose(Box("fcbPages"), 2);
    EXPECT_EQ(Label(), QStringLiteral("of %1").arg(pages));
    EXPECT_EQ(Items(Box("fcbPages")), PageItems(pages, false));
    EXPECT_EQ(Box("fcbPages")->currentIndex(), 2);
    EXPECT_EQ(form->CRViewer->CurrentPageNumber(), 3);
    Choose(Box("fcbZoom"), 5);
    // Zoom index 5 has to arrive in the viewer as 150, so this covers the whole way from the box
    // to the real report.
    EXPECT_EQ(form->CRViewer->ZoomLevel(), 150);

    // The same report from the content tree's report node.
    TfrmNavigator* tree = Open(QStringLiteral("acc://ledgerwick/reports/"));
    TContentNode* node = FindNode(tree->Navigator()->ContentTree()->RootNode(),
                                  QStringLiteral("de_customers_list.rpt?package=Lists"));
    ASSERT_TRUE(node);
    tree->Navigator()->ContentTree()->SelectNode(node);
    Settle();
    ASSERT_TRUE(Page(tree));
    QPointer<TReportForm> fromTree = tree->Navigator()->ContentPane()->ClientPanel()->findChild<TReportForm*>();
    ASSERT_TRUE(fromTree);
    EXPECT_EQ(fromTree->windowTitle(), QStringLiteral("Customer List"));
    EXPECT_EQ(Label(), QStringLiteral("of 1+"));
    Run("aNextPage");
    Run("aNextPage");
    // Counts from this window's own page 1: two Next give page 3 with the end still unknown,
    // although the other window has already seen the last page of the same report.
    EXPECT_EQ(Label(), QStringLiteral("of 3+"));
    EXPECT_EQ(fromTree->CRViewer->CurrentPageNumber(), 3);
    EXPECT_EQ(form->CRViewer->CurrentPageNumber(), 3);   // the other window's stays

    // Closing the windows frees the report's container and factory.
    window->SubWindow()->close();
    tree->SubWindow()->close();
    Settle();
    // Closing may leave objects queued for deferred deletion, so those are delivered explicitly,
    // and events settle once more before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settle();
    EXPECT_FALSE(form);
    EXPECT_FALSE(fromTree);
    EXPECT_TRUE(factory.expired());
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

TEST_F(ReportPagesTest, APrintContextReportBindsThePanel)
{
    lw::test::Exec(*FOwner, QStringLiteral("UPDATE RPT_DEFINITIONS SET CONSTRAINT_TEXT = 'CDECustomer.lst'"
                                           " WHERE NAME = 'de_customers_list'"));
    // The managers are created again after the update, so that they work from the changed
    // definition; this has to happen before the page is opened.
    FManage->CreateReportManagers();
    TfrmNavigator* window = Open(QStringLiteral("acc://ledgerwick/CDECustomer.rpt"));
    ASSERT_TRUE(Page(window));
    EXPECT_TRUE(Page(window)->Report());
    auto* form = window->Navigator()->ContentPane()->ClientPanel()->findChild<TReportForm*>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Customer List"));
    EXPECT_FALSE(Panel()->isHidden());
    EXPECT_TRUE(MainAction("aExport")->Enabled());
    // Reached through another kind of URL, the page must still bind its own handler, so Next below
    // moves the real viewer to page 2.
    EXPECT_TRUE(Bound(Page(window), "aNextPage"));
    Run("aNextPage");
    EXPECT_EQ(form->CRViewer->CurrentPageNumber(), 2);
    EXPECT_EQ(Label(), QStringLiteral("of 2+"));
}
