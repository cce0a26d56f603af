/*
 * Checks the text side of the instance channel and what a starting program does about other
 * instances and the desktop. Addresses are URL-encoded, wrapped in an XML message and parsed back,
 * and the same messages are then handed straight to ProcessIPCMessage, without a socket, to see
 * which pages the main window opens. The single-instance test plays the other process by holding
 * the lock file itself. The last test writes the desktop entry for the acc protocol and then
 * blocks its folder. Runtime and applications folders are shared state, so these tests release or
 * remove what they put there.
 */
#include "shell/start/IPCMessage.h"
#include "shell/manage/Manage.h"
#include "shell/navigator/Navigator.h"
#include "shell/main/frmMain.h"
#include "shell/navigator/frmNavigator.h"

#include "platform/core/Url.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "support/core/CapturedLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(InstanceMessages, UrlEncodingKeepsLettersAndDigits)
{
    // Each pair is checked in both directions. Everything but letters and digits is escaped, even
    // the dot, which becomes "%2E"; only the space has a short form, "+".
    const std::pair<const char*, const char*> cases[] = {
        {"Page1", "Page1"},
        {"a b", "a+b"},
        {"acc://Reports/Sales.rpt?x=1", "acc%3A%2F%2FReports%2FSales%2Erpt%3Fx%3D1"},
        {"50%", "50%25"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(UrlEncode(QString::fromLatin1(plain)), QString::fromLatin1(encoded));
        EXPECT_EQ(UrlDecode(QString::fromLatin1(encoded)), QString::fromLatin1(plain));
    }
    // Decoding accepts more than encoding produces: "%20" is a space just as "+" is.
    EXPECT_EQ(UrlDecode(QStringLiteral("a%20b+c")), QStringLiteral("a b c"));
    // A zero byte, an escape without hex digits and one cut off by the end of the text are all
    // dropped, leaving "a", "b" and "c".
    EXPECT_EQ(UrlDecode(QStringLiteral("a%00b%zzc%4")), QStringLiteral("abc"));
}

TEST(InstanceMessages, TheXmlFormRoundTrips)
{
    TIPCMessage message;
    message.Sender = QStringLiteral("Accounting");
    message.Name = QStringLiteral("Show");
    message.Instance = QStringLiteral("Page");
    // The same name is sent twice, and the second value holds characters that XML must escape, so
    // the round trip tests both.
    message.Params = {{QStringLiteral("URL"), QStringLiteral("first")}, {QStringLiteral("URL"), QStringLiteral("a&\"b")}};
    EXPECT_TRUE(message.ToXml().startsWith(QStringLiteral("<OstrelMessage sender=\"Accounting\"><command name=\"Show\" instance=\"Page\">")));
    TIPCMessage parsed;
    ASSERT_TRUE(TIPCMessage::Parse(message.ToXml(), parsed));
    EXPECT_EQ(parsed.Name, QStringLiteral("Show"));
    EXPECT_EQ(parsed.Param(QStringLiteral("URL")), QStringLiteral("a&\"b"));  // the last one counts
    // Parameter names are matched in exact case, and a name that is not there gives an empty text,
    // not an error.
    EXPECT_TRUE(parsed.Param(QStringLiteral("url")).isEmpty());
    // The root must have the right name and contain a command; text that is not XML returns false
    // as well and does not throw.
    EXPECT_FALSE(TIPCMessage::Parse(QStringLiteral("<Other/>"), parsed));
    EXPECT_FALSE(TIPCMessage::Parse(QStringLiteral("<OstrelMessage sender=\"x\"/>"), parsed));
    EXPECT_FALSE(TIPCMessage::Parse(QStringLiteral("not xml"), parsed));
}

TEST(InstanceMessages, ShowInAnyCaseOpensThePage)
{
    TManage manage;
    TfrmMain main(&manage);
    lw::ui::MainWindowRegistry::SetMainWindow(&main);
    // Encodes the address as a real sender would, so the command's decoding is part of what is
    // tested.
    auto page = [&](const char* name, const char* url) {
        TIPCMessage m;
        m.Name = QString::fromLatin1(name);
        m.Instance = QStringLiteral("Page");
        m.Params = {{QStringLiteral("URL"), UrlEncode(QString::fromLatin1(url))}};
        ProcessIPCMessage(main.IPCConnector(), m.ToXml(), &manage);
    };
    page("SHOW", "start page");
    // "Close" with a capital is no command, so it neither closes the program nor opens a page.
    page("Close", "ignored");
    page("show", "second");
    // The shown main window opened its start page first; each page came in a new window.
    const auto windows = main.MdiArea()->subWindowList();
    // One start page and two shown pages; a page opened for "Close" would make four. The check is
    // fatal because the lines below index into the list.
    ASSERT_EQ(windows.size(), 3);
    const auto last = [&](int i) { return qobject_cast<TfrmNavigator*>(windows[i]->widget())->Navigator()->History().last(); };
    EXPECT_EQ(last(0), TfrmNavigator::StartURL);
    EXPECT_EQ(last(1), QStringLiteral("start page"));
    EXPECT_EQ(last(2), QStringLiteral("second"));
    // main is a local variable, so the registry has to let go of it before the function returns.
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
}

TEST(SingleInstance, ASecondProcessHandsOffAndEnds)
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The lock is named after the program's file and lies in the runtime folder. It has to match
    // the name TManage uses, or the manager would not notice this holder.
    QLockFile other(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') + name
                    + QStringLiteral(".lock"));
    // A wait of 0 makes a lock that is already held fail at once.
    ASSERT_TRUE(other.tryLock(0));
    TManage manage;
    manage.SetArguments({QStringLiteral("acc://page")});
    EXPECT_TRUE(manage.IsOtherInstanceRunning());
    EXPECT_TRUE(manage.ActivateRunningInstance());  // nobody listens: still handed off
    other.unlock();
    EXPECT_FALSE(manage.IsOtherInstanceRunning());
    // The call before took the lock for this manager, and asking again must not mistake its own
    // lock for another instance.
    EXPECT_FALSE(manage.IsOtherInstanceRunning());  // this process holds it now
}

