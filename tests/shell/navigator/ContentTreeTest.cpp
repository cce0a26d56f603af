// The content tree over the demo's section files and small files of the tests' own.
#include "NavigatorFixture.h"

#include "shell/navigator/ContentNode.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/ContentTree.h"
#include "shell/navigator/Navigator.h"

#include "platform/core/Url.h"
#include "platform/ui/actions/ActionManager.h"

#include <QFile>
#include <QLabel>
#include <QTreeWidget>

namespace {

// A new navigator window is already on this page: tests compare the tree's root and the first
// history entry with it without navigating there first.
const QString Company = QStringLiteral("acc://ledgerwick/company/company.fp");
// The closing slash marks a folder, with no document behind it. The Contacts node gives back this
// very text, so the constant serves both to find the node and to check its URL.
const QString Contacts = QStringLiteral("acc://ledgerwick/company/contacts/");
const QString CustomersList = QStringLiteral("acc://ledgerwick/company/contacts/customers/CDECustomer.lst");

// Builds the line that HandlerLog() holds after a page is opened. The matching line for leaving a
// page is "close " plus the URL, written out where it is needed.
QString OpenLine(const QString& url)
{
    return QStringLiteral("open ") + url;
}

}  // namespace

// Walks one tree through three sections. The lookups at the start work on the company section,
// which the new window has already loaded, so they need no navigation before them.
TEST_F(NavigatorTest, NodeUrlsFollowTheNodePathsAndFindingOneSkipsUnmatchedSegments)
{
    TfrmNavigator* window = NewWindow();
    TContentTree* tree = window->Navigator()->ContentTree();
    EXPECT_EQ(tree->RootNode()->GetURL(), Company);
    const TContentNode* contacts = tree->FindNodeByURL(Contacts);
    ASSERT_TRUE(contacts);
    EXPECT_EQ(contacts->Caption(), QStringLiteral("Contacts"));
    EXPECT_EQ(contacts->GetURL(), Contacts);   // a group without resource is a folder
    const TContentNode* customers = tree->FindNodeByURL(CustomersList);
    ASSERT_TRUE(customers);
    EXPECT_EQ(customers->GetURL(), CustomersList);
    // The segment "nothing" matches no child of the company node and is passed over; contacts and
    // customers then match in turn. The document x.lst differs from the node's CDECustomer.lst and
    // does not stop the match, so the result is the customers node.
    EXPECT_EQ(tree->FindNodeByURL(QStringLiteral("acc://ledgerwick/company/nothing/contacts/customers/x.lst")), customers);
    // The lookup searches just the section that is loaded. This page belongs to customers while
    // the tree holds company, so the result is null and not the root.
    EXPECT_EQ(tree->FindNodeByURL(QStringLiteral("acc://ledgerwick/customers/customer.fp")), nullptr);
    // A URL without a section has nothing to compare with the root, which gives null as well.
    EXPECT_EQ(tree->FindNodeByURL(QStringLiteral("acc://ledgerwick/")), nullptr);
    // The main window's chart-of-accounts page and the account information both select the chart.
    EXPECT_EQ(tree->FindNodeByURL(QStringLiteral("acc://ledgerwick/company/chart_of_accounts/AccountInformation.frm?AccountNo=1000")),
              tree->FindNodeByURL(QStringLiteral("acc://ledgerwick/company/chart_of_accounts/CAEAccount.lst?tree=true")));

    // The child's resource is a complete address of its own. It has to come back unchanged, with
    // the space unescaped, and not be appended to the path of the web node.
    WriteSection(QStringLiteral("web"), SectionXml(QStringLiteral("TGroupNode"), QStringLiteral("web"), QString(),
                                                   QStringLiteral("Web"),
                                                   {NodeXml(QStringLiteral("TWebContentNode"), QStringLiteral("site"),
                                                            QStringLiteral("http://example.com/a b.html"),
                                                            QStringLiteral("Site"))}));
    window->Navigator()->Navigate(QStringLiteral("acc://ledgerwick/web/"));
    // An assertion that stops the test, since the checks below take child 0 without looking at it
    // for null.
    ASSERT_EQ(tree->RootNode()->GetChildCount(), 1);
    EXPECT_EQ(tree->RootNode()->GetURL(), QStringLiteral("acc://ledgerwick/web/"));
    EXPECT_EQ(tree->RootNode()->GetChild(0)->GetURL(), QStringLiteral("http://example.com/a b.html"));

    // After the switch the root node, the section name and the current URL must all tell of the
    // same section; the tree object itself is still the one taken from the window at the start.
    window->Navigator()->Navigate(QStringLiteral("acc://ledgerwick/reports/"));
    EXPECT_EQ(tree->RootNode()->GetURL(), QStringLiteral("acc://ledgerwick/reports/"));
    EXPECT_EQ(tree->CurrentSection(), QStringLiteral("reports"));
    EXPECT_EQ(tree->GetCurrentURL(), QStringLiteral("acc://ledgerwick/reports/"));
}

