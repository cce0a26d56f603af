/*
 * Sends and posts numbered messages between widgets as Qt events and checks delivery, results and
 * type numbers. A sent message is handled before the call returns and carries a result back; a
 * posted one waits for the event loop. The screen services address the registered main window, and
 * answer 0 when there is none.
 */
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/app/WindowMessageEvent.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr unsigned WM_DB_BUSY_BEGIN = 0xC00;
constexpr unsigned WM_NAVIGATE_PENDING = 0x720;

// The first parameter is unsigned and the second signed, so a posted -1 can be compared as -1.
struct Received {
    unsigned Msg;
    quintptr WParam;
    qintptr LParam;
};

// Answers WM_DB_BUSY_BEGIN with wParam + lParam; records every message it handles.
class Receiver : public QWidget {
public:
    std::vector<Received> Messages;

protected:
    bool event(QEvent* e) override
    {
        // As answers null unless the event is this very message, so the tests can be chained, one
        // per number.
        if (auto* m = lw::ui::WindowMessageEvent::As(e, WM_DB_BUSY_BEGIN)) {
            Messages.push_back({m->Msg(), m->WParam(), m->LParam()});
            // Converted to signed before adding, so that a negative LParam gives a plain signed
            // sum; 40 and 2 give 42.
            m->SetResult(qintptr(m->WParam()) + m->LParam());
            return true;
        }
        if (auto* m = lw::ui::WindowMessageEvent::As(e, WM_NAVIGATE_PENDING)) {
            Messages.push_back({m->Msg(), m->WParam(), m->LParam()});
            return true;
        }
        // Everything else goes to QWidget, which needs its own events for showing, painting and
        // closing.
        return QWidget::event(e);
    }
};

}  // namespace

TEST(WindowMessage, SentMessageAnswersTheReceiversResult)
{
    Receiver window;
    EXPECT_EQ(lw::ui::SendMessage(&window, WM_DB_BUSY_BEGIN, 40, 2), 42);
    ASSERT_EQ(window.Messages.size(), 1u);  // delivered before SendMessage returned
    EXPECT_EQ(window.Messages[0].Msg, WM_DB_BUSY_BEGIN);
    // A message nobody handles answers 0; so does a send to nobody.
    EXPECT_EQ(lw::ui::SendMessage(&window, 0x7FF, 1, 1), 0);
    EXPECT_EQ(lw::ui::SendMessage(nullptr, WM_DB_BUSY_BEGIN, 1, 1), 0);
}

TEST(WindowMessage, PostedMessageArrivesThroughTheEventLoop)
{
    Receiver window;
    lw::ui::PostMessage(&window, WM_NAVIGATE_PENDING, 7, -1);
    EXPECT_TRUE(window.Messages.empty());
    // Delivers the waiting message; up to here the receiver's list must be empty.
    QCoreApplication::processEvents();
    ASSERT_EQ(window.Messages.size(), 1u);
    EXPECT_EQ(window.Messages[0].Msg, WM_NAVIGATE_PENDING);
    EXPECT_EQ(window.Messages[0].WParam, 7u);
    EXPECT_EQ(window.Messages[0].LParam, -1);
}

TEST(WindowMessage, EachNumberIsItsOwnEventTypeWithinTheUserRange)
{
    EXPECT_EQ(lw::ui::WindowMessageEvent::TypeOf(0), QEvent::User);
    EXPECT_NE(lw::ui::WindowMessageEvent::TypeOf(0xC00), lw::ui::WindowMessageEvent::TypeOf(0xC01));
    EXPECT_EQ(lw::ui::WindowMessageEvent::TypeOf(lw::ui::WindowMessageEvent::MaxMessage), QEvent::MaxUser);
    // The ends of the range map to QEvent::User and QEvent::MaxUser, so one number more has no
    // event type left and is refused with an exception.
    EXPECT_THROW(lw::ui::WindowMessageEvent::TypeOf(lw::ui::WindowMessageEvent::MaxMessage + 1), lw::Exception);
}

TEST(WindowMessage, ScreenServicesSendToTheRegisteredMainWindow)
{
    // Before there is a main window nothing is delivered.
    EXPECT_EQ(lw::Screen().SendMessage(WM_DB_BUSY_BEGIN, 1, 2), 0);

    // Held by a unique_ptr so that the test can destroy the window midway.
    auto window = std::make_unique<Receiver>();
    QWidget* previous = lw::ui::MainWindowRegistry::SetMainWindow(window.get());
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(lw::Screen().SendMessage(WM_DB_BUSY_BEGIN, 1, 2), 3);
    lw::Screen().PostMessage(WM_NAVIGATE_PENDING, 0, 0);
    QCoreApplication::processEvents();
    // One sent and one posted. The message sent before the window was registered was dropped, not
    // kept for later.
    EXPECT_EQ(window->Messages.size(), 2u);

    // The window is not unregistered by hand: the registry has to notice the destruction itself,
    // or the next send would go to a dead pointer.
    window.reset();  // a destroyed main window is no longer a receiver
    EXPECT_EQ(lw::ui::MainWindowRegistry::MainWindow(), nullptr);
    EXPECT_EQ(lw::Screen().SendMessage(WM_DB_BUSY_BEGIN, 1, 2), 0);
}
