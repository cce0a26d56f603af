/*
 * Drives a real navigator window over pages stored in compressed help files and reads back what
 * the embedded viewer shows, then does the same for the separate help window and its popups. The
 * set-up copies the demo's help files into the program directory, and tests that need known text
 * overwrite them with the fixture file before the page or window is opened. Navigation results are
 * checked in three places: the viewer's text, the handler log of the recording pages and the
 * collected errors. The last test leaves the fixture aside and checks the demo's own files against
 * each other.
 */
#include "NavigatorFixture.h"

#include "shell/navigator/CHMContentHandler.h"
#include "shell/navigator/CHMRootNode.h"
#include "shell/navigator/ContentNode.h"
#include "shell/navigator/ContentPane.h"
#include "shell/navigator/ContentTree.h"
#include "shell/navigator/FPContentHandler.h"
#include "shell/main/HelpHook.h"
#include "shell/navigator/Navigator.h"
#include "shell/navigator/WebContentHandler.h"

#include "platform/core/ProgramInfo.h"
#include "platform/core/Url.h"
#include "platform/help/ChmFile.h"
#include "platform/help/Sitemap.h"
#include "platform/help/viewer/HelpViewer.h"
#include "platform/ui/app/HelpHook.h"
#include "support/core/TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

namespace {

// A file that cannot be opened yields an empty array, the same as an empty file, so a wrong path
// shows up only in the expectations that follow.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString FixtureChm = QStringLiteral(LW_DATA_DIR "/../tests/data/help/fixture.chm");

// Clicks the first occurrence of the text, and the search ignores case, so the text must not
// appear earlier on the page outside the link. A failed assertion leaves only this helper; the
// calling test runs on.
void ClickLink(lw::help::HelpViewer& viewer, const QString& text)
{
    const QTextCursor found = viewer.document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor inside(viewer.document());
    // One character past the start of the match puts the click inside the link rather than on its
    // edge. cursorRect gives viewport coordinates, which is why the click goes to the viewport and
    // not to the viewer.
    inside.setPosition(found.selectionStart() + 1);
    QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, viewer.cursorRect(inside).center());
}

// The real start, web and help pages at their places in the table, recording pages for
// the rest, the demo's section and help files.
class HelpPagesTest : public NavigatorTest {
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        // The table is emptied after the base set-up, so the tests run against the registrations
        // below.
        ClearContentHandlers();
        RegisterContentHandler<TRecordingPage>(QStringLiteral("TRecordingPage"), QStringLiteral("acc"), QStringLiteral("rpt"));
        RegisterContentHandler<TFPContentHandler>(QStringLiteral("TFPContentHandler"), QStringLiteral("acc"), QStringLiteral("fp"));
        RegisterContentHandler<TTransientPage>(QStringLiteral("TTransientPage"), QStringLiteral("acc"), QStringLiteral("acn"));
        // The entry with an empty extension serves addresses that name no file type.
        RegisterContentHandler<TRecordingPage>(QStringLiteral("TRecordingPage"), QStringLiteral("acc"), QString());
        RegisterContentHandler<TRecordingPage>(QStringLiteral("TRecordingPage"), QStringLiteral("acc"), QStringLiteral("lst"));
        // "@ANY" takes whatever extension the address has; page.html under the file scheme ends up
        // at this handler in WebPageShowsAFile.
        RegisterContentHandler<TWebContentHandler>(QStringLiteral("TWebContentHandler"), QStringLiteral("http"), QStringLiteral("@ANY"));
        RegisterContentHandler<TWebContentHandler>(QStringLiteral("TWebContentHandler"), QStringLiteral("file"), QStringLiteral("@ANY"));
        RegisterContentHandler<TCHMContentHandler>(QStringLiteral("TCHMContentHandler"), QStringLiteral("acc"), QStringLiteral("chm"));
        RegisterContentHandler<TRecordingPage>(QStringLiteral("TRecordingPage"), QStringLiteral("acc"), QStringLiteral("frm"));
        // The tests work on copies in the program directory, so they can replace a help file
        // without touching the data directory.
        FProgramDir->WriteFile(QStringLiteral("NavigatorFiles/pages.chm"), ReadFile(QStringLiteral(LW_DATA_DIR "/NavigatorFiles/pages.chm")));
        FProgramDir->WriteFile(QStringLiteral("Help/Accounting.chm"), ReadFile(QStringLiteral(LW_DATA_DIR "/Help/Accounting.chm")));
    }
    void TearDown() override
    {
        // THelpHook keeps its windows outside the fixture, and they have the main window as
        // parent, so they are closed here while that window still exists.
        THelpHook::CloseAll();
        NavigatorTest::TearDown();
    }

    // Gives null when the current page is not a browser page. The browser belongs to its page, so
    // ask again after navigating to another page instead of keeping the pointer.
    static lw::help::HelpViewer* BrowserOf(TfrmNavigator* window)
    {
        auto* page = dynamic_cast<TBrowserContentHandler*>(window->Navigator()->ContentPane()->CurrentHandler());
        return page ? page->Browser() : nullptr;
    }
};

}  // namespace

