#include "objmodel/core/ScreenStateManager.h"

#include "platform/core/ScreenServices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace {

quint32 SystemTick()
{
    static QElapsedTimer clock = [] { QElapsedTimer t; t.start(); return t; }();
    return quint32(clock.elapsed());
}

}  // namespace

TScreenStateManager::TScreenStateManager(TEZDataProvider* /*provider*/)
    : FTickSource(SystemTick)
{
    FTimer = std::make_unique<QTimer>();
    FTimer->setInterval(100);
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { TimerTick(); });
    // Timers need an event loop; headless tools without one settle on the next call.
    if (QCoreApplication::instance())
        FTimer->start();
}

TScreenStateManager::~TScreenStateManager() = default;

void TScreenStateManager::SetTickSource(TickSource source)
{
    FTickSource = source ? std::move(source) : TickSource(SystemTick);
}

void TScreenStateManager::SetCursor(int cursorId)
{
    const qint16 cursor = qint16(cursorId);
    if (FSettled) {
        FCurrentCursor = cursor;
        FPendingCursor = cursor;
        ApplyCursor(cursor);
        FSettled = false;
    } else {
        FPendingCursor = cursor;
    }
    FLastRequestTick = FTickSource();
    TimerTick();
}

void TScreenStateManager::TimerTick()
{
    // Unsigned difference: correct across the wrap of the tick count.
    if (FSettled || quint32(FTickSource() - FLastRequestTick) <= SettleTime)
        return;
    FSettled = true;
    FCurrentCursor = FPendingCursor;
    ApplyCursor(FCurrentCursor);
}

void TScreenStateManager::ApplyCursor(qint16 cursor)
{
    lw::ScreenServices& screen = lw::Screen();
    // The screen services drop messages while there is no main window.
    if (cursor == crDefault)
        screen.SendMessage(WM_DB_BUSY_END, 0, 0);
    else if (cursor == crAppStart)
        screen.SendMessage(WM_DB_BUSY_BEGIN, 0, 0);
    screen.SetCursor(cursor);
}
