/*
 * Tests FastLn against std::log for accuracy across most of the double range, for order near the
 * mantissa split points, and for inputs that are not positive normal numbers. Also checks that
 * TLogTransform maps values back and copies itself as its own type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "widgets/LogTransform.h"

namespace {

TEST(LogTransformTest, FastLnIsTheLibrarysLogToTwelveDigitsAndKeepsItsOrder)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-300.0, 300.0);
    for (int i = 0; i < 200000; ++i) {
        // x = 10^e with e in -300..300. The allowed error is 1e-12 times |ln x|, and at least
        // 1e-12 absolute near x = 1.
        const double x = std::pow(10.0, exponent(random));
        EXPECT_NEAR(FastLn(x), std::log(x), 1e-12 * std::max(1.0, std::fabs(std::log(x)))) << x;
    }
    // Never out of order by more than rounding (far below any pixel), also where the mantissa's
    // range is split (at √2 and at the powers of 2).
    for (int octave = -3; octave <= 30; ++octave) {
        for (double split : {1.0, 1.4142135623730951}) {
            // ldexp gives split · 2^octave, so the walk covers powers of two and √2 times them for
            // octaves -3..30.
            const double at = std::ldexp(split, octave);
            double x = at;
            // Step 64 representable doubles down, then walk 128 steps up across the split point.
            // Each result may not fall below the one before by more than 1e-15 of its size.
            for (int k = 0; k < 64; ++k)
                x = std::nextafter(x, 0.0);
            double previous = FastLn(x);
            for (int k = 0; k < 128; ++k) {
                x = std::nextafter(x, 1e300);
                const double ln = FastLn(x);
                ASSERT_GE(ln, previous - 1e-15 * std::fabs(previous)) << x;
                previous = ln;
            }
        }
    }
    // Exact powers, √2 and the double just above it, and frequencies up to 160e6 get a tighter
    // bound of 1e-14.
    for (double x : {1.0, 2.0, 0.5, 1.4142135623730951, 1.4142135623730954, 10.0, 1e6, 160e6})
        EXPECT_NEAR(FastLn(x), std::log(x), 1e-14 * std::max(1.0, std::fabs(std::log(x)))) << x;
}

TEST(LogTransformTest, WhatIsNoPositiveNormalNumberGoesToTheLibrary)
{
    // Zero gives minus infinity, a negative input gives NaN, and infinity stays infinity. The
    // smallest subnormal matches the library.
    EXPECT_EQ(FastLn(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(FastLn(-1.0)));
    EXPECT_EQ(FastLn(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(FastLn(std::numeric_limits<double>::denorm_min()), std::log(std::numeric_limits<double>::denorm_min()));
}

TEST(LogTransformTest, TheTransformMapsAndMapsBack)
{
    const TLogTransform transform;
    for (double hz : {400e3, 1e6, 30e6, 160e6})
        EXPECT_NEAR(transform.invTransform(transform.transform(hz)), hz, hz * 1e-12);
    // copy hands back a new object, here owned by the unique_ptr, and the cast shows it is a
    // TLogTransform and not only the base type.
    std::unique_ptr<QwtTransform> copy(transform.copy());
    EXPECT_NE(dynamic_cast<TLogTransform*>(copy.get()), nullptr);
}

} // namespace