TEST_F(HelpPagesTest, StartPageShowsThePageOfItsSectionAndHandsLinksToTheNavigator)
{
    TfrmNavigator* window = NewWindow();
    Process();
    // The part before "::" is the help file on disk, with backslashes; the part after it is the
    // stream within that file. Here company.fp leads to the stream /company/company.html in
    // pages.chm.
    const QString address = QStringLiteral("mk:@MSITStore:") + lw::ProgramDir() +
                            QStringLiteral("\\NavigatorFiles\\pages.chm::/company/company.html");
    EXPECT_EQ(TFPContentHandler::PageAddress(QStringLiteral("acc://ledgerwick/company/company.fp")), address);
    lw::help::HelpViewer* browser = BrowserOf(window);
    ASSERT_NE(browser, nullptr);
    // The viewer reports its address with forward slashes throughout, so the expected one is
    // converted before the comparison.
    EXPECT_EQ(browser->Address(), QString(address).replace(QLatin1Char('\\'), QLatin1Char('/')));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Lists and registers")));
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join(QLatin1Char('\n')).toStdString();

    // A link of the page: the browser stays, the navigator goes there once, undecoded.
    FProgramDir->WriteFile(QStringLiteral("NavigatorFiles/pages.chm"), ReadFile(FixtureChm));
    // pages.chm has just been replaced under the same name while the window is open, so this page
    // has to come from the new contents.
    window->Navigator()->Navigate(QStringLiteral("acc://ledgerwick/company/linktest.fp"));
    browser = BrowserOf(window);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->toPlainText().contains(QStringLiteral("Link test page")));
    const QString before = browser->Address();
    // Drops what earlier navigations logged, so that the lines below stem from the click alone.
    HandlerLog() = {};
    ClickLink(*browser, QStringLiteral("Account 10A"));
    EXPECT_EQ(browser->Address(), before);
    // The click only queues the navigation. Nothing may open until Process() runs, because the new
    // page replaces this one, whose mouse event would still be in progress.
    EXPECT_TRUE(HandlerLog().Lines.isEmpty());
    Process();
    // %41 is an encoded "A", so a decoded address would end in 10A. Comparing the whole list also
    // proves that the page was opened just once.
    EXPECT_EQ(HandlerLog().Lines,
              QStringList{QStringLiteral("open acc://ledgerwick/company/AccountInformation.frm?AccountNo=10%41")});
}

