/*
 * Drives exceptions out of window event handlers, creation steps and the terminate call, and
 * checks where each one ends up. A message to a small window runs an action that throws; the
 * application layer catches it and passes it to the installed handler, or shows an error box when
 * there is none. Abort exceptions are swallowed without a report. The exception handler, terminate
 * handler, screen cursor and recorded boxes are shared by the whole process, so a test that
 * installs something puts the previous one back.
 */
#include "platform/core/Exception.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/CreationStep.h"
#include "platform/ui/app/WidgetScreenServices.h"
#include "platform/ui/app/WindowMessageEvent.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

constexpr unsigned WM_RUN = 0x7FF;

// Runs the given action when it receives WM_RUN.
class Thrower : public QWidget {
public:
    // Must be set before WM_RUN arrives: calling an empty std::function throws
    // std::bad_function_call, which would be reported in place of the exception under test.
    std::function<void()> Action;

protected:
    bool event(QEvent* e) override
    {
        if (auto* m = lw::ui::WindowMessageEvent::As(e, WM_RUN)) {
            // Stored before the action runs, so a sender that still gets 0 shows that the
            // exception discarded the result and not that the message was missed.
            m->SetResult(1);
            Action();
            return true;
        }
        return QWidget::event(e);
    }
};

// Records what reaches the exception handler while installed.
class HandlerRecorder {
public:
    HandlerRecorder()
    {
        // The handler captures this, so the recorder has to stay at its address and alive for as
        // long as the handler is installed.
        FPrevious = lw::ui::Application::SetExceptionHandler(
            [this](const std::exception& e) { Messages.push_back(lw::ExceptionMessage(e)); });
    }
    // Puts back whatever was installed before, which also removes the lambda that points at this
    // object.
    ~HandlerRecorder() { lw::ui::Application::SetExceptionHandler(std::move(FPrevious)); }
    std::vector<QString> Messages;

private:
    lw::ExceptionHandler FPrevious;
};

}  // namespace

