/*
 * Checks the wrapping 32-bit millisecond counter. It covers unsigned differences across the wrap,
 * steady readings that never step back, and the mapping of a tick to a steady_clock moment. It
 * also checks that a fake source offers no moment to sleep until.
 */
#include <gtest/gtest.h>

#include "FakeTickSource.h"
#include "platform/TickCount.h"

TEST(TickCount, DifferenceIsRightAcrossTheWrap)
{
    // From 0xFFFFFFF0 to the wrap is 16 ticks, and 16 more follow it: 0x20 in all.
    EXPECT_EQ(Vo::TicksSince(0xFFFFFFF0u, 0x00000010u), 0x20u);
    EXPECT_EQ(Vo::TicksSince(100u, 120u), 20u);
    EXPECT_EQ(Vo::TicksSince(0u, 0u), 0u);
}

TEST(TickCount, SteadyClockDoesNotGoBack)
{
    const std::uint32_t first = Vo::GetTickCount();
    const std::uint32_t second = Vo::DefaultTickSource().Now();
    // Unsigned difference: a step back would show as a huge wait.
    EXPECT_LT(Vo::TicksSince(first, second), 1000u);
}

TEST(TickCount, ATickIsMappedToTheMomentTheCounterTurnsToIt)
{
    using namespace std::chrono;
    using Moment = steady_clock::time_point;
    // The counter's period in milliseconds, 2^32.
    constexpr std::int64_t kWrap = std::int64_t{1} << 32; // ms
    struct Case {
        std::int64_t nowUs;    // since the steady clock's epoch
        std::uint32_t tick;
        std::int64_t expectMs; // since the epoch
    };
    // nowUs is in microseconds, so 5'000'300 is 5000.3 ms, and tick 5000 maps to that
    // millisecond's start, not to now. Tick 10, read 10 ms before the wrap, is taken to fall after
    // it. Tick 0xFFFFFFFB, read just after the wrap, is taken to be 5 ms before it.
    const Case table[] = {
        {5'000'300, 5020, 5020},                          // ahead
        {5'000'300, 5000, 5000},                          // the millisecond under way began in the past
        {5'000'300, 4990, 4990},                          // behind
        {(kWrap - 10) * 1000, 10, kWrap + 10},            // due after the counter wraps
        {(kWrap + 10) * 1000 + 999, 0xFFFFFFFBu, kWrap - 5}, // read before it wrapped
    };
    for (const Case& c : table)
        EXPECT_EQ(Vo::TickMoment(c.tick, Moment(microseconds(c.nowUs))), Moment(milliseconds(c.expectMs)))
            << c.nowUs << " us, tick " << c.tick;
}

TEST(TickCount, TheSteadySourceMapsItsOwnReadingToTheMillisecondJustBegun)
{
    Vo::TSteadyTickSource source;
    const auto before = std::chrono::steady_clock::now();
    const std::uint32_t tick = source.Now();
    const auto moment = source.MomentOf(tick);
    ASSERT_TRUE(moment.has_value());
    EXPECT_LE(*moment, std::chrono::steady_clock::now());
    EXPECT_GT(*moment, before - std::chrono::milliseconds(1));
    // Ticks map linearly: 20 ticks later is 20 ms later.
    EXPECT_EQ(*source.MomentOf(tick + 20) - *moment, std::chrono::milliseconds(20));
}

TEST(TickCount, AClockThatRealTimeDoesNotDriveGivesNoMomentToSleepUntil)
{
    FakeTickSource fake(1000);
    EXPECT_FALSE(fake.MomentOf(1020).has_value());
}