// A start page whose stream is absent from pages.chm still gets a browser, which shows an error
// text; nothing is reported through FErrors.
TEST_F(HelpPagesTest, MissingStartPageShowsTheErrorPage)
{
    TfrmNavigator* window = NewWindow();
    Process();
    window->Navigator()->Navigate(QStringLiteral("acc://ledgerwick/company/nothere.fp"));
    ASSERT_NE(BrowserOf(window), nullptr);
    EXPECT_TRUE(BrowserOf(window)->toPlainText().contains(QStringLiteral("This page cannot be shown")));
    EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(HelpPagesTest, WebPageShowsAFile)
{
    TfrmNavigator* window = NewWindow();
    Process();
    FProgramDir->WriteFile(QStringLiteral("page.html"), "<html><body><p>Local page.</p></body></html>");
    // The local path becomes an address with the file scheme, which selects the web handler.
    window->Navigator()->Navigate(QUrl::fromLocalFile(FProgramDir->FilePath(QStringLiteral("page.html"))).toString());
    ASSERT_NE(BrowserOf(window), nullptr);
    // BrowserOf accepts other browser pages as well, so the handler's type is checked separately.
    EXPECT_NE(dynamic_cast<TWebContentHandler*>(window->Navigator()->ContentPane()->CurrentHandler()), nullptr);
    EXPECT_TRUE(BrowserOf(window)->toPlainText().contains(QStringLiteral("Local page.")));
}

// The fixture's odd table of contents: the later sitemap, unclosed items, a topic
// without a page, an entity in a caption.
TEST_F(HelpPagesTest, HelpRootReadsTheTableOfContents)
{
    FProgramDir->WriteFile(QStringLiteral("Help/fixture.chm"), ReadFile(FixtureChm));
    QByteArray xml = ReadFile(QStringLiteral(LW_DATA_DIR "/NavigatorFiles/help.xml"));
    // Points the demo's help section at the fixture file. If help.xml stopped naming the file in
    // exactly this way, nothing would be replaced and the tree below would show the demo's
    // contents instead.
    xml.replace("Help\\Accounting.chm", "Help\\fixture.chm");
    WriteSection(QStringLiteral("help"), xml);
    TfrmNavigator* window = NewWindow();
    Process();
    window->Navigator()->Navigate(QStringLiteral("acc://ledgerwick/help/"));
    ASSERT_TRUE(FErrors.isEmpty()) << FErrors.join(QLatin1Char('\n')).toStdString();

    TContentTree* tree = window->Navigator()->ContentTree();
    const QString file = lw::ProgramDir() + QStringLiteral("\\Help\\fixture.chm");
    // Builds the resource expected for a topic. The whole inner address is encoded, so that its
    // colons and slashes stay within the url parameter.
    auto resource = [&](const char* local) {
        return QStringLiteral("helpview.chm?url=") +
               UrlEncode(QStringLiteral("mk:@MSITStore:") + file + QStringLiteral("::/") + QLatin1String(local));
    };
    QStringList lines;
    // Writes one line per node, parents before children, indented by two spaces per level, with
    // caption, name, image index and resource. It is a std::function because the lambda calls
    // itself.
    std::function<void(TContentNode*, int)> dump = [&](TContentNode* node, int depth) {
        lines << QString(depth * 2, QLatin1Char(' ')) + node->Caption() + QStringLiteral(" | ") + node->Name() +
                     QStringLiteral(" | ") + QString::number(node->ImageIndex()) + QStringLiteral(" | ") + node->Resource();
        for (int i = 0; i < node->GetChildCount(); ++i)
            dump(node->GetChild(i), depth + 1);
    };
    TContentNode* root = tree->FindNodeByURL(QStringLiteral("acc://ledgerwick/help/"));
    ASSERT_NE(root, nullptr);
    dump(root, 0);
    // Names are the encoded captions: "Intro & Setup" becomes Intro+%26+Setup. An entry with
    // children has image 63, a leaf 64. The entry without a page stays in the tree with an empty
    // resource, and the last one keeps the spelling of its address.
    const QStringList expected{
        QStringLiteral("Help | help | 38 | "),
        QStringLiteral("  Getting Started | Getting+Started | 63 | ") + resource("topics/intro.html"),
        QStringLiteral("    Intro & Setup | Intro+%26+Setup | 64 | ") + resource("topics/intro.html"),
        QStringLiteral("    Second Topic | Second+Topic | 64 | ") + resource("topics/second.html"),
        QStringLiteral("  No Page | No+Page | 64 | "),
        QStringLiteral("  Last | Last | 64 | ") + resource("TOPICS/Second.html"),
    };
    EXPECT_EQ(lines, expected);
    // The address is made of the node names, not the captions, and ends in a slash.
    EXPECT_EQ(root->GetChild(1)->GetURL(), QStringLiteral("acc://ledgerwick/help/No+Page/"));
    EXPECT_TRUE(dynamic_cast<TCHMContentNode*>(root->GetChild(0)) != nullptr);

    // A topic's page, read from the compressed file; a link inside it stays in the viewer.
    TContentNode* intro = root->GetChild(0)->GetChild(0);
    window->Navigator()->Navigate(intro->GetURL());
    lw::help::HelpViewer* browser = BrowserOf(window);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Introduction topic")));
    // The page lies in topics/, so ../images/pic.png must be resolved against the page's own
    // address and read from the same compressed file.
    EXPECT_FALSE(browser->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("../images/pic.png"))).isNull());
    // A copy taken before the click. The link changes the viewer's text but must add no entry to
    // the navigator's history, and the same browser must remain in place.
    const QStringList history = window->Navigator()->History();
    ClickLink(*browser, QStringLiteral("second topic"));
    Process();
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Text of the second topic.")));
    EXPECT_EQ(window->Navigator()->History(), history);
    EXPECT_EQ(BrowserOf(window), browser);

    // The topic whose address names its stream in another case is found too.
    window->Navigator()->Navigate(root->GetChild(2)->GetURL());
    EXPECT_TRUE(BrowserOf(window)->toPlainText().contains(QStringLiteral("Text of the second topic.")));
}

