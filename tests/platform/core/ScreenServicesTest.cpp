/*
 * Checks how message boxes, exceptions, cursors, window messages and the end of the program are
 * handled without a real screen. The default services answer a box by themselves, log exceptions
 * and exit the process on Terminate. The headless ones used by tests take scripted answers and
 * record the calls. Screen() answers whichever services are installed and SetScreenServices swaps
 * them, so a test that swaps must swap back.
 */
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "support/core/TestDoubles.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <stdexcept>

using lw::MessageBoxRequest;

namespace {

// Captures what reaches Qt's log while alive.
class LogCapture {
public:
    // The handler is global to the process: the previous one is kept for the destructor to put
    // back. Clearing the lines stops one test from seeing the output of another.
    LogCapture() { FPrevious = qInstallMessageHandler(&LogCapture::Handle); Lines().clear(); }
    ~LogCapture() { qInstallMessageHandler(FPrevious); }
    // Static, because Qt takes a plain function as handler and passes it no object. All captures
    // share this one list, so only one should be alive at a time.
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    static void Handle(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        // The category goes in front so that a test can tell which logger wrote the line.
        Lines() << QString::fromLatin1(context.category) + QStringLiteral(": ") + text;
    }
    QtMessageHandler FPrevious;
};

// Only the buttons and the default vary between cases; the logging test looks for this same text
// in its line.
MessageBoxRequest Box(lw::MsgDlgButtons buttons, std::optional<lw::MsgDlgBtn> defaultButton = std::nullopt)
{
    MessageBoxRequest request;
    request.Title = QStringLiteral("Warning");
    request.Text = QStringLiteral("Can't save changes - no working company is selected!");
    request.Icon = lw::mtWarning;
    request.Buttons = buttons;
    request.DefaultButton = defaultButton;
    return request;
}

}  // namespace

TEST(DefaultScreenServices, BoxAnswersItsDefaultButton)
{
    using namespace lw;
    struct Case {
        MsgDlgButtons Buttons;
        std::optional<MsgDlgBtn> Default;
        int Answer;
    };
    // Without a usable default the box picks for itself: Yes before No, No before Cancel, and
    // Retry out of Abort, Retry and Ignore.
    const Case cases[] = {
        {mbOK, {}, mrOk},
        {mbYes | mbNo, {}, mrYes},
        {mbYes | mbNo, mbNo, mrNo},
        {mbOK | mbCancel, mbCancel, mrCancel},
        {mbAbort | mbRetry | mbIgnore, {}, mrRetry},
        {mbAbort | mbRetry | mbIgnore, mbIgnore, mrIgnore},
        {mbNo | mbCancel, {}, mrNo},
        {mbOK, mbNo, mrOk},            // a default the box does not offer is ignored
        {mbOK | mbHelp, mbHelp, mrOk},  // Help never closes a box
        {MsgDlgButtons(), {}, mrOk},   // a box without buttons still closes with OK
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultScreen().MessageBox(Box(c.Buttons, c.Default)), c.Answer)
            << "buttons " << c.Buttons.toInt();
    }
}

TEST(DefaultScreenServices, BoxIsLoggedOnlyWhenAskedFor)
{
    LogCapture log;
    lw::DefaultScreen().MessageBox(Box(lw::mbYes | lw::mbNo));
    EXPECT_TRUE(LogCapture::Lines().isEmpty()) << LogCapture::Lines().join('\n').toStdString();

    QLoggingCategory::setFilterRules(QStringLiteral("lw.screen.info=true"));
    lw::DefaultScreen().MessageBox(Box(lw::mbYes | lw::mbNo));
    // Filter rules hold for the whole process, so they are reset before the ASSERT below can leave
    // the test early.
    QLoggingCategory::setFilterRules(QString());
    ASSERT_EQ(LogCapture::Lines().size(), 1);
    const QString line = LogCapture::Lines().first();
    EXPECT_TRUE(line.startsWith(QStringLiteral("lw.screen: "))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("Can't save changes - no working company is selected!")));
    EXPECT_TRUE(line.contains(QStringLiteral("mrYes")));
}

