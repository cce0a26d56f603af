#include "objmodel/core/ScreenStateManager.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/app/WindowMessageEvent.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A main window that records the database busy messages it receives.
class RecordingWindow : public QWidget {
public:
    std::vector<unsigned> Received;

protected:
    bool event(QEvent* e) override
    {
        for (unsigned msg : {TScreenStateManager::WM_DB_BUSY_BEGIN, TScreenStateManager::WM_DB_BUSY_END})
            if (lw::ui::WindowMessageEvent::As(e, msg)) {
                Received.push_back(msg);
                return true;
            }
        return QWidget::event(e);
    }
};

}  // namespace

// Through the program's own screen services: nothing reaches a main window
// that does not exist yet; once it exists it hears of both changes.
TEST(BusyMessageTest, MessagesGoToTheMainWindowOnlyOnceItExists)
{
    quint32 now = 1000;
    TScreenStateManager manager(nullptr);
    manager.SetTickSource([&] { return now; });

    RecordingWindow window;
    manager.SetCursor(TScreenStateManager::crAppStart);
    manager.SetCursor(TScreenStateManager::crDefault);
    now += 301;
    manager.TimerTick();
    EXPECT_TRUE(window.Received.empty());

    QWidget* previous = lw::ui::MainWindowRegistry::SetMainWindow(&window);
    manager.SetCursor(TScreenStateManager::crAppStart);
    EXPECT_EQ(window.Received, std::vector<unsigned>{TScreenStateManager::WM_DB_BUSY_BEGIN});
    manager.SetCursor(TScreenStateManager::crDefault);
    now += 301;
    manager.TimerTick();
    EXPECT_EQ(window.Received, (std::vector<unsigned>{TScreenStateManager::WM_DB_BUSY_BEGIN,
                                                      TScreenStateManager::WM_DB_BUSY_END}));
    lw::ui::MainWindowRegistry::SetMainWindow(previous);
}
