// The instance channel: framing, peers, the command table and the register commands.
#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"
#include "shell/navigator/Navigator.h"
#include "shell/navigator/frmNavigator.h"
#include "shell/start/IPCConnector.h"
#include "shell/start/IPCMessage.h"

#include "controls/manager/ManagedWindows.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/Url.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "support/core/CapturedLog.h"
#include "support/net/IpcTestSender.h"
#include "support/ui/ScopedWindowFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using lw::test::IpcTestSender;

namespace {

// Records what the exception handler is given while it lives.
class RecordedErrors {
public:
    // The swap returns the handler that was set before, which is kept for the destructor. Messages
    // is declared ahead of FPrevious, so it already exists when the new handler is installed. The
    // handler captures this, so the object has to stay where it was built.
    RecordedErrors()
        : FPrevious(lw::ui::Application::SetExceptionHandler(
              [this](const std::exception& e) { Messages.append(lw::ExceptionMessage(e)); }))
    {
    }
    // Without this the application would keep a handler that points into a destroyed object.
    ~RecordedErrors() { lw::ui::Application::SetExceptionHandler(std::move(FPrevious)); }
    QStringList Messages;

private:
    lw::ExceptionHandler FPrevious;
};

// Params is a list of pairs, not a map, so a test can send the same name twice and choose the
// order; both matter in the register tests below. Names pass through Latin-1, which is enough for
// the plain ASCII command names.
TIPCMessage Command(const char* name, const char* instance = "", QList<QPair<QString, QString>> params = {})
{
    TIPCMessage m;
    m.Sender = QStringLiteral("Test");
    m.Name = QString::fromLatin1(name);
    m.Instance = QString::fromLatin1(instance);
    m.Params = std::move(params);
    return m;
}

}  // namespace

