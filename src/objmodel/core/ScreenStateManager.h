#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

class QTimer;
class TEZDataProvider;

// Database busy cursor. The busy cursor goes on at the first call; the way back
// to the default cursor waits until calls have been quiet for more than 300 ms,
// so a burst of calls shows one steady busy cursor. The main window hears of
// both changes (WM_DB_BUSY_BEGIN / WM_DB_BUSY_END) through the screen services.
class TScreenStateManager {
public:
    static constexpr unsigned WM_DB_BUSY_BEGIN = 0xC00;
    static constexpr unsigned WM_DB_BUSY_END = 0xC01;
    static constexpr int crDefault = 0;
    static constexpr int crAppStart = -19;
    static constexpr quint32 SettleTime = 300;   // ms of quiet before the default cursor returns

    using TickSource = std::function<quint32()>;

    explicit TScreenStateManager(TEZDataProvider* provider);
    ~TScreenStateManager();
    TScreenStateManager(const TScreenStateManager&) = delete;
    TScreenStateManager& operator=(const TScreenStateManager&) = delete;

    void SetCursor(int cursorId);
    void TimerTick();

    bool Settled() const { return FSettled; }
    qint16 CurrentCursor() const { return FCurrentCursor; }
    qint16 PendingCursor() const { return FPendingCursor; }
    quint32 LastRequestTick() const { return FLastRequestTick; }

    // Millisecond tick count; replaceable so tests can drive time.
    void SetTickSource(TickSource source);

private:
    void ApplyCursor(qint16 cursor);

    bool FSettled = true;
    qint16 FCurrentCursor = crDefault;
    qint16 FPendingCursor = crDefault;
    quint32 FLastRequestTick = 0;
    std::unique_ptr<QTimer> FTimer;
    TickSource FTickSource;
};
