// Reading a curve between its points, and the slope between two frequencies.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/ResponseCurve.h"
#include "analysis/Slope.h"

using namespace Vo::Analysis;

namespace {

TResponseCurve ThreePoints()
{
    TResponseCurve curve;
    // Both spans are one octave: 10 to 20 MHz falls 6 dB and 20 to 40 MHz falls 12 dB.
    curve.Frequencies = {10e6, 20e6, 40e6};
    curve.Levels = {0.0, -6.0, -18.0};
    curve.Phases = {170.0, -170.0, -90.0};
    return curve;
}

TEST(ResponseCurve, LevelAndPhaseBetweenPointsAndNothingOutside)
{
    const TResponseCurve curve = ThreePoints();
    struct Case {
        double hz;
        std::optional<double> level;
        std::optional<double> phase;
    };
    // Level and phase are interpolated linearly. At 15 MHz the phase goes the 20-degree way
    // through 180, and at 30 MHz it lies halfway from -170 to -90, at -130. Any point beyond the
    // ends, or NaN, gives nothing.
    const Case cases[] = {
        {10e6, 0.0, 170.0},
        {15e6, -3.0, 180.0}, // the short way across the wrap, not through 0
        {20e6, -6.0, -170.0},
        {30e6, -12.0, -130.0},
        {40e6, -18.0, -90.0},
        {9.99e6, std::nullopt, std::nullopt},
        {40.01e6, std::nullopt, std::nullopt},
        {std::nan(""), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto level = LevelAt(curve, c.hz);
        const auto phase = PhaseAt(curve, c.hz);
        ASSERT_EQ(level.has_value(), c.level.has_value()) << c.hz;
        ASSERT_EQ(phase.has_value(), c.phase.has_value()) << c.hz;
        if (c.level) {
            EXPECT_NEAR(*level, *c.level, 1e-9) << c.hz;
            // Comparing through WrapDegrees lets 180 and -180 count as the same phase.
            EXPECT_NEAR(WrapDegrees(*phase - *c.phase), 0.0, 1e-9) << c.hz;
        }
    }
}

TEST(ResponseCurve, WrapKeepsAPhaseDifferenceWithinHalfATurn)
{
    struct Case {
        double in;
        double out;
    };
    // The result lies in (-180, 180], so -180 maps to 180. Whole turns are removed: 720.5 → 0.5,
    // and -1000 + 3·360 → 80.
    for (const Case c : {Case{0.0, 0.0}, Case{180.0, 180.0}, Case{-180.0, 180.0}, Case{190.0, -170.0},
                         Case{-190.0, 170.0}, Case{720.5, 0.5}, Case{-1000.0, 80.0}}) {
        EXPECT_NEAR(WrapDegrees(c.in), c.out, 1e-9) << c.in;
    }
}

TEST(Slope, PerOctaveAndPerDecadeInEitherOrder)
{
    const auto down = SlopeBetween(10e6, 0.0, 20e6, -6.0);
    // The two frequencies may come in either order and give the same slope.
    const auto up = SlopeBetween(20e6, -6.0, 10e6, 0.0);
    ASSERT_TRUE(down && up);
    EXPECT_NEAR(down->DbPerOctave, -6.0, 1e-9);
    EXPECT_NEAR(down->DbPerDecade, -6.0 / std::log10(2.0), 1e-9);
    EXPECT_NEAR(up->DbPerOctave, -6.0, 1e-9);

    const auto ofCurve = SlopeBetween(ThreePoints(), 20e6, 40e6);
    ASSERT_TRUE(ofCurve);
    // The curve's own points at 20 and 40 MHz are -6 and -18 dB, one octave apart.
    EXPECT_NEAR(ofCurve->DbPerOctave, -12.0, 1e-9);
}

TEST(Slope, NoneForOneFrequencyZeroHertzOrOutsideTheCurve)
{
    // Equal frequencies leave no octave to divide by, zero hertz has no logarithm, a NaN level
    // gives no slope, and 5 MHz lies outside the curve.
    EXPECT_FALSE(SlopeBetween(10e6, 0.0, 10e6, -6.0));
    EXPECT_FALSE(SlopeBetween(0.0, 0.0, 10e6, -6.0));
    EXPECT_FALSE(SlopeBetween(10e6, 0.0, 20e6, std::nan("")));
    EXPECT_FALSE(SlopeBetween(ThreePoints(), 5e6, 20e6));
}

} // namespace