TEST(InstanceChannel, FramesAreCutAtTheirCountAndTheirFirstZeroByte)
{
    TIPCConnector receiver;
    // A name of its own keeps this receiver apart from connectors that use the default name.
    receiver.SetSocketName(QStringLiteral("Frames"));
    QStringList texts;
    // The handler gets the text after the frame has been cut, so this list shows what a command
    // parser would see.
    receiver.SetOnMessageReceipt([&](const QString& text) { texts.append(text); });

    struct Case {
        const char* name;
        quint32 count;
        QByteArray payload;
        const char* received;
    };
    // The count is set apart from the payload's real length. Count 3 over "abcdef" gives "abc",
    // although no zero byte has come by then; count 9 over "ab", a zero byte and "cdefgh" gives
    // "ab". Each QByteArray is given its size, because without one it would stop at the first zero
    // byte. The last case counts bytes, not characters: "é" takes two of the seven.
    const Case cases[] = {
        {"the whole text and its zero byte", 6, QByteArray("hello\0", 6), "hello"},
        {"the count ends before the zero byte", 3, QByteArray("abcdef\0", 7), "abc"},
        {"a zero byte inside the count", 9, QByteArray("ab\0cdefgh", 9), "ab"},
        {"UTF-8 text", 7, QByteArray("caf\xc3\xa9\0x", 7), "caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison with a one-element list also proves that the
        // frame was delivered exactly once.
        texts.clear();
        IpcTestSender sender(receiver.SocketPath());
        sender.Write(IpcTestSender::Frame(c.count, c.payload));
        // The answer is awaited before the texts are compared, so the handler has run by then. In
        // the second case four payload bytes lie beyond the count, and the sender still gets its
        // "1".
        EXPECT_EQ(sender.Answer(), QByteArray("1")) << c.name;
        EXPECT_EQ(texts, QStringList{QString::fromUtf8(c.received)}) << c.name;
    }
}

TEST(InstanceChannel, OversizedFramesAreRefusedAndStalledSendersBlockNobody)
{
    TIPCConnector receiver;
    int received = 0;
    receiver.SetOnMessageReceipt([&](const QString&) { ++received; });

    IpcTestSender huge(receiver.SocketPath());
    // The count announces 1 MiB but only 100 bytes follow. The refusal therefore has to come from
    // the count alone; a receiver that waited for the rest would leave the connection open.
    huge.Write(IpcTestSender::Frame(1024 * 1024, QByteArray(100, 'x')));
    EXPECT_TRUE(huge.Closed());
    // A refused frame gets no answer at all, which sets it apart from "1" for a handled text and
    // "0" for a handler that raised.
    EXPECT_FALSE(huge.Answer(100).has_value());

    IpcTestSender stalled(receiver.SocketPath());
    // Seven bytes arrive where 50 are announced, so 43 stay outstanding. The sender object lives
    // to the end of the test, which keeps this half-sent frame pending while the next sender is
    // served.
    stalled.Write(IpcTestSender::Frame(50, QByteArray("<Ostrel")));  // and nothing more
    EXPECT_EQ(IpcTestSender::Send(receiver.SocketPath(), QStringLiteral("second")), QByteArray("1"));
    // Only "second" was counted: neither the refused frame nor the partial one reached the
    // handler.
    EXPECT_EQ(received, 1);
}

TEST(InstanceChannel, AHandlerThatRaisesAnswersZeroAndReachesTheExceptionHandler)
{
    // Declared before the receiver, so the recording is still in place while the receiver is torn
    // down.
    RecordedErrors errors;
    TIPCConnector receiver;
    // With no handler set there is nothing that can fail, and the sender is answered as for a
    // handled text.
    EXPECT_EQ(IpcTestSender::Send(receiver.SocketPath(), QStringLiteral("no handler")), QByteArray("1"));
    receiver.SetOnMessageReceipt([](const QString&) { throw lw::Exception(QStringLiteral("broken")); });
    // The exception does not travel to the sender, which sees only "0"; its text goes to the
    // application's exception handler, checked next.
    EXPECT_EQ(IpcTestSender::Send(receiver.SocketPath(), QStringLiteral("x")), QByteArray("0"));
    EXPECT_EQ(errors.Messages, QStringList{QStringLiteral("broken")});
}

TEST(InstanceChannel, TheNewestConnectorOfANameGetsTheMessageAndOutlivesTheOlder)
{
    // Held by pointer so that it can be destroyed in the middle of the test while the newer
    // connector lives on.
    auto older = std::make_unique<TIPCConnector>();
    // The slash would split a path and the dot also separates the parts of the socket's file name,
    // so this name checks that both are carried through and come back unchanged in the peer list.
    older->SetSocketName(QStringLiteral("Twin/Name.x"));
    TIPCConnector newer;
    newer.SetSocketName(QStringLiteral("Twin/Name.x"));
    QStringList got;
    older->SetOnMessageReceipt([&](const QString& t) { got.append(QStringLiteral("older ") + t); });
    newer.SetOnMessageReceipt([&](const QString& t) { got.append(QStringLiteral("newer ") + t); });
    ASSERT_FALSE(older->SocketPath().isEmpty());
    // Two connectors of one name have separate files, so neither takes over the other's when it
    // starts.
    ASSERT_NE(older->SocketPath(), newer.SocketPath());
    // Both in the runtime folder, the name kept inside the file name.
    EXPECT_EQ(QFileInfo(newer.SocketPath()).dir().path(), TIPCConnector::RuntimeFolder());

    TIPCConnector sender;
    // Peers() is read after a refresh. It lists one entry for each connector, not for each name,
    // so the shared name counts twice.
    sender.RefreshPeers();
    EXPECT_EQ(sender.Peers().count(QStringLiteral("Twin/Name.x")), 2);
    EXPECT_TRUE(sender.SendXMLMessage(QStringLiteral("Twin/Name.x"), QStringLiteral("one")));
    // Removing the older connector must take away only its own file. If it cleared files by name,
    // the second send would find nobody.
    older.reset();
    EXPECT_TRUE(sender.SendXMLMessage(QStringLiteral("Twin/Name.x"), QStringLiteral("two")));
    EXPECT_EQ(got, (QStringList{QStringLiteral("newer one"), QStringLiteral("newer two")}));
    EXPECT_EQ(sender.FindPeer(QStringLiteral("Twin/Name.x")), newer.SocketPath());

    // Only the user may connect.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The mask drops the owner's bits and leaves those of group and others, which must all be off.
    // A single one left on would make the result differ from the empty set.
    EXPECT_EQ(QFileInfo(newer.SocketPath()).permissions() & others, QFileDevice::Permissions());
}

TEST(InstanceChannel, WithoutAPeerASendFailsAtOnceAndStaleFilesGo)
{
    // A process that has ended leaves its pid free.
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    // Read while the process is still known to QProcess, because processId() gives 0 once it has
    // finished.
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    // The name has the form name, pid, number, as for a live connector. A plain file is enough
    // here, since it is the ended pid that marks it as stale.
    const QString stale = TIPCConnector::RuntimeFolder() + QStringLiteral("/Gone.%1.1").arg(pid);
    QFile file(stale);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    TIPCConnector sender;
    QElapsedTimer timer;
    timer.start();
    // The first name has no file at all, the second has only the stale one. Both sends have to
    // report failure.
    EXPECT_FALSE(sender.SendXMLMessage(QStringLiteral("Nobody"), QStringLiteral("x")));
    EXPECT_FALSE(sender.SendXMLMessage(QStringLiteral("Gone"), QStringLiteral("x")));
    // The limit of two seconds covers both sends together, so neither may sit out a long wait for
    // a peer to appear.
    EXPECT_LT(timer.elapsed(), 2000);
    // The sender has cleared the leftover by now, so it cannot be taken for a peer again, as the
    // lookup below confirms.
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(sender.FindPeer(QStringLiteral("Gone")).isEmpty());
}

TEST(InstanceChannel, WithoutAPrivateRuntimeFolderNothingListensOrLocks)
{
    // The environment belongs to the whole process, so the old values are kept for the tests that
    // run after this one.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmpdir = qgetenv("TMPDIR");
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Plain files where both runtime folders would be: Qt answers none.
    const QString plain = root.filePath(QStringLiteral("runtime-file"));
    QFile(plain).open(QIODevice::WriteOnly);
    const QString tmp = root.filePath(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    // When XDG_RUNTIME_DIR cannot be used, Qt falls back to a folder called "runtime-" and the
    // user's name in the temporary folder. A file of that name blocks this second choice too.
    QFile(tmp + QStringLiteral("/runtime-") + qEnvironmentVariable("USER", QStringLiteral("root"))).open(QIODevice::WriteOnly);
    qputenv("XDG_RUNTIME_DIR", plain.toUtf8());
    qputenv("TMPDIR", tmp.toUtf8());
    {
        // The inner block ends the connector and the manager before the folder is listed, so
        // anything they left behind would show up below.
        lw::test::CapturedLog log;
        ASSERT_TRUE(TIPCConnector::RuntimeFolder().isEmpty());
        TIPCConnector connector;
        // The missing folder does not make the constructor fail. The connector exists with an
        // empty path, a send through it returns false, and the log gives the reason.
        EXPECT_TRUE(connector.SocketPath().isEmpty());
        EXPECT_FALSE(connector.SendXMLMessage(TIPCConnector::DefaultSocketName, QStringLiteral("x")));
        EXPECT_TRUE(log.Text().contains(QStringLiteral("no private runtime folder"))) << log.Text().toStdString();
        TManage manage;
        // With no folder there is no lock file to test, and the answer is "no other instance", so
        // the program can still start.
        EXPECT_FALSE(manage.IsOtherInstanceRunning());
    }
    // QDir::System is needed because sockets are listed only under that filter. The one entry
    // allowed is the blocking file made above, so nothing was put into the temporary folder
    // instead.
    const QStringList left = QDir(tmp).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("TMPDIR", tmpdir);
    EXPECT_EQ(left, QStringList{QStringLiteral("runtime-") + qEnvironmentVariable("USER", QStringLiteral("root"))});
}

// ---------------------------------------------------------------- the command table in one process

class InstanceCommands : public ::testing::Test {
protected:
    // Set in SetUp and cleared in TearDown, because FMain is destroyed only after TearDown and the
    // registry would otherwise point at a window that is gone.
    void SetUp() override { lw::ui::MainWindowRegistry::SetMainWindow(&FMain); }
    void TearDown() override { lw::ui::MainWindowRegistry::SetMainWindow(nullptr); }

    // The message travels through the real socket although both ends are in this process. The
    // result is false when the command's handler raised, and true for a command that was
    // understood but had nothing to do.
    bool Send(const TIPCMessage& message) { return FSender.SendXMLMessage(TManage::SocketName, message.ToXml()); }
    QStringList PagesOpened()
    {
        QStringList pages;
        // The list comes in order of creation, so pages opened later stand at the end. Windows
        // other than navigators are skipped, and of each navigator only its latest address counts.
        for (QMdiSubWindow* frame : FMain.MdiArea()->subWindowList())
            if (auto* navigator = qobject_cast<TfrmNavigator*>(frame->widget()))
                pages.append(navigator->Navigator()->History().last());
        return pages;
    }

    // The order matters: FMain is given the address of FManage, and members are destroyed in
    // reverse, so the manager outlives the window.
    TManage FManage;
    TfrmMain FMain{&FManage};
    TIPCConnector FSender;
};

TEST_F(InstanceCommands, ActivateRestoresTheMainWindowAndKeepsItsSize)
{
    FMain.showMinimized();
    EXPECT_TRUE(Send(Command("activate")));
    EXPECT_FALSE(FMain.windowState() & Qt::WindowMinimized);
    FMain.showMaximized();
    EXPECT_TRUE(Send(Command("activate")));
    // Restoring must clear only the minimized state. A plain return to the normal size would pass
    // the first check and fail this one.
    EXPECT_TRUE(FMain.windowState() & Qt::WindowMaximized);
    // The names "close" and "activate" are exact: these do nothing, and are answered.
    FMain.showMinimized();
    EXPECT_TRUE(Send(Command("ACTIVATE")));
    EXPECT_TRUE(Send(Command("Close")));
    // Still minimized after "ACTIVATE", and no close is requested by "Close", though both sends
    // returned true.
    EXPECT_TRUE(FMain.windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(FManage.CloseRequested());
}

TEST_F(InstanceCommands, ShowPageInAnyCaseOpensTheDecodedAddress)
{
    FMain.show();
    // Showing the main window may already open pages of its own, so the addresses are compared
    // only from this count on.
    const QStringList before = PagesOpened();
    // The address is decoded step by step: "+" and "%20" each give a space, which makes "a b c";
    // "d" and "e" then follow directly, giving "a b cde".
    EXPECT_TRUE(Send(Command("Show", "Page", {{QStringLiteral("URL"), QStringLiteral("a+b%20c%00d%G1e")}})));
    EXPECT_TRUE(Send(Command("SHOW", "Page", {{QStringLiteral("URL"), QStringLiteral("Second")}})));
    // The command's name is matched in any case, but the instance is not: neither "Other" nor the
    // lower-case "page" opens a window. Both are still answered with success.
    EXPECT_TRUE(Send(Command("show", "Other", {{QStringLiteral("URL"), QStringLiteral("ignored")}})));
    EXPECT_TRUE(Send(Command("show", "page", {{QStringLiteral("URL"), QStringLiteral("ignored")}})));
    // "%00" and "%G1" are dropped with their characters.
    EXPECT_EQ(PagesOpened().mid(before.size()), (QStringList{QStringLiteral("a b cde"), QStringLiteral("Second")}));
}

TEST_F(InstanceCommands, MalformedOrForeignTextsAreAnsweredAndIgnored)
{
    // In turn: XML that breaks off, a foreign root around a genuine close command, the right root
    // with no command in it, and an empty text. The second shows that the root's name is checked
    // before the command is obeyed.
    const QString texts[] = {QStringLiteral("<OstrelMessage"), QStringLiteral("<Other><command name=\"close\"/></Other>"),
                             QStringLiteral("<OstrelMessage sender=\"x\"/>"), QString()};
    for (const QString& text : texts)
        EXPECT_TRUE(FSender.SendXMLMessage(TManage::SocketName, text)) << text.toStdString();
    EXPECT_FALSE(FManage.CloseRequested());
}

namespace {

// A register window that records the calls the commands make.
class RecordingRegister : public QWidget, public ICheckRegisterWindow, public ILedgerWindow, public IAgingSummaryWindow {
public:
    // Static because the program creates the windows through the factories and the test holds no
    // pointer to them. The list therefore outlives each window and has to be cleared between
    // steps.
    static inline QStringList Calls;

    // One override serves every base interface that declares the same method, so the list shows
    // which call was made, not through which interface.
    void ResetFilter() override { Calls.append(QStringLiteral("ResetFilter")); }
    void SetDateFrom(const Variant& v) override { Record("DateFrom", v); }
    void SetDateTo(const Variant& v) override { Record("DateTo", v); }
    void SetEffectiveAccountID(const Variant& v) override { Record("EffectiveAccountID", v); }
    void SetCheckNumber(const Variant& v) override { Record("CheckNumber", v); }
    void SetPersonType(const Variant& v) override { Record("PersonType", v); }
    void SetPersonID(const Variant& v) override { Record("PersonID", v); }
    void SetDeposit(const Variant& v) override { Record("Deposit", v); }
    void SetPayment(const Variant& v) override { Record("Payment", v); }
    void SetSourceType(const Variant& v) override { Record("SourceType", v); }
    void LoadRegister() override { Calls.append(QStringLiteral("LoadRegister")); }

    // Recorded, like SetEntryFilter, so that an exact comparison of the list also catches a call
    // that ought not to be made.
    void ShowFirstPage() override { Calls.append(QStringLiteral("ShowFirstPage")); }
    void SetAccountID(const Variant& v) override { Record("AccountID", v); }
    void SetReferenceNumber(const Variant& v) override { Record("ReferenceNumber", v); }
    void SetEntryNo(const Variant& v) override { Record("EntryNo", v); }
    void SetEntryFilter(bool) override { Calls.append(QStringLiteral("SetEntryFilter")); }
    void SetDebit(const Variant& v) override { Record("Debit", v); }
    void SetCredit(const Variant& v) override { Record("Credit", v); }
    void SetSource(const Variant& v) override { Record("Source", v); }
    void LoadLedger() override { Calls.append(QStringLiteral("LoadLedger")); }

    void SetPerson(const Variant& id) override { Record("Person", id); }
    void SetDate(lw::TDateTime date) override { Calls.append(QStringLiteral("Date=") + lw::FormatMDY(date)); }
    void Refresh() override { Calls.append(QStringLiteral("Refresh")); }

private:
    static void Record(const char* name, const Variant& v)
    {
        Calls.append(QString::fromLatin1(name) + QLatin1Char('=') + (v.IsEmptyOrNull() ? QStringLiteral("<none>") : v.ToString()));
    }
};

}  // namespace

class RegisterCommands : public InstanceCommands {
protected:
    void SetUp() override
    {
        InstanceCommands::SetUp();
        // The list is shared by all tests of the process, so calls from the previous one would
        // otherwise still be in it.
        RecordingRegister::Calls.clear();
        // The commands look windows up by these class names. Each lookup now yields a recording
        // window, so no real register or its data is needed.
        for (const char* name : {"TfrmCheckRegister", "TfrmMTLedger", "TfrmARAgingSummary"})
            FFactories.push_back(std::make_unique<lw::test::ScopedWindowFactory>(
                QString::fromLatin1(name), [](QWidget*) -> QWidget* { return new RecordingRegister; }));
    }
    // Kept as a member so that the factories last through the test body and not just through
    // SetUp.
    std::vector<std::unique_ptr<lw::test::ScopedWindowFactory>> FFactories;
};

TEST_F(RegisterCommands, TheCheckRegisterTakesExactlyTheNonEmptyValuesInOrder)
{
    // Without parameters no setter is called at all: the filter is reset and the register loaded.
    ASSERT_TRUE(Send(Command("show", "CheckRegister")));
    EXPECT_EQ(RecordingRegister::Calls, (QStringList{QStringLiteral("ResetFilter"), QStringLiteral("LoadRegister")}));
    ASSERT_NE(FMain.FindMDIChild(QStringLiteral("frmCheckRegister")), nullptr);

    RecordingRegister::Calls.clear();
    // "DateForm" is the name the channel uses for the start date, so "DateFrom" is unknown and its
    // value goes nowhere. The empty CheckNumber is skipped, and of the two PersonID values the
    // later, 8, is used.
    ASSERT_TRUE(Send(Command("Show", "CheckRegister",
                             {{QStringLiteral("SourceType"), QStringLiteral("PY")},
                              {QStringLiteral("DateForm"), QStringLiteral("01/01/2026")},
                              {QStringLiteral("CheckNumber"), QString()},
                              {QStringLiteral("PersonID"), QStringLiteral("7")},
                              {QStringLiteral("PersonID"), QStringLiteral("8")},
                              {QStringLiteral("DateFrom"), QStringLiteral("not a name")}})));
    // The setters run in a fixed order, not in the message's: SourceType was sent first but is set
    // last. The reset comes before all values, which it would otherwise wipe, and the load after
    // them.
    EXPECT_EQ(RecordingRegister::Calls,
              (QStringList{QStringLiteral("ResetFilter"), QStringLiteral("DateFrom=01/01/2026"), QStringLiteral("PersonID=8"),
                           QStringLiteral("SourceType=PY"), QStringLiteral("LoadRegister")}));
}

TEST_F(RegisterCommands, TheLedgerMapsItsElevenNames)
{
    // Each pair is the name in the message and the setter it must reach, listed in the order the
    // setters are called. Only the first pair differs.
    const char* const names[][2] = {
        {"DateForm", "DateFrom"}, {"DateTo", "DateTo"}, {"AccountID", "AccountID"}, {"CheckNumber", "CheckNumber"},
        {"ReferenceNumber", "ReferenceNumber"}, {"PersonType", "PersonType"}, {"PersonID", "PersonID"},
        {"EntryNo", "EntryNo"}, {"Debit", "Debit"}, {"Credit", "Credit"}, {"Source", "Source"},
    };
    QList<QPair<QString, QString>> params;
    QStringList expected{QStringLiteral("ResetFilter")};
    int i = 0;
    for (const auto& [wire, setter] : names) {
        // The values run from "v1" to "v11", all different, so two names mapped to each other's
        // setters would be noticed.
        const QString value = QStringLiteral("v%1").arg(++i);
        params.append({QString::fromLatin1(wire), value});
        expected.append(QString::fromLatin1(setter) + QLatin1Char('=') + value);
    }
    expected.append(QStringLiteral("LoadLedger"));
    // The instance's name in the message differs from the window's class name, TfrmMTLedger, under
    // which the factory is registered.
    ASSERT_TRUE(Send(Command("show", "MasterTransactionLedger", params)));
    // The general view's values: neither the first page nor the entry switch is touched.
    EXPECT_EQ(RecordingRegister::Calls, expected);
}

TEST_F(RegisterCommands, TheAgingSummaryTakesItsCustomerAndDate)
{
    // Unlike the check register, the summary passes an empty ID on, so the person is set to
    // nothing. With no CurrentDate the date is left alone.
    ASSERT_TRUE(Send(Command("show", "ARAgingSummary", {{QStringLiteral("ID"), QString()}})));
    EXPECT_EQ(RecordingRegister::Calls, (QStringList{QStringLiteral("Person=<none>"), QStringLiteral("Refresh")}));
    RecordingRegister::Calls.clear();
    ASSERT_TRUE(Send(Command("show", "ARAgingSummary",
                             {{QStringLiteral("ID"), QStringLiteral("12")}, {QStringLiteral("CurrentDate"), QStringLiteral("03/15/2026")}})));
    EXPECT_EQ(RecordingRegister::Calls,
              (QStringList{QStringLiteral("Person=12"), QStringLiteral("Date=03/15/2026"), QStringLiteral("Refresh")}));

    RecordedErrors errors;
    RecordingRegister::Calls.clear();
    // The date is not in month/day/year form, and converting it raises. By then the person has
    // been set, but the refresh is not reached, and the sender is told of the failure.
    EXPECT_FALSE(Send(Command("show", "ARAgingSummary", {{QStringLiteral("CurrentDate"), QStringLiteral("15.03.2026")}})));
    EXPECT_EQ(errors.Messages.size(), 1);
    EXPECT_EQ(RecordingRegister::Calls, QStringList{QStringLiteral("Person=<none>")});  // effects before the error stay
}

TEST_F(RegisterCommands, LoggedOffTheRegistersOpenNothing)
{
    // Being logged off is not an error to the sender: each command is answered with success and no
    // window is created.
    FManage.SetLoggedOff(true);
    for (const char* instance : {"CheckRegister", "MasterTransactionLedger", "ARAgingSummary"})
        EXPECT_TRUE(Send(Command("show", instance))) << instance;
    EXPECT_TRUE(RecordingRegister::Calls.isEmpty());
    EXPECT_EQ(FMain.FindMDIChild(QStringLiteral("frmCheckRegister")), nullptr);
    FManage.SetLoggedOff(false);
    EXPECT_TRUE(Send(Command("show", "CheckRegister")));
    // The two calls are ResetFilter and LoadRegister. The same command works again after logging
    // on, so only the logged-off state held it back.
    EXPECT_EQ(RecordingRegister::Calls.size(), 2);
}

TEST_F(InstanceCommands, AnUnregisteredRegisterReachesTheExceptionHandler)
{
    // This test uses the plain fixture, without the recording factories, and makes sure that the
    // ledger's class is missing from the registered windows.
    lw::test::ScopedAbsentWindow noLedger(QStringLiteral("TfrmMTLedger"));
    RecordedErrors errors;
    EXPECT_FALSE(Send(Command("show", "MasterTransactionLedger")));
    // The list is searched for an entry equal to the whole text, so the message must name the
    // window's class and arrive exactly once.
    EXPECT_EQ(errors.Messages.count(QStringLiteral("No window is registered under the name \"TfrmMTLedger\".")), 1);
}