TEST_F(HelpPagesTest, HelpHookOpensOneHelpWindowAndShowsPopups)
{
    FProgramDir->WriteFile(QStringLiteral("Help/Accounting.chm"), ReadFile(FixtureChm));
    ASSERT_TRUE(lw::ui::CallApplicationHelp(lw::ui::HELP_FORCEFILE));
    // The second request must reuse the open window or replace it, never leave two.
    ASSERT_TRUE(lw::ui::CallApplicationHelp(lw::ui::HELP_FORCEFILE));
    // Deferred deletions wait for the event loop, so they are forced here; otherwise a window
    // already given up could still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(THelpHook::HelpWindows().size(), 1u);
    TfrmHelp* help = THelpHook::HelpWindows().front();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->parentWidget(), FMain.get());
    QTreeWidget* contents = help->Contents();
    ASSERT_EQ(contents->topLevelItemCount(), 3);
    EXPECT_EQ(contents->topLevelItem(0)->text(0), QStringLiteral("Getting Started"));
    EXPECT_EQ(contents->topLevelItem(0)->childCount(), 2);
    // The first topic is on display without anything having been selected; the next step changes
    // it through the contents tree.
    EXPECT_TRUE(help->Topic()->toPlainText().contains(QStringLiteral("Introduction topic")));
    contents->setCurrentItem(contents->topLevelItem(0)->child(1));
    EXPECT_TRUE(help->Topic()->toPlainText().contains(QStringLiteral("Text of the second topic.")));

    // The position is set by a call of its own and applies to the popup requested afterwards, so
    // the order of these two calls matters.
    EXPECT_TRUE(lw::ui::CallApplicationHelp(lw::ui::HELP_SETPOPUP_POS, QPoint(120, 140)));
    EXPECT_TRUE(lw::ui::CallApplicationHelp(lw::ui::HELP_CONTEXTPOPUP, 200));
    ASSERT_NE(THelpHook::Popup(), nullptr);
    EXPECT_EQ(THelpHook::Popup()->text(), QStringLiteral("The date of the document.\nIt may not fall into a closed period."));
    EXPECT_EQ(THelpHook::Popup()->pos(), QPoint(120, 140));
    // A topic number without text still counts as handled, but it removes the popup on display and
    // shows no new one. The deferred delete has to run before Popup() is checked.
    EXPECT_TRUE(lw::ui::CallApplicationHelp(lw::ui::HELP_CONTEXTPOPUP, 999));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(THelpHook::Popup(), nullptr);
    // A command the hook does not handle returns false.
    EXPECT_FALSE(lw::ui::CallApplicationHelp(11));
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

TEST_F(HelpPagesTest, HelpHookWithoutTheFileWarnsOnce)
{
    QFile::remove(FProgramDir->FilePath(QStringLiteral("Help/Accounting.chm")));
    // The request returns true even though the file is gone: the user gets one warning box naming
    // the file, no exception escapes and no window is left behind.
    EXPECT_NO_THROW(EXPECT_TRUE(lw::ui::CallApplicationHelp(lw::ui::HELP_FORCEFILE)));
    ASSERT_EQ(lw::test::Boxes().Shown().size(), 1u);
    EXPECT_EQ(lw::test::Boxes().Last().Icon, mtWarning);
    EXPECT_TRUE(lw::test::Boxes().Last().Text.contains(THelpHook::HelpFile()));
    EXPECT_TRUE(THelpHook::HelpWindows().empty());
}