TEST(UrlProtocol, TheDesktopEntryIsWrittenOnceAndFailuresAreLogged)
{
    TManage manage;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QString path = dir + QStringLiteral("/ledgerwick-acc.desktop");
    // An entry left by an earlier run would keep the first call from having anything to write.
    QFile::remove(path);
    manage.RegisterUrlProtocol();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray entry = file.readAll();
    file.close();
    EXPECT_TRUE(entry.contains("MimeType=x-scheme-handler/acc;"));
    // The quote before %u closes the program's quoted path, so a path with spaces stays one
    // argument and the address follows as another.
    EXPECT_TRUE(entry.contains(QCoreApplication::applicationFilePath().toUtf8() + "\" %u"));
    const QDateTime written = QFileInfo(path).lastModified();
    manage.RegisterUrlProtocol();
    // An unchanged modification time shows that the second call found the entry in place and did
    // not write it again.
    EXPECT_EQ(QFileInfo(path).lastModified(), written);

    // A desktop folder that cannot take the entry (a file stands in its place): the start goes on.
    QDir(dir).removeRecursively();
    // A plain file now has the folder's name, so the folder cannot be created again.
    QFile blocker(dir);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        lw::test::CapturedLog log;
        EXPECT_NO_THROW(manage.RegisterUrlProtocol());
        // One failure gives exactly one log line, and it has to name the folder concerned.
        ASSERT_EQ(log.Messages().size(), 1) << log.Text().toStdString();
        EXPECT_TRUE(log.Messages()[0].startsWith(QStringLiteral("Cannot register the acc protocol: no folder")))
            << log.Text().toStdString();
        EXPECT_TRUE(log.Messages()[0].contains(dir)) << log.Text().toStdString();
    }
    EXPECT_FALSE(QFile::exists(path));
    // Takes the blocking file away so that the folder can be created again after this test.
    QFile::remove(dir);
}
