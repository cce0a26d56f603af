/*
 * Checks when database calls switch the busy state on and off, seen through the window messages
 * and cursors that the headless screen records. The calls are real statements run by the provider,
 * while time is the FNow field, which moves only when a test changes it. A test therefore makes a
 * call, advances FNow and runs TimerTick by hand, since the end of a busy period is noticed on a
 * tick. SetUp notes how many messages exist already, so that the tests compare only what came
 * later.
 */
#include "ObjectModelFixture.h"

#include "objmodel/core/ScreenStateManager.h"
#include "platform/core/Exception.h"
#include "support/core/TestDoubles.h"

// The busy cursor as the database calls drive it, on a clock the test turns.
class ScreenStateTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        // The lambda reads the field afresh on each request, so a test needs only to change FNow
        // to move the manager's clock.
        Provider()->ScreenStateManager()->SetTickSource([this] { return FNow; });
        FNow = 100000;
        Provider()->ScreenStateManager()->TimerTick();   // settle what the set-up's calls left
        lw::test::HeadlessScreen();
        FMessagesBefore = Messages().size();
        FCursorsBefore = Cursors().size();
    }

    // Reduces the recorded messages to their numbers and checks on the way that each was sent, not
    // posted, with both parameters zero. It walks the whole list, so messages from the set-up are
    // checked as well.
    std::vector<unsigned> Messages() const
    {
        std::vector<unsigned> numbers;
        for (const lw::test::WindowMessage& m : lw::test::HeadlessScreen().Messages()) {
            EXPECT_EQ(m.WParam, 0u);
            EXPECT_EQ(m.LParam, 0);
            EXPECT_FALSE(m.Posted);
            numbers.push_back(m.Msg);
        }
        return numbers;
    }
    std::vector<unsigned> NewMessages() const
    {
        const std::vector<unsigned> all = Messages();
        // The recorded list is never cleared here, so the older entries are skipped: with 2 before
        // the test and 4 now, the last 2 are returned in order.
        return std::vector<unsigned>(all.begin() + long(FMessagesBefore), all.end());
    }
    const std::vector<int>& Cursors() const { return lw::test::HeadlessScreen().Cursors(); }

    void Call()
    {
        Variant result;
        Provider()->ExecSQL(QStringLiteral("UPDATE COMPANY SET NAME=:Name WHERE ID=:ObjectID"),
                            {QStringLiteral("x"), 1}, result);
    }

    quint32 FNow = 0;
    size_t FMessagesBefore = 0;
    size_t FCursorsBefore = 0;
};

TEST_F(ScreenStateTest, BurstOfCallsShowsOneBusyPeriod)
{
    for (int i = 0; i < 20; ++i) {
        Call();
        // Calls fall at 0, 15, ... 285 ms, so no gap comes near the 300 ms limit and the ticks in
        // between must not end the period.
        FNow += 15;   // 20 calls within 300 ms
        Provider()->ScreenStateManager()->TimerTick();
    }
    EXPECT_EQ(NewMessages(), std::vector<unsigned>{TScreenStateManager::WM_DB_BUSY_BEGIN});
    EXPECT_EQ(Cursors().back(), TScreenStateManager::crAppStart);

    // The loop left the clock 15 ms after the last call, so adding 285 makes the gap exactly 300.
    // The limit is exclusive: only the next millisecond, 301, ends the period.
    FNow += 300 - 15;   // exactly 300 ms after the last call: still busy
    Provider()->ScreenStateManager()->TimerTick();
    EXPECT_EQ(NewMessages().size(), 1u);
    FNow += 1;
    Provider()->ScreenStateManager()->TimerTick();
    EXPECT_EQ(NewMessages(), (std::vector<unsigned>{TScreenStateManager::WM_DB_BUSY_BEGIN,
                                                    TScreenStateManager::WM_DB_BUSY_END}));
    EXPECT_EQ(Cursors().back(), TScreenStateManager::crDefault);
    // A further tick when idle must not send a second end message.
    Provider()->ScreenStateManager()->TimerTick();
    EXPECT_EQ(NewMessages().size(), 2u);
}

TEST_F(ScreenStateTest, FailingCallLeavesTheDefaultCursor)
{
    Variant result;
    EXPECT_THROW(Provider()->ExecSQL(QStringLiteral("UPDATE NO_SUCH_TABLE SET A=:A WHERE ID=:ObjectID"), {1, 1}, result),
                 lw::Exception);
    // The failed call still began a busy period, so it needs its matching end; 301 ms is the
    // shortest gap that brings it.
    FNow += 301;
    Provider()->ScreenStateManager()->TimerTick();
    EXPECT_EQ(NewMessages(), (std::vector<unsigned>{TScreenStateManager::WM_DB_BUSY_BEGIN,
                                                    TScreenStateManager::WM_DB_BUSY_END}));
    EXPECT_EQ(Cursors().back(), TScreenStateManager::crDefault);
    EXPECT_TRUE(Provider()->ScreenStateManager()->Settled());
}

TEST_F(ScreenStateTest, TickCountWrapsAround)
{
    FNow = 0xFFFFFF00u;
    Call();
    // In 32 bits 0xFFFFFF00 + 0x200 gives 0x100, a smaller number than before. Only the unsigned
    // difference yields the true 512 ms; comparing the two tick values directly would make the
    // call seem to lie in the future.
    FNow += 0x200;   // past the wrap, 512 ms later
    Provider()->ScreenStateManager()->TimerTick();
    EXPECT_EQ(NewMessages(), (std::vector<unsigned>{TScreenStateManager::WM_DB_BUSY_BEGIN,
                                                    TScreenStateManager::WM_DB_BUSY_END}));
}
