#include <gtest/gtest.h>

#include "platform/TickCount.h"

TEST(TickCount, DifferenceIsRightAcrossTheWrap)
{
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