TEST(DefaultScreenServices, ExceptionIsLoggedAsWarningButAbortIsSilent)
{
    LogCapture log;
    // EAbort ends an action quietly, so it must leave no trace in the log.
    lw::DefaultScreen().HandleException(lw::EAbort());
    EXPECT_TRUE(LogCapture::Lines().isEmpty());
    lw::DefaultScreen().HandleException(lw::Exception(QStringLiteral("Invalid Object Property")));
    // Exceptions from outside the lw hierarchy are taken too, and logged with their what() text.
    lw::DefaultScreen().HandleException(std::runtime_error("socket closed"));
    ASSERT_EQ(LogCapture::Lines().size(), 2);
    EXPECT_TRUE(LogCapture::Lines()[0].contains(QStringLiteral("Invalid Object Property")));
    EXPECT_TRUE(LogCapture::Lines()[1].contains(QStringLiteral("socket closed")));
}

TEST(DefaultScreenServices, CursorAndMessagesDoNothing)
{
    LogCapture log;
    lw::DefaultScreen().SetCursor(lw::ScreenServices::crAppStart);
    lw::DefaultScreen().PostMessage(0xC00, 0, 0);
    // No window receives the message, so the answer is 0.
    EXPECT_EQ(lw::DefaultScreen().SendMessage(0xC00, 0, 0), 0);
    lw::DefaultScreen().SetCursor(lw::ScreenServices::crDefault);
    EXPECT_TRUE(LogCapture::Lines().isEmpty());
}

TEST(DefaultScreenServicesDeathTest, TerminateWritesTheMessageAndExitsWithTheCode)
{
    // The threadsafe style runs the test program anew for the child process, and does not just
    // fork one that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The last argument is a regular expression matched against the child's error output, which is
    // why the full stops are escaped.
    EXPECT_EXIT(lw::DefaultScreen().Terminate(QStringLiteral("Application is not properly installed. Exiting now."), 3),
                ::testing::ExitedWithCode(3), "Application is not properly installed\\. Exiting now\\.");
}

TEST(ScreenServices, InstallingAnswersThePreviousAndNullMeansTheDefault)
{
    // Relies on the headless services having been installed before the test starts.
    lw::ScreenServices& installed = lw::test::HeadlessScreen();
    ASSERT_EQ(&lw::Screen(), &installed);

    // The pointer answered is what was installed until now; it is needed below to restore the
    // headless services for later tests.
    lw::ScreenServices* previous = lw::SetScreenServices(nullptr);
    EXPECT_EQ(previous, &installed);
    EXPECT_EQ(&lw::Screen(), &lw::DefaultScreen());

    // The answer is the address of the default services, not the null that was passed in.
    EXPECT_EQ(lw::SetScreenServices(previous), &lw::DefaultScreen());
    EXPECT_EQ(&lw::Screen(), &installed);
}

TEST(ScreenServices, HeadlessTestsScriptBoxesAndRecordTheEnd)
{
    using namespace lw;
    // One answer is queued for two boxes. The first uses it up; the second finds none and falls
    // back to its default button, Cancel, which the Scripted flags below confirm.
    test::Boxes().QueueAnswer(mrNo);
    EXPECT_EQ(Screen().MessageBox(QStringLiteral("Question"), QStringLiteral("Delete?"), mtConfirmation, mbYes | mbNo), mrNo);
    EXPECT_EQ(Screen().MessageBox(QStringLiteral("Warning"), QStringLiteral("Unasked"), mtWarning, mbOK | mbCancel,
                                  mbCancel),
              mrCancel);
    // The exact counts here and below hold only if the recorders are empty when the test begins.
    ASSERT_EQ(test::Boxes().Shown().size(), 2u);
    EXPECT_TRUE(test::Boxes().Shown()[0].Scripted);
    EXPECT_EQ(test::Boxes().Shown()[0].Icon, mtConfirmation);
    EXPECT_FALSE(test::Boxes().Last().Scripted);
    EXPECT_EQ(test::Boxes().Last().Text, QStringLiteral("Unasked"));

    Screen().SetCursor(ScreenServices::crAppStart);
    Screen().SendMessage(0xC00, 0, 0);
    EXPECT_EQ(test::HeadlessScreen().Cursors(), std::vector<int>{-19});
    ASSERT_EQ(test::HeadlessScreen().Messages().size(), 1u);
    EXPECT_EQ(test::HeadlessScreen().Messages()[0].Msg, 0xC00u);

    // The headless Terminate throws where the default one exits, so the test goes on and can look
    // at the recorded call.
    EXPECT_THROW(Screen().Terminate(QStringLiteral("You should create at least one company. Program will be closed."), 0),
                 test::TerminateCalled);
    ASSERT_EQ(test::Terminations().Calls().size(), 1u);
    EXPECT_EQ(test::Terminations().Calls()[0].Message,
              QStringLiteral("You should create at least one company. Program will be closed."));
}