TEST(Application, ExceptionFromAnEventHandlerReachesTheHandlerButAbortDoesNot)
{
    struct Case {
        std::function<void()> Throw;
        std::vector<QString> Expected;
    };
    // EAbort expects no message at all. The thrown 42 is not a std::exception and has no text of
    // its own, so it arrives as "Unknown exception".
    const Case cases[] = {
        {[] { throw lw::Exception(QStringLiteral("Error navigating to url:acc://x exception boom")); },
         {QStringLiteral("Error navigating to url:acc://x exception boom")}},
        {[] { throw std::runtime_error("out of range"); }, {QStringLiteral("out of range")}},
        {[] { throw lw::EAbort(); }, {}},
        {[] { throw 42; }, {QStringLiteral("Unknown exception")}},
    };
    for (const Case& c : cases) {
        // Made anew for each case so messages do not add up across cases, and declared before the
        // window so that it is destroyed after it.
        HandlerRecorder handler;
        Thrower window;
        window.Action = c.Throw;
        // Sent: the sender goes on and gets 0.
        EXPECT_EQ(lw::ui::SendMessage(&window, WM_RUN), 0);
        // Posted: the event loop goes on.
        lw::ui::PostMessage(&window, WM_RUN);
        QCoreApplication::processEvents();
        // Each case throws twice, once sent and once posted, so the expected list is doubled: "out
        // of range" is expected two times, and the empty list of EAbort stays empty. The second
        // half is copied from c.Expected because a vector must not insert a range of itself.
        std::vector<QString> expected = c.Expected;
        expected.insert(expected.end(), c.Expected.begin(), c.Expected.end());
        EXPECT_EQ(handler.Messages, expected);
    }
    // An installed handler takes the place of the error box, so none may have appeared for the
    // four cases.
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

TEST(Application, InstallingAHandlerAnswersThePreviousOne)
{
    std::vector<QString> first;
    std::vector<QString> second;
    auto original = lw::ui::Application::SetExceptionHandler(
        [&first](const std::exception& e) { first.push_back(lw::ExceptionMessage(e)); });
    // Answers the handler that fills first; from here on exceptions go to second alone.
    auto replaced = lw::ui::Application::SetExceptionHandler(
        [&second](const std::exception& e) { second.push_back(lw::ExceptionMessage(e)); });
    ASSERT_TRUE(replaced);
    lw::Screen().HandleException(lw::Exception(QStringLiteral("one")));
    // The previous handler, put back as the error reporter does when it is freed.
    lw::ui::Application::SetExceptionHandler(std::move(replaced));
    lw::Screen().HandleException(lw::Exception(QStringLiteral("two")));
    // Has to happen before the test returns, since the handler being replaced refers to the local
    // vector first.
    lw::ui::Application::SetExceptionHandler(std::move(original));
    EXPECT_EQ(first, std::vector<QString>{QStringLiteral("two")});
    EXPECT_EQ(second, std::vector<QString>{QStringLiteral("one")});
}

TEST(Application, WithoutAHandlerTheExceptionIsShownInAnErrorBox)
{
    // No recorder is made here: the test depends on no handler being installed, which is why the
    // handlers of the other tests are taken out again.
    Thrower window;
    window.Action = [] { throw lw::Exception(QStringLiteral("Invalid Object Property \"X\", Class \"Y\"")); };
    lw::ui::SendMessage(&window, WM_RUN);
    const lw::test::ShownBox box = lw::test::Boxes().Last();
    // The box has no title of its own to show for an exception, so the application name is
    // expected.
    EXPECT_EQ(box.Title, QCoreApplication::applicationName());
    EXPECT_EQ(box.Text, QStringLiteral("Invalid Object Property \"X\", Class \"Y\""));
    EXPECT_EQ(box.Icon, lw::mtError);
    EXPECT_EQ(box.Buttons, lw::mbOK);
}

namespace {

// A window whose creation step fails half-way, as one whose list definition cannot be loaded.
class ListWindow : public QWidget {
public:
    ListWindow()
    {
        // RunCreationStep keeps the exception from leaving the constructor. If it got out, the
        // object would never be complete and there would be no window to show.
        lw::ui::RunCreationStep(this, [this] {
            // Assigned before the throw, so the part already built stays reachable through Rows().
            // The label is a child of the window and is deleted with it.
            FRows = new QLabel(QStringLiteral("rows built before the error"), this);
            throw lw::Exception(QStringLiteral("Cannot load list definition"));
        });
    }
    QLabel* Rows() const { return FRows; }

private:
    QLabel* FRows = nullptr;
};

}  // namespace

TEST(Application, CreationStepHandsTheErrorOverAndTheWindowOpens)
{
    // Must exist before the window, because the error is reported while the window is being
    // constructed.
    HandlerRecorder handler;
    ListWindow window;
    window.show();
    EXPECT_TRUE(window.isVisible());
    ASSERT_NE(window.Rows(), nullptr);
    EXPECT_EQ(handler.Messages, std::vector<QString>{QStringLiteral("Cannot load list definition")});

    int steps = 0;
    // The step runs once and its EAbort is swallowed, so the recorder still holds just the message
    // from the constructor.
    lw::ui::RunCreationStep(&window, [&steps] { ++steps; throw lw::EAbort(); });
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(handler.Messages.size(), 1u);
}

TEST(Application, BusyCursorIsOneScreenCursorNotAStack)
{
    lw::Screen().SetCursor(lw::ScreenServices::crAppStart);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // Qt keeps override cursors on a stack, where two pushes need two restores. Setting the busy
    // cursor twice and the default once must still leave no override, so a repeated call may not
    // push again.
    lw::Screen().SetCursor(lw::ScreenServices::crAppStart);
    lw::Screen().SetCursor(lw::ScreenServices::crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Terminate, TheSeamIsReplaceable)
{
    // Widget tests end through the scripted seam: recorded, and the caller is left by exception.
    EXPECT_THROW(lw::Screen().Terminate(QStringLiteral("The DB has newer version than Accounting. It should be updated now."), 1),
                 lw::test::TerminateCalled);
    // From an event handler the program just stops handling, with no box.
    Thrower window;
    // The scripted Terminate throws to leave its caller. That exception passes through the event
    // handler and is absorbed there, so SendMessage returns normally.
    window.Action = [] { lw::Screen().Terminate(QString(), 0); };
    lw::ui::SendMessage(&window, WM_RUN);
    // The direct call comes first and the one from the event handler second, hence index 0 holds
    // the message with exit code 1.
    ASSERT_EQ(lw::test::Terminations().Calls().size(), 2u);
    EXPECT_EQ(lw::test::Terminations().Calls()[0].Message,
              QStringLiteral("The DB has newer version than Accounting. It should be updated now."));
    EXPECT_EQ(lw::test::Terminations().Calls()[0].ExitCode, 1);
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());

    std::vector<int> codes;
    // Answers the scripted handler of the test setup, which is kept for putting back. The
    // replacement throws, so the code after Terminate is not reached, just as with the scripted
    // one.
    auto scripted = lw::ui::SetTerminateHandler([&codes](const QString&, int code) {
        codes.push_back(code);
        throw lw::EAbort();
    });
    EXPECT_TRUE(scripted);
    EXPECT_THROW(lw::Screen().Terminate(QStringLiteral("bye"), 5), lw::EAbort);
    // Restored before codes goes out of scope, because the lambda writes to it by reference.
    lw::ui::SetTerminateHandler(std::move(scripted));
    EXPECT_EQ(codes, std::vector<int>{5});
}

TEST(TerminateDeathTest, TheStandardEndWritesTheMessageAndExits)
{
    // The threadsafe style starts the test program again for the child process instead of only
    // forking, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child process, so clearing the terminate handler there leaves this
    // process with its scripted one. The text is a regular expression matched against the child's
    // standard error, hence the escaped dots.
    EXPECT_EXIT(
        {
            lw::ui::SetTerminateHandler({});
            lw::Screen().Terminate(QStringLiteral("Application is not properly installed. Exiting now."), 2);
        },
        ::testing::ExitedWithCode(2), "Application is not properly installed\\. Exiting now\\.");
}
