/*
 * Drives a shown HelpViewer through help topics, disk files and HTTP pages, and checks the text,
 * link targets and error page it ends up with. Local addresses are checked straight after
 * Navigate, so they have to load before it returns, while HTTP addresses go through WaitLoaded
 * first. ClickLink sends a mouse click to the viewport, which is why each test starts from the
 * sized, visible widget of ShownViewer. Pages over HTTP come from an HttpTestServer that the test
 * itself sets up.
 */
#include "platform/help/viewer/HelpViewer.h"

#include "support/net/HttpTestServer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

using lw::help::HelpViewer;

namespace {

const QString Fixture = QStringLiteral(LW_SOURCE_DIR "/tests/data/help/fixture.chm");

// The stream is given without a leading slash, since "::/" already supplies it:
// "topics/intro.html" becomes "mk:@MSITStore:", the fixture path, then "::/topics/intro.html".
QString Topic(const QString& stream)
{
    return QStringLiteral("mk:@MSITStore:") + Fixture + QStringLiteral("::/") + stream;
}

// Clicks the first link whose text is the given one.
void ClickLink(HelpViewer& viewer, const QString& text)
{
    const QTextCursor found = viewer.document()->find(text);
    // A fatal assertion returns from this helper alone, so after a missing link the calling test
    // still runs on to its own checks.
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor inside(viewer.document());
    // One position past the start of the match lies between its first two letters, so the click
    // lands inside the link and not on its left edge.
    inside.setPosition(found.selectionStart() + 1);
    // cursorRect answers in viewport coordinates, so the click must go to viewport() and not to
    // the viewer itself.
    const QPoint at = viewer.cursorRect(inside).center();
    QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, at);
}

// Looks at Busy every 10 ms. qWait handles events between the looks, which a plain sleep would
// not. Answers false once ms has run out, so callers assert on it.
bool WaitLoaded(HelpViewer& viewer, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (viewer.Busy() && clock.elapsed() < ms)
        QTest::qWait(10);
    return !viewer.Busy();
}

struct ShownViewer {
    HelpViewer Viewer;
    ShownViewer()
    {
        Viewer.resize(600, 400);
        Viewer.show();
    }
};

}  // namespace

TEST(HelpViewerTest, ShowsATopicWithItsPictureAndFollowsARelativeLink)
{
    ShownViewer shown;
    HelpViewer& viewer = shown.Viewer;
    viewer.Navigate(Topic(QStringLiteral("topics/intro.html")));
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("Introduction topic")));
    // The picture is asked for by its relative name, so the lookup has to resolve it against the
    // current topic: from topics/intro.html, "../images/pic.png" means images/pic.png in the same
    // archive.
    const QVariant picture = viewer.document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("../images/pic.png")));
    EXPECT_FALSE(picture.isNull());

    ClickLink(viewer, QStringLiteral("second topic"));
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("Text of the second topic.")));
    EXPECT_EQ(viewer.Address(), Topic(QStringLiteral("topics/second.html")));
}

TEST(HelpViewerTest, BeforeNavigateGetsTheLinkAsWrittenAndMayCancel)
{
    ShownViewer shown;
    HelpViewer& viewer = shown.Viewer;
    viewer.SetBeforeNavigateEnabled(true);
    QStringList asked;
    // The lambda runs directly inside the signal's emission, so what it writes to cancel is there
    // for the viewer as soon as the emission returns.
    QObject::connect(&viewer, &HelpViewer::BeforeNavigate, [&](const QString& url, bool& cancel) {
        asked << url;
        cancel = true;
    });
    // Our own navigation asks nothing, and the backslash form reads as a slash.
    viewer.Navigate(QStringLiteral("mk:@MSITStore:") + QString(Fixture).replace(QLatin1Char('/'), QLatin1Char('\\')) +
                    QStringLiteral("::/topics/intro.html"));
    EXPECT_TRUE(asked.isEmpty());
    ASSERT_TRUE(viewer.toPlainText().contains(QStringLiteral("Introduction topic")));

    ClickLink(viewer, QStringLiteral("second topic"));
    // The cancelled click left the first topic showing, so the test moves to the second one itself
    // to reach the next link. This call adds nothing to asked.
    viewer.Navigate(Topic(QStringLiteral("topics/second.html")));
    ClickLink(viewer, QStringLiteral("Account 10A"));
    // The relative link arrives resolved to a full address, while "%41" stays encoded; decoded it
    // would read AccountNo=10A.
    EXPECT_EQ(asked, (QStringList{Topic(QStringLiteral("topics/second.html")),
                                  QStringLiteral("acc://ledgerwick/company/AccountInformation.frm?AccountNo=10%41")}));
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("Text of the second topic.")));
}

TEST(HelpViewerTest, UnreadablePagesShowTheErrorPage)
{
    ShownViewer shown;
    HelpViewer& viewer = shown.Viewer;
    // A missing topic in an existing archive, a missing archive, a missing file and a blank
    // address all end on the same page, without an exception.
    for (const QString& address : {Topic(QStringLiteral("topics/none.html")),
                                   QStringLiteral("mk:@MSITStore:/no/such/file.chm::/a.html"),
                                   QStringLiteral("file:///no/such/page.html"), QStringLiteral("about:blank")}) {
        EXPECT_NO_THROW(viewer.Navigate(address));
        EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("This page cannot be shown"))) << address.toStdString();
    }
}

TEST(HelpViewerTest, ShowsFilesAndWebPages)
{
    ShownViewer shown;
    HelpViewer& viewer = shown.Viewer;
    QTemporaryDir dir;
    QFile page(dir.filePath(QStringLiteral("page.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><p>A page on disk.</p></body></html>");
    // Closing writes out the buffered text before the viewer opens the file.
    page.close();
    viewer.Navigate(QUrl::fromLocalFile(page.fileName()).toString());
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("A page on disk.")));

    lw::test::HttpTestServer server;
    server.SetReply({200, "OK", "<html><body><p>Served over HTTP.</p></body></html>", "text/html"});
    viewer.Navigate(server.Url(QStringLiteral("/page.html")));
    ASSERT_TRUE(WaitLoaded(viewer));
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("Served over HTTP.")));

    viewer.Navigate(QStringLiteral("http://127.0.0.1:1/nothing.html"));
    // A failed connection has to end the busy state too, or this wait would run into its limit.
    ASSERT_TRUE(WaitLoaded(viewer));
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("This page cannot be shown")));
}

TEST(HelpViewerTest, TheEventLoopRunsWhileASlowServerAnswers)
{
    ShownViewer shown;
    HelpViewer& viewer = shown.Viewer;
    lw::test::HttpTestServer server;
    server.SetHandler([](const lw::test::HttpTestRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        return lw::test::HttpTestReply{200, "OK", "<p>Slow page.</p>", "text/html"};
    });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    viewer.Navigate(server.Url(QStringLiteral("/slow.html")));
    // Still busy here means that Navigate returned before the server had answered.
    EXPECT_TRUE(viewer.Busy());
    ASSERT_TRUE(WaitLoaded(viewer));
    // 600 ms of waiting has room for about 30 ticks of 20 ms, so more than 5 leaves a wide margin
    // on a loaded machine, yet fails if the wait blocks the event loop.
    EXPECT_GT(ticks, 5);
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("Slow page.")));
}
