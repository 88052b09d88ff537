/*
 * Checks generated tone samples: their count, their frequency by rising zero crossings, the silent
 * start, the near-silent end and a loud peak.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Tone.h"

namespace {

TEST(ToneTest, SamplesHoldTheFrequencyForTheDurationAndStartAndEndSilent)
{
    const std::vector<std::int16_t> samples = Vo::MakeToneSamples(450, 100, 44100);
    // 100 ms at 44100 samples per second is 4410 samples.
    ASSERT_EQ(samples.size(), 4410u);

    // 450 Hz for 100 ms is 45 periods: 45 rising zero crossings, give or take the ends.
    int rising = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0)
            ++rising;
    EXPECT_NEAR(rising, 45, 1);

    EXPECT_EQ(samples.front(), 0);
    EXPECT_LT(std::abs(samples.back()), 200);
    std::int16_t peak = 0;
    for (std::int16_t s : samples)
        peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(s)));
    EXPECT_GT(peak, 10000);
}

TEST(ToneTest, NothingToPlayIsNoTone)
{
    EXPECT_TRUE(Vo::MakeToneSamples(450, 0, 44100).empty());
}

} // namespace