// The section file is replaced on disk while its tree is on screen. The header label then tells
// which version is loaded: "Company" is the one read at the start, "Changed" the one written here.
TEST_F(NavigatorTest, TheSectionFileIsReadOnlyWhenANavigationEntersAnotherSection)
{
    TfrmNavigator* window = NewWindow();
    TNavigator* navigator = window->Navigator();
    TContentTree* tree = navigator->ContentTree();
    EXPECT_EQ(tree->HeaderLabel()->text(), QStringLiteral("Company"));
    // The new file describes a root without children. Finding Contacts in the next step therefore
    // proves that the old tree is still in use, beyond what the header says.
    WriteSection(QStringLiteral("company"), SectionXml(QStringLiteral("TGroupNode"), QStringLiteral("company"),
                                                       QStringLiteral("company.fp"), QStringLiteral("Changed")));
    // Contacts lies in the section already loaded, so this navigation moves the selection and
    // leaves the file alone. The pane's header and the window's title take the caption of the
    // selected node.
    navigator->Navigate(Contacts);
    EXPECT_EQ(tree->HeaderLabel()->text(), QStringLiteral("Company"));
    EXPECT_EQ(tree->SelectedNode()->Caption(), QStringLiteral("Contacts"));
    EXPECT_EQ(navigator->ContentPane()->HeaderLabel()->text(), QStringLiteral("Contacts"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Contacts"));
    // Leaving for another section is what makes the later return count as an entry.
    navigator->Navigate(QStringLiteral("acc://ledgerwick/customers/customer.fp"));
    EXPECT_EQ(tree->HeaderLabel()->text(), QStringLiteral("Customers"));
    // Though company was loaded before, coming back reads its file again: nothing of the earlier
    // tree is kept for reuse.
    navigator->Navigate(Company);
    EXPECT_EQ(tree->HeaderLabel()->text(), QStringLiteral("Changed"));
}

// Covers two points of failure: the root's own class is unknown, so nothing can be built, or a
// later child's class is, when part of the tree already exists.
TEST_F(NavigatorTest, AnUnknownNodeClassFailsWithItsNameAndLeavesNoLiveSelection)
{
    TfrmNavigator* window = NewWindow();
    TNavigator* navigator = window->Navigator();
    TContentTree* tree = navigator->ContentTree();
    WriteSection(QStringLiteral("odd"), SectionXml(QStringLiteral("TOddNode"), QStringLiteral("odd"), QString(),
                                                   QStringLiteral("Odd")));
    // The navigator puts the URL in front of the inner message and raises again, so the text names
    // both the page asked for and the class that could not be created.
    EXPECT_EQ(RaisedText([&] { navigator->Navigate(QStringLiteral("acc://ledgerwick/odd/")); }),
              QStringLiteral("Error navigating to url:acc://ledgerwick/odd/ exception Cannot Create Node Element "
                             "Instance Unknown Class: TOddNode"));

    // A child of an unknown class: what was built before it stays, owned and inert.
    WriteSection(QStringLiteral("half"),
                 SectionXml(QStringLiteral("TGroupNode"), QStringLiteral("half"), QString(), QStringLiteral("Half"),
                            {NodeXml(QStringLiteral("TGroupNode"), QStringLiteral("one"), QStringLiteral("one.fp"),
                                     QStringLiteral("One")),
                             NodeXml(QStringLiteral("TOddChildNode"), QStringLiteral("two"), QString(),
                                     QStringLiteral("Two"))}));
    // Nodes are built in file order. "one" comes before the unknown class and is finished, "two"
    // raises, which leaves a root with a single child.
    EXPECT_EQ(RaisedText([&] { navigator->Navigate(QStringLiteral("acc://ledgerwick/half/")); }),
              QStringLiteral("Error navigating to url:acc://ledgerwick/half/ exception Cannot Create Node Element "
                             "Instance Unknown Class: TOddChildNode"));
    // The section name stays empty after the failure. If it already said "half", the navigation at
    // the end would count as a move within the section and would not pick up the corrected file.
    EXPECT_TRUE(tree->CurrentSection().isEmpty());
    ASSERT_TRUE(tree->RootNode());
    ASSERT_EQ(tree->RootNode()->GetChildCount(), 1);
    // The half-built node still has its item in the tree widget, so a user could click on it; the
    // next steps do just that.
    QTreeWidgetItem* one = tree->RootNode()->GetChild(0)->TreeItem();
    ASSERT_TRUE(one);
    // Drops the lines of the earlier navigations, so that anything found afterwards comes from
    // selecting the leftover item.
    HandlerLog().Lines.clear();
    tree->TreeView()->setCurrentItem(one);
    Process();
    EXPECT_TRUE(HandlerLog().Lines.isEmpty());
    // The next navigation reads the section again.
    WriteSection(QStringLiteral("half"), SectionXml(QStringLiteral("TGroupNode"), QStringLiteral("half"), QString(),
                                                    QStringLiteral("Whole")));
    navigator->Navigate(QStringLiteral("acc://ledgerwick/half/"));
    EXPECT_EQ(tree->HeaderLabel()->text(), QStringLiteral("Whole"));
    // The two failures reached the caller as exceptions and were taken by RaisedText; none of them
    // was reported a second time through FErrors.
    EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(NavigatorTest, ANodeEntityWithoutNodeGetsNoItem)
{
    TNavigator* navigator = NewWindow()->Navigator();
    // A child entry that names a node class but holds no node. It is written as raw text because
    // NodeXml is used for entries that do describe one.
    const QString bare = QStringLiteral("<ENTITY Type=\"Object\" ClassName=\"TSubNodes\">"
                                        "<ENTITY Type=\"Simple\" Name=\"NodeClassName\" Value=\"TGroupNode\"/></ENTITY>");
    WriteSection(QStringLiteral("bare"),
                 SectionXml(QStringLiteral("TGroupNode"), QStringLiteral("bare"), QString(), QStringLiteral("Bare"),
                            {bare, NodeXml(QStringLiteral("TGroupNode"), QStringLiteral("kept"), QStringLiteral("k.fp"),
                                           QStringLiteral("Kept"))}));
    navigator->Navigate(QStringLiteral("acc://ledgerwick/bare/"));
    TContentTree* tree = navigator->ContentTree();
    // Both entries become child nodes, but just the second gets a tree item. Positions in the two
    // structures therefore differ: "Kept" is child 1 of the root node and child 0 of the root
    // item. Code that goes from a node to its item must use TreeItem(), which can be null, and not
    // the index.
    EXPECT_EQ(tree->RootNode()->GetChildCount(), 2);
    EXPECT_EQ(tree->RootNode()->GetChild(0)->TreeItem(), nullptr);
    ASSERT_EQ(tree->RootNode()->TreeItem()->childCount(), 1);
    EXPECT_EQ(tree->RootNode()->TreeItem()->child(0)->text(0), QStringLiteral("Kept"));
}

TEST_F(NavigatorTest, AMissingOrOutsideSectionFileLeavesTheTreeAsItWas)
{
    TNavigator* navigator = NewWindow()->Navigator();
    TContentTree* tree = navigator->ContentTree();
    navigator->Navigate(Contacts);
    // The nodes are kept as pointers, not as captions: the same address later shows that the tree
    // was left alone, where an equal caption could also come from a tree built anew.
    const TContentNode* root = tree->RootNode();
    const TContentNode* selected = tree->SelectedNode();
    // A file that a quoted "../" section would reach, one folder up from the section files.
    FProgramDir->WriteFile(QStringLiteral("x.xml"), SectionXml(QStringLiteral("TGroupNode"), QStringLiteral("x"),
                                                              QString(), QStringLiteral("Outside")));
    const QString files = FProgramDir->Path() + QStringLiteral("/NavigatorFiles/");
    // A quoted section goes into the file name as it stands, with ".xml" added: ".." becomes
    // "...xml", and the backslash in "a\b" turns into a slash. The second case leads to x.xml in
    // the program folder, which does exist, yet it must fail with the same message as a file that
    // is missing.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("acc://ledgerwick/nosuch/page.fp"), files + QStringLiteral("nosuch.xml")},
        {QStringLiteral("acc://ledgerwick/\"../x\"/page.fp"), files + QStringLiteral("../x.xml")},
        {QStringLiteral("acc://ledgerwick/\"..\"/page.fp"), files + QStringLiteral("...xml")},
        {QStringLiteral("acc://ledgerwick/\"a\\b\"/page.fp"), files + QStringLiteral("a/b.xml")},
    };
    for (const auto& [url, file] : cases) {
        EXPECT_EQ(RaisedText([&] { navigator->Navigate(url); }),
                  QStringLiteral("Error navigating to url:%1 exception Cannot open file \"%2\". No such file or directory")
                      .arg(url, file))
            << url.toStdString();
        // Checked after each case, so the cases run one after another on the same untouched tree
        // and a failure in one cannot hide behind the next.
        EXPECT_EQ(tree->CurrentSection(), QStringLiteral("company"));
        EXPECT_EQ(tree->RootNode(), root);
        EXPECT_EQ(tree->SelectedNode(), selected);
        EXPECT_EQ(tree->HeaderLabel()->text(), QStringLiteral("Company"));
    }
}

TEST_F(NavigatorTest, AClickNavigatesOnceAndUpLevelGoesToTheParentOnce)
{
    TNavigator* navigator = NewWindow()->Navigator();
    TContentTree* tree = navigator->ContentTree();
    HandlerLog().Lines.clear();
    // Selects the item in the widget instead of calling Navigate, so the navigation has to start
    // from the tree's own selection.
    tree->TreeView()->setCurrentItem(tree->FindNodeByURL(CustomersList)->TreeItem());
    Process();
    // The exact list matters: if selecting the node during the navigation set off another one,
    // further close and open lines would follow. The old page is closed before the new one opens.
    EXPECT_EQ(HandlerLog().Lines, (QStringList{QStringLiteral("close ") + Company, OpenLine(CustomersList)}));
    EXPECT_EQ(navigator->History(), (QStringList{Company, CustomersList}));
    EXPECT_EQ(navigator->ContentPane()->ImageIndex(), 52);   // IMG_ID_CUSTOMER_LIST

    lw::ui::Action* up = FMain->ActionManager()->FindAction(QStringLiteral("aLevelUp"));
    HandlerLog().Lines.clear();
    // Goes to the parent in the tree, not to the page visited before. From the customers list that
    // is Contacts, while the previous page was Company.
    up->Execute();
    Process();
    EXPECT_EQ(HandlerLog().Lines, (QStringList{QStringLiteral("close ") + CustomersList, OpenLine(Contacts)}));
    // Going up adds an entry and takes none away: Company, the customers list and Contacts make
    // three.
    EXPECT_EQ(navigator->History().size(), 3);
    up->Execute();
    Process();
    EXPECT_EQ(tree->SelectedNode(), tree->RootNode());
    EXPECT_FALSE(up->Enabled());
    HandlerLog().Lines.clear();
    // The command has switched itself off at the root. It is enabled by hand so that Execute gets
    // past that state and the missing parent alone has to stop it.
    up->SetEnabled(true);
    up->Execute();   // on the root: nothing
    Process();
    EXPECT_TRUE(HandlerLog().Lines.isEmpty());
    // The second step up to the root made the fourth entry; the forced one added none.
    EXPECT_EQ(navigator->History().size(), 4);
}

TEST_F(NavigatorTest, TheNavigationPaneCommandHidesAndShowsTheTree)
{
    TContentTree* tree = NewWindow()->Navigator()->ContentTree();
    // The command belongs to the main window's action manager, yet it acts on the tree of the
    // navigator window opened above.
    lw::ui::Action* pane = FMain->ActionManager()->FindAction(QStringLiteral("aNavigationPane"));
    EXPECT_TRUE(pane->Checked());
    pane->Execute();
    // isHidden() reports whether the panel itself was hidden, so the result does not depend on
    // whether its parent windows are on screen.
    EXPECT_TRUE(tree->TreePanel()->isHidden());
    pane->Execute();
    EXPECT_FALSE(tree->TreePanel()->isHidden());
    EXPECT_TRUE(pane->Checked());
}

TEST_F(NavigatorTest, TheSectionButtonFollowsTheSectionAndOpensItsPage)
{
    TfrmNavigator* window = NewWindow();
    TNavigator* navigator = window->Navigator();
    lw::ui::Action* company = window->amDomains()->FindAction(QStringLiteral("aCompany"));
    lw::ui::Action* items = window->amDomains()->FindAction(QStringLiteral("aItems"));
    lw::ui::Action* banking = window->amDomains()->FindAction(QStringLiteral("aBanking"));
    EXPECT_TRUE(company->Checked());
    // The section changes here, but no button takes the mark, and the one set before stays:
    // company remains checked although the tree has left its section.
    navigator->Navigate(QStringLiteral("acc://ledgerwick/items/inventory.fp"));   // its button reads "Inventory"
    EXPECT_TRUE(company->Checked());
    EXPECT_FALSE(items->Checked());
    banking->Execute();
    Process();
    // The button leads to the section's own page banking.fp, not to the bare folder URL.
    EXPECT_EQ(navigator->History().last(), QStringLiteral("acc://ledgerwick/banking/banking.fp"));
    EXPECT_TRUE(banking->Checked());
    EXPECT_FALSE(company->Checked());
    EXPECT_EQ(navigator->ContentTree()->HeaderLabel()->text(), QStringLiteral("Banking"));
}

TEST_F(NavigatorTest, TheDemoSectionFilesLoadAndTheirPagesReachKnownKinds)
{
    TNavigator* navigator = NewWindow()->Navigator();
    TContentTree* tree = navigator->ContentTree();
    // The kinds the handlers of the program serve.
    const QStringList kinds = {QStringLiteral("fp"),  QStringLiteral("lst"), QStringLiteral("frm"), QString(),
                               QStringLiteral("rpt"), QStringLiteral("acn"), QStringLiteral("chm")};
    // The names that a .frm page may carry, without the extension; a new form page in a section
    // file needs its entry here.
    const QStringList forms = {"ARAgingSummary",     "APAgingSummary", "CheckRegister",  "MTLedger",
                               "BankReconcilation",  "PaymentChargesAdjustments",        "CustomerPaymentsAdjustments",
                               "DepositFunds",       "PrintChecks",    "InvRecAll",      "PayBillAll",
                               "OpeningBalance",     "AccountInformation",               "PhysicalAdjustment"};
    // Counts over all six sections, so that the final check fails if the files load but yield next
    // to nothing.
    int nodes = 0;
    for (const char* section : {"company", "customers", "vendors", "items", "banking", "reports"}) {
        const QString url = QStringLiteral("acc://ledgerwick/%1/").arg(QLatin1String(section));
        // RaisedText answers with this fixed text when the call raises nothing, so a failure
        // prints the exception's message in its place.
        ASSERT_EQ(RaisedText([&] { navigator->Navigate(url); }), QStringLiteral("(nothing raised)")) << section;
        // Kept in a std::function because the lambda calls itself for the children, which a lambda
        // stored in an auto variable cannot do by its own name.
        std::function<void(const TContentNode&)> visit = [&](const TContentNode& node) {
            ++nodes;
            EXPECT_TRUE(node.TreeItem()) << node.Name().toStdString();
            const lw::UrlParts parts = lw::UrlParts::Parse(node.GetURL());
            EXPECT_EQ(parts.Protocol, QStringLiteral("acc")) << node.GetURL().toStdString();
            // The empty string among the kinds admits folder URLs, which have no document and so
            // no extension.
            EXPECT_TRUE(kinds.contains(parts.Extension())) << node.GetURL().toStdString();
            if (parts.Extension() == QLatin1String("frm")) {
                // chopped(4) takes off ".frm": "DepositFunds.frm" is looked up as "DepositFunds".
                EXPECT_TRUE(forms.contains(parts.Document.chopped(4))) << node.GetURL().toStdString();
            }
            EXPECT_NE(node.ImageIndex(), 0) << node.GetURL().toStdString();
            // Each node must be found again by its own URL. Two nodes of a section with the same
            // URL would fail here, since the lookup can return just one of them.
            EXPECT_EQ(tree->FindNodeByURL(node.GetURL()), &node) << node.GetURL().toStdString();
            for (int i = 0; i < node.GetChildCount(); ++i)
                visit(*node.GetChild(i));
        };
        visit(*tree->RootNode());
    }
    EXPECT_GT(nodes, 50);
    // The main window's pages select their nodes.
    for (const char* page : {"acc://ledgerwick/company/inventory/items/BranchInventory.lst?tree=true",
                             "acc://ledgerwick/customers/customer_profile/address_info/state_provinces/CDELocation.lst",
                             "acc://ledgerwick/vendors/bills_list/CDEBill.lst",
                             "acc://ledgerwick/company/documents/sale_documents/ReturnPO_list/CDEReturnSO.lst?needinactive=false",
                             "acc://ledgerwick/items/Physical_Adjustment/PhysicalAdjustment.frm"}) {
        navigator->Navigate(QLatin1String(page));
        ASSERT_TRUE(tree->SelectedNode()) << page;
        // The whole URL is compared, with its query, so "?tree=true" in the section file must
        // match what the main window opens.
        EXPECT_EQ(tree->SelectedNode()->GetURL(), QLatin1String(page));
    }
    // The help root reads the program folder's help file.
    QFile help(QStringLiteral(LW_DATA_DIR "/Help/Accounting.chm"));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    // The test runs on a program folder of its own, so the help file has to be copied there before
    // the help section is entered.
    FProgramDir->WriteFile(QStringLiteral("Help/Accounting.chm"), help.readAll());
    EXPECT_EQ(RaisedText([&] { navigator->Navigate(QStringLiteral("acc://ledgerwick/help/")); }), QStringLiteral("(nothing raised)"));
    EXPECT_GT(tree->RootNode()->GetChildCount(), 0);
}