// The text starts after its ".topic" line and loses its last line break. The line ".topic x" has
// no valid number, yet it still ends topic 20. Topic 3 has no text and topic 2 does not exist, and
// both give an empty string.
TEST(HelpPopupTextTest, TopicsRunToTheNextTopicLine)
{
    const QByteArray file = ".topic 1\r\nFirst.\r\n.topic 20\nSecond,\ntwo lines.\n.topic x\nBad.\n.topic 3\n";
    EXPECT_EQ(THelpHook::PopupText(file, 1), QStringLiteral("First."));
    EXPECT_EQ(THelpHook::PopupText(file, 20), QStringLiteral("Second,\ntwo lines."));
    EXPECT_EQ(THelpHook::PopupText(file, 3), QString());
    EXPECT_EQ(THelpHook::PopupText(file, 2), QString());
}

// The demo's start pages, help and section files fit together.
TEST_F(HelpPagesTest, DemoFilesFitTogether)
{
    const lw::help::ChmFile pages(QStringLiteral(LW_DATA_DIR "/NavigatorFiles/pages.chm"));
    const QDir navigatorFiles(QStringLiteral(LW_DATA_DIR "/NavigatorFiles"));
    // Captures the resource values ending in .fp, which are the start pages named by the section
    // files.
    static const QRegularExpression FpResource(QStringLiteral("Name=\"Resource\" Value=\"([^\"]*\\.fp)\""));
    int startPages = 0;
    for (const QString& name : navigatorFiles.entryList({QStringLiteral("*.xml")})) {
        const QString xml = QString::fromUtf8(ReadFile(navigatorFiles.filePath(name)));
        for (const auto& match : FpResource.globalMatch(xml)) {
            const QString address = TFPContentHandler::PageAddress(QStringLiteral("acc://ledgerwick/x/") + match.captured(1));
            // Skips only the two colons, so the stream keeps its leading slash:
            // "pages.chm::/company/company.html" gives "/company/company.html".
            const QString stream = address.mid(address.indexOf(QLatin1String("::/")) + 2);
            EXPECT_TRUE(pages.Contains(stream)) << name.toStdString() << ": " << stream.toStdString();
            ++startPages;
            // Every "acc" link of the page is of a kind the navigator serves.
            static const QRegularExpression Link(QStringLiteral("href=\"(acc://[^\"]*)\""));
            for (const auto& link : Link.globalMatch(QString::fromUtf8(pages.Read(stream)))) {
                const QString extension = lw::UrlParts::Parse(link.captured(1)).Extension();
                // These are the "acc" extensions registered in SetUp, apart from chm; the empty
                // string admits links without an extension.
                EXPECT_TRUE(QStringList({QStringLiteral("lst"), QStringLiteral("frm"), QStringLiteral("acn"),
                                         QStringLiteral("fp"), QStringLiteral("rpt"), QString()})
                                .contains(extension))
                    << link.captured(1).toStdString();
            }
        }
    }
    // Guards against a loop that matched nothing and so checked nothing. The number changes when a
    // section with a start page is added or removed.
    EXPECT_EQ(startPages, 5);

    const lw::help::ChmFile help(QStringLiteral(LW_DATA_DIR "/Help/Accounting.chm"));
    // Walks the contents at every depth, so a nested entry that names an absent stream fails as
    // well.
    std::function<void(const std::vector<lw::help::SitemapEntry>&)> check = [&](const auto& entries) {
        for (const auto& entry : entries) {
            EXPECT_TRUE(help.Contains(entry.Local)) << entry.Local.toStdString();
            check(entry.Children);
        }
    };
    const auto contents = lw::help::ParseSitemap(TCHMRootNode::ReadTableOfContents(help.Path()));
    // An empty list would let the check below pass without testing anything.
    EXPECT_FALSE(contents.empty());
    check(contents);
    EXPECT_FALSE(THelpHook::PopupText(help.Read(QStringLiteral("popup.txt")), 1001).isEmpty());

    // The help section loads from the demo's file.
    TfrmNavigator* window = NewWindow();
    Process();
    window->Navigator()->Navigate(QStringLiteral("acc://ledgerwick/help/"));
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join(QLatin1Char('\n')).toStdString();
    TContentNode* root = window->Navigator()->ContentTree()->FindNodeByURL(QStringLiteral("acc://ledgerwick/help/"));
    ASSERT_NE(root, nullptr);
    // Ties the tree to the sitemap parsed above: one child for each top-level entry.
    EXPECT_EQ(root->GetChildCount(), int(contents.size()));
}
