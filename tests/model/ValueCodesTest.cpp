/*
 * Pins the numeric conversions between user values and device codes: half-up rounding, frequency,
 * level and phase codes, decibels against percent, meter readings, and the results for infinite,
 * NaN and out-of-range doubles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/Kelvo.h"
#include "model/ValueCodes.h"

using namespace Vo;

// The second argument is the power of ten to round at. At -2, -6.005 becomes -600.5, then -600,
// then -6.0. At 2, 1250 becomes 12.5, then 13, then 1300.
TEST(RoundHalfUp, HalvesGoTowardsPlusInfinity)
{
    EXPECT_EQ(RoundHalfUp(2.5, 0), 3.0);
    EXPECT_EQ(RoundHalfUp(-2.5, 0), -2.0);
    EXPECT_EQ(RoundHalfUp(2.4999, 0), 2.0);
    EXPECT_DOUBLE_EQ(RoundHalfUp(-6.004, -2), -6.0);
    EXPECT_DOUBLE_EQ(RoundHalfUp(-6.005, -2), -6.0); // -600.5 + 0.5 = -600
    EXPECT_DOUBLE_EQ(RoundHalfUp(1.236, -2), 1.24);
    EXPECT_EQ(RoundHalfUp(1250.0, 2), 1300.0);
}

// The expected codes fit f × 2^32 / 400e6, truncated: 1 MHz gives 10737418.24 and so 10737418, and
// 200 MHz gives exactly 2^31.
TEST(ValueCodes, FrequencyWordsAtTheGeneratorClock)
{
    const TKelvo gen;
    EXPECT_EQ(gen.FreqToCode(1e6), 10737418u);
    EXPECT_EQ(gen.FreqToCode(1e6), 0x00A3D70Au);
    EXPECT_EQ(gen.FreqToCode(200e6), 0x80000000u);
    EXPECT_EQ(gen.FreqToCode(0.0), 0u);
}

TEST(ValueCodes, LevelCodes)
{
    EXPECT_EQ(LevelToCode(100.0), 16383u);
    // Half of 16383 is 8191.5, and the expected code is 8191.
    EXPECT_EQ(LevelToCode(50.0), 8191u);
    // A level below about -90.3 dB is clamped, never wrapped to full scale.
    EXPECT_EQ(LevelToCode(0.001), 0u);
    EXPECT_EQ(LevelToCode(-5.0), 0u);
    EXPECT_EQ(LevelToCode(250.0), 16383u);
}

TEST(ValueCodes, PhaseCodes)
{
    // 90 degrees giving 4096 means 16384/360 ≈ 45.511 codes per degree, so 360 − 0.4/45.511
    // degrees is 16383.6 codes and rounds to 16384.
    EXPECT_EQ(PhaseToCode(90.0), 4096u);
    EXPECT_EQ(PhaseToCode(180.0), 8192u);
    EXPECT_EQ(PhaseToCode(0.0), 0u);
    // Just below a full turn rounds up to one past the largest in-range code.
    EXPECT_EQ(PhaseToCode(360.0 - 0.4 / 45.51111111111111), 16384u);

    EXPECT_GT(PhaseFromCode(4096), 90.0);
    EXPECT_LT(PhaseFromCode(4096), 90.0001);
    EXPECT_LT(PhaseFromCode(16380), 360.0);
    // 0.0219726563 is 5e-11 above 360/16384, so a full turn lands just above 360.
    EXPECT_NEAR(PhaseFromCode(16384), 360.0 + 16384 * 5e-11 - 1080.0, 1e-9);
}

TEST(ValueCodes, DecibelsAndPercent)
{
    EXPECT_EQ(PercentToDb(100.0), 0.0);
    EXPECT_NEAR(PercentToDb(50.0), -6.0206, 1e-4);
    EXPECT_DOUBLE_EQ(DbToPercent(0.0), 100.0);
    for (double db : {-80.0, -20.0, -6.0, -0.5})
        EXPECT_NEAR(PercentToDb(DbToPercent(db)), db, 1e-9) << db;
}

TEST(ValueCodes, MeterLevel)
{
    // Each code below 1023 lowers the level by 0.078125 dB. Code 895 is 128 steps down, which is
    // −10 dB, and code 0 is −79.921875 dB.
    EXPECT_EQ(LevelFromMeterCode(1023), 0.0);
    EXPECT_DOUBLE_EQ(LevelFromMeterCode(0), -1023 * 0.078125);
    EXPECT_DOUBLE_EQ(LevelFromMeterCode(1023 - 128), -10.0);
    // Beyond the meter's range reads as its top, not as an enormous negative level.
    EXPECT_EQ(LevelFromMeterCode(1024), 0.0);
    EXPECT_EQ(LevelFromMeterCode(0xFFFF), 0.0);
}

TEST(ValueCodes, ConversionsOfAnyDoubleStayDefined)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(CodeFromDouble(nan), 0u);
    EXPECT_EQ(CodeFromDouble(-1.0), 0xFFFFFFFFu); // two's-complement bits of -1
    EXPECT_EQ(CodeFromDouble(4294967296.0 + 5.0), 5u); // low 32 bits
    EXPECT_EQ(Int64FromDouble(inf), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Int64FromDouble(-inf), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Int64FromDouble(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(LevelToCode(nan), 0u);
    EXPECT_EQ(LevelToCode(inf), 16383u);
    const TKelvo gen;
    (void)gen.FreqToCode(inf);
    (void)gen.FreqToCode(nan);
    (void)PhaseToCode(-inf);
}
