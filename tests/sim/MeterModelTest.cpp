/*
 * Tests the simulated meter of the instrument: how it turns a level in dB and a phase in turns
 * into meter codes, and how Measure and Sweep read a device from a synthesiser frequency word, a
 * level code and a phase word. With the noise scaled to zero, a through must read back what the
 * generator put out, shifted a quarter turn. With noise, the phase spread must grow at low levels
 * and shrink with a larger stand code. Seeding must make two fresh meters read the same, while one
 * meter's noise carries on from sweep to sweep.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/ValueCodes.h"
#include "sim/DutModel.h"
#include "sim/MeterModel.h"

using Vo::Sim::TMeterModel;

namespace {

// 1 MHz at the 400 MHz clock
constexpr std::uint32_t kWord1MHz = 10737418;

TEST(MeterModel, LevelCodesStepAnEighthOfADecibelAndClampToTheMeterRange)
{
    struct Case { double db; std::uint16_t code; };
    // Codes step by 10/128 dB: -10 dB is 128 codes below 1023 (895), and -79.92 dB is 1023 steps
    // down (0). Levels above 0 dB clamp to 1023, and levels below the floor or NaN give 0.
    for (const Case c : {Case{0.0, 1023}, Case{3.0, 1023}, Case{-10.0, 895}, Case{-0.078125, 1022},
                         Case{-79.92, 0}, Case{-200.0, 0}, Case{std::nan(""), 0}}) {
        EXPECT_EQ(TMeterModel::LevelToMeterCode(c.db), c.code) << c.db;
    }
}

TEST(MeterModel, PhaseCodesWrapAtOneTurn)
{
    struct Case { double turns; std::uint16_t code; };
    // One turn is 4096 codes, and codes wrap modulo one turn. A quarter turn is 1024 and -0.25 is
    // 3072. 0.99995 rounds to 4096, which wraps to 0.
    for (const Case c : {Case{0.0, 0}, Case{0.25, 1024}, Case{1.0, 0}, Case{1.25, 1024}, Case{-0.25, 3072},
                         Case{0.99995, 0}}) {
        EXPECT_EQ(TMeterModel::PhaseToMeterCode(c.turns), c.code) << c.turns;
    }
}

TEST(MeterModel, WithoutNoiseAThroughReadsTheOutputAQuarterTurnOn)
{
    // what the engine decodes must be what the generator put out
    TMeterModel meter;
    // With the noise at zero, each reading is exact, so the tolerances only cover the code step.
    meter.SetNoiseScale(0.0);
    const auto cable = Vo::Sim::MakeDutModel("through:loss=0,delay=0", nullptr);
    struct Case { double db; double degrees; };
    for (const Case c : {Case{0.0, 0.0}, Case{-10.0, 180.0}, Case{-30.0, 45.0}, Case{-6.0, 359.0}}) {
        const std::uint16_t level = static_cast<std::uint16_t>(Vo::LevelToCode(Vo::DbToPercent(c.db)));
        const std::uint16_t phase = static_cast<std::uint16_t>(Vo::PhaseToCode(c.degrees));
        const auto reading = meter.Measure(kWord1MHz, level, phase, *cable, 144);
        EXPECT_NEAR(Vo::LevelFromMeterCode(reading.LevelCode), c.db, 0.04) << c.db;
        // The meter's 4096-per-turn phase code is scaled by 4 to the generator's code range, and
        // the quarter turn (90°) is subtracted. remainder folds 359° against a near-360 reading.
        const double decoded = Vo::PhaseFromCode(reading.PhaseCode * 4u) - 90.0;
        EXPECT_NEAR(std::remainder(decoded - c.degrees, 360.0), 0.0, 0.1) << c.degrees;
    }
}

TEST(MeterModel, PhaseWordUsesTheFourteenBitsOfTheSynthesiser)
{
    // a phase word below zero comes as its two's complement: one turn on, the same phase
    TMeterModel meter;
    meter.SetNoiseScale(0.0);
    const auto cable = Vo::Sim::MakeDutModel("through:loss=0,delay=0", nullptr);
    // 0xFFFF-99 is 65436, the 16-bit two's complement of -100. It differs from 0x4000-100 = 16284
    // by 3·16384, so within 14 bits both words give the same phase.
    EXPECT_EQ(meter.Measure(kWord1MHz, 16383, 0x4000 - 100, *cable, 144).PhaseCode,
              meter.Measure(kWord1MHz, 16383, 0xFFFF - 99, *cable, 144).PhaseCode);
}

// Spread of the phase code over many readings of one point.
double PhaseSpread(TMeterModel& meter, double db, std::uint16_t standCode)
{
    const auto loss = Vo::Sim::MakeDutModel("through:delay=0,loss=" + std::to_string(-db), nullptr);
    std::vector<double> turns;
    for (int i = 0; i < 400; ++i)
        turns.push_back(std::remainder(meter.Measure(kWord1MHz, 16383, 0, *loss, standCode).PhaseCode / 4096.0 - 0.25, 1.0));
    double sum = 0.0;
    for (double t : turns)
        sum += t * t;
    return std::sqrt(sum / turns.size());
}

TEST(MeterModel, PhaseNoiseGrowsQuicklyBelowMinus60dBAndAveragesDownWithTime)
{
    TMeterModel meter;
    const double strong = PhaseSpread(meter, -20.0, 144);
    const double weak = PhaseSpread(meter, -75.0, 144);
    // At -20 dB the spread stays within one code. At -75 dB it is more than 20 times larger, and a
    // stand code of 4080 instead of 144 at least halves it.
    EXPECT_LT(strong, 1.0 / 4096.0); // within a code
    EXPECT_GT(weak, 20 * strong);
    EXPECT_LT(PhaseSpread(meter, -75.0, 4080), 0.5 * weak);
}

TEST(MeterModel, LevelsFarBelowTheFloorReadTheFloor)
{
    TMeterModel meter;
    const auto open = Vo::Sim::MakeDutModel("through:delay=0,loss=100", nullptr);
    // At 100 dB of loss and level code 1, every one of 1000 noisy readings must be code 0.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(meter.Measure(kWord1MHz, 1, 0, *open, 144).LevelCode, 0) << "reading " << i;
}

TEST(MeterModel, SameSeedSameReadings)
{
    const auto cable = Vo::Sim::MakeDutModel("through", nullptr);
    std::vector<std::uint8_t> frequencies(4096), levels(4096);
    for (std::size_t i = 0; i < 1024; ++i) {
        // The word steps up one megahertz every 8 points, from 1 MHz up to 128 MHz at point 1023.
        // It is stored high byte first.
        const std::uint32_t word = kWord1MHz * (1 + i / 8);
        for (int b = 0; b < 4; ++b)
            frequencies[4 * i + b] = static_cast<std::uint8_t>(word >> (24 - 8 * b));
        levels[4 * i] = 0x08; // about -6 dB, phase 0
    }
    std::vector<std::uint8_t> first(4096), again(4096), next(4096);
    TMeterModel a;
    TMeterModel b;
    a.Sweep(frequencies.data(), levels.data(), *cable, 144, first.data());
    b.Sweep(frequencies.data(), levels.data(), *cable, 144, again.data());
    a.Sweep(frequencies.data(), levels.data(), *cable, 144, next.data());
    EXPECT_EQ(first, again);
    // The fresh meter b reads what a read first, so both start from the same seed. a's second
    // sweep differs because its noise state carries on.
    EXPECT_NE(first, next); // the noise goes on from sweep to sweep
}

} // namespace
