/*
 * Tests the sweep part of the generator: frequency, level, phase and stand-time setters with their
 * limits, building the frequency and level/phase tables, the measuring sweep on the link, delay
 * (tau) measurement and per-point calibration. A sweep is always BuildTables, then Measure, then
 * MeasureTau or Calibrate, which work on the last result read back. Most tests use a fixture that
 * connects a recording link, an event sink and a fake tick source to one generator. Canned meter
 * answers are built as big-endian result blocks, and the tests check the frames sent, the events
 * raised, the table contents and the decoded values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "FakeTickSource.h"
#include "GeneratorFixture.h"
#include "RecordingEventSink.h"
#include "RecordingLink.h"
#include "model/Kelvo.h"
#include "model/KelvoAPFVar.h"
#include "model/ValueCodes.h"

using namespace Vo;
using Bytes = RecordingLink::Bytes;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Number of sweep points; the tau tests index the last point as 1023, so the grid holds 1024
// points spaced by (end − beg) / 1023.
constexpr int kPoints = TKelvoAPFVar::kPointCount;

// Big-endian readers for the 16- and 32-bit words packed in the tables, matching the byte order
// ResultBlock writes.
std::uint16_t Word16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] << 8 | at[1]); }
std::uint32_t Word32(const std::uint8_t* at) { return std::uint32_t{Word16(at)} << 16 | Word16(at + 2); }

// A result block as the meter sends it: per point a level code and a phase code, big-endian.
Bytes ResultBlock(const std::function<std::uint16_t(int)>& level, const std::function<std::uint16_t(int)>& phase)
{
    // Four bytes per point, so a block of kTableSize bytes holds kPoints points: level code high
    // and low byte, then phase code high and low byte.
    Bytes block(TKelvoAPFVar::kTableSize);
    for (int i = 0; i < kPoints; ++i) {
        const std::uint16_t a = level(i);
        const std::uint16_t b = phase(i);
        block[4 * i] = static_cast<std::uint8_t>(a >> 8);
        block[4 * i + 1] = static_cast<std::uint8_t>(a);
        block[4 * i + 2] = static_cast<std::uint8_t>(b >> 8);
        block[4 * i + 3] = static_cast<std::uint8_t>(b);
    }
    return block;
}

// The same level and phase code at every point, for tests where only the per-point rule matters,
// not its variation.
Bytes UniformResult(std::uint16_t level, std::uint16_t phase)
{
    return ResultBlock([=](int) { return level; }, [=](int) { return phase; });
}

// Connect() runs in the constructor, so every fixture test starts with a connected link; tests
// that need a dead link turn it off themselves.
struct KelvoAPFVarFixture : GeneratorFixture {
    TKelvoAPFVar& apf = *gen.APF();

    KelvoAPFVarFixture() { Connect(); }

    // One sweep that reads back the given block.
    void MeasureWith(const Bytes& result)
    {
        // The answer must be queued before Measure, because Measure reads the link once, after its
        // wait.
        link.QueueRead(result);
        apf.Measure();
    }
};

TEST(KelvoAPFVar, ConstructionValues)
{
    const TKelvo gen;
    const TKelvoAPFVar& apf = *gen.APF();
    EXPECT_EQ(apf.GetFreqBeg(), 1e6);
    EXPECT_EQ(apf.GetFreqEnd(), 150e6);
    EXPECT_EQ(apf.GetOutLevel(), -10.0);
    EXPECT_EQ(apf.GetStartPhase(), 180.0);
    EXPECT_EQ(apf.GetTau(), 0.0);
    EXPECT_FALSE(apf.IsTauValid());
    EXPECT_FALSE(apf.IsTablesBuilt());
    EXPECT_FALSE(apf.IsMeasured());
    EXPECT_FALSE(apf.IsCalibrated());
    EXPECT_EQ(apf.GetStandCode(), 144);
    // The stand time is the code times 2.56 µs, so the default code 144 gives about 368.6 µs.
    EXPECT_DOUBLE_EQ(apf.GetStandTime(), 144 * 2.56e-6);
    EXPECT_EQ(apf.GetMeasureWait(), 1000);
    for (const auto* table : {&apf.FreqTable(), &apf.LevelPhaseTable(), &apf.Results()})
        for (const std::uint8_t byte : *table)
            ASSERT_EQ(byte, 0);
}

TEST_F(KelvoAPFVarFixture, FrequencyRangeLimits)
{
    struct Case {
        double beg, end;
        double wantBeg, wantEnd;
    };
    // The start is raised to at least 400 kHz and the end lowered to at most 160 MHz; a range that
    // stays empty after that is refused and the defaults 1 MHz..150 MHz remain.
    const Case cases[] = {
        {100e3, 200e6, 400000.0, 160e6},  // both corrected
        {2e6, 3e6, 2e6, 3e6},
        {5e6, 5e6, 1e6, 150e6},           // empty range
        {200e6, 300e6, 1e6, 150e6},       // start not below the corrected end
        {kNaN, 10e6, 400000.0, 10e6},     // a start that is not a number counts as too low
        {2e6, kNaN, 1e6, 150e6},
        {3e6, 300e3, 1e6, 150e6},         // end below the corrected start
    };
    for (const Case& c : cases) {
        // A fresh generator per case, so a refusal shows as the construction defaults rather than
        // as the previous case's range.
        TKelvo fresh;
        fresh.APF()->SetFreqRange(c.beg, c.end);
        EXPECT_EQ(fresh.APF()->GetFreqBeg(), c.wantBeg) << c.beg << ".." << c.end;
        EXPECT_EQ(fresh.APF()->GetFreqEnd(), c.wantEnd) << c.beg << ".." << c.end;
    }
}

TEST_F(KelvoAPFVarFixture, LevelAndPhaseLimits)
{
    // The level is accepted up to 0 dB inclusive; anything above, or NaN, is refused and the last
    // level stays.
    apf.SetOutputLevel(0.0);
    EXPECT_EQ(apf.GetOutLevel(), 0.0);
    for (const double db : {0.5, kNaN}) {
        apf.SetOutputLevel(db);
        EXPECT_EQ(apf.GetOutLevel(), 0.0);
    }
    apf.SetOutputLevel(-95.0);
    EXPECT_EQ(apf.GetOutLevel(), -95.0);

    // The start phase is accepted over the closed range 0..360 degrees; outside values and NaN
    // leave it unchanged.
    apf.SetStartPhase(360.0);
    EXPECT_EQ(apf.GetStartPhase(), 360.0);
    for (const double deg : {-0.1, 360.001, kNaN}) {
        apf.SetStartPhase(deg);
        EXPECT_EQ(apf.GetStartPhase(), 360.0);
    }
    apf.SetStartPhase(0.0);
    EXPECT_EQ(apf.GetStartPhase(), 0.0);
}

TEST_F(KelvoAPFVarFixture, AcceptedParametersInvalidateTheTablesAndTheCalibration)
{
    const std::function<void()> changes[] = {
        [&] { apf.SetFreqRange(2e6, 3e6); },
        [&] { apf.SetOutputLevel(-20.0); },
        [&] { apf.SetStartPhase(90.0); },
    };
    // Each of these must leave the tables and the calibration in place: an empty range, a value
    // equal to the current one, an out-of-range value, and a stand-time change, which does not
    // touch the tables.
    const std::function<void()> refusals[] = {
        [&] { apf.SetFreqRange(5e6, 5e6); },
        [&] { apf.SetOutputLevel(apf.GetOutLevel()); },
        [&] { apf.SetOutputLevel(1.0); },
        [&] { apf.SetStartPhase(apf.GetStartPhase()); },
        [&] { apf.SetStartPhase(400.0); },
        [&] { apf.SetStandTime(10e-3); },
    };
    // Bring the sweep to a built, measured and calibrated state first, so that each refusal can be
    // seen not to clear it.
    apf.BuildTables(false);
    MeasureWith(UniformResult(1023, 1024));
    apf.Calibrate(-6.0);
    ASSERT_TRUE(apf.IsCalibrated());

    for (const auto& refuse : refusals) {
        refuse();
        EXPECT_TRUE(apf.IsTablesBuilt());
        EXPECT_TRUE(apf.IsCalibrated());
    }
    for (const auto& change : changes) {
        // Rebuild and recalibrate before every change, so that each change is checked on its own
        // against a calibrated state.
        apf.BuildTables(false);
        apf.Calibrate(-6.0);
        change();
        EXPECT_FALSE(apf.IsTablesBuilt());
        EXPECT_FALSE(apf.IsCalibrated());
        // A change only invalidates the tables and the calibration; the last measured result is
        // kept.
        EXPECT_TRUE(apf.IsMeasured());
    }
    // Building again does not clear a calibration.
    apf.BuildTables(false);
    apf.Calibrate(-6.0);
    // Building with the delay term does not clear the calibration either.
    apf.BuildTables(true);
    EXPECT_TRUE(apf.IsCalibrated());
}

TEST_F(KelvoAPFVarFixture, StandTimeCodes)
{
    struct Case {
        double seconds;
        std::uint16_t code; // 0: refused, the code stays
    };
    // The code is seconds / 2.56 µs truncated, then masked with 0xFF0; codes below 144 or above
    // 4095 are refused. Example: 10 ms / 2.56 µs = 3906.25 → 3906, and 3906 AND 0xFF0 = 3904.
    const Case cases[] = {
        {10e-3, 3904},              // 3906 rounded down to a multiple of 16
        {0.3e-3, 0},                // code 117, too short
        {144 * 2.56e-6, 144},
        {159 * 2.56e-6, 144},       // 159 AND 0xFF0
        {4095 * 2.56e-6, 4080},
        {4096 * 2.56e-6, 0},
        {0.17, 0},                  // code 66406: its low 16 bits (870) must not pass for a short time
        {-0.17, 0},
        {kNaN, 0},
        {1e300, 0},
    };
    for (const Case& c : cases) {
        TKelvo fresh;
        fresh.APF()->SetStandTime(c.seconds);
        // A want of 0 marks a refused time, which leaves the construction code 144.
        EXPECT_EQ(fresh.APF()->GetStandCode(), c.code ? c.code : 144) << c.seconds;
    }
    apf.SetStandTime(10e-3);
    // SetStandTime only stores the code; nothing goes on the wire until SendStandTime.
    EXPECT_TRUE(link.Writes().empty());
    EXPECT_DOUBLE_EQ(apf.GetStandTime(), 3904 * 2.56e-6);
}

TEST_F(KelvoAPFVarFixture, SendStandTimeSendsItsFrameOnlyWhenConnected)
{
    apf.SetStandTime(10e-3);
    apf.SendStandTime();
    ASSERT_EQ(link.Writes().size(), 1u);
    // The code 3904 = 0x0F40 goes big-endian after the 0xB5 opcode, padded to a six-byte frame.
    EXPECT_EQ(link.Writes()[0], (Bytes{0xB5, 0x0F, 0x40, 0, 0, 0}));

    link.ClearWrites();
    link.SetConnectedState(false);
    apf.SendStandTime();
    EXPECT_TRUE(link.Writes().empty());
}

TEST(KelvoAPFVarGrid, StepTakesOneOver1023InExtendedPrecision)
{
    // A range where a double 1/1023 gives another step.
    const double beg = 574000.0;
    const double end = 12345670.0;
    // The step is (end − beg) × 1/1023 with the reciprocal taken in long double; this range is
    // chosen because the plain double product rounds differently.
    const double extended = static_cast<double>((end - beg) * (1.0L / 1023.0L));
    ASSERT_NE(extended, (end - beg) * (1.0 / 1023.0));
    EXPECT_EQ(TKelvoAPFVar::FreqStep(beg, end), extended);
}

TEST_F(KelvoAPFVarFixture, TablesOfTheDefaultSweep)
{
    apf.BuildTables(false);
    EXPECT_TRUE(apf.IsTablesBuilt());
    // 149 MHz / 1023 ≈ 145650.05 Hz between neighbouring points of the default sweep.
    EXPECT_NEAR(apf.GetFreqStep(), 145650.05, 0.01);

    const TKelvoAPFVar::TFrequencyGrid grid = apf.GetFrequencyGrid();
    EXPECT_EQ(grid[0], 1e6);
    // The last point is only near 150 MHz, because it is built from the start plus 1023 rounded
    // steps.
    EXPECT_NEAR(grid[kPoints - 1], 150e6, 1e-3);
    const auto& freq = apf.FreqTable();
    EXPECT_EQ(Word32(&freq[0]), 10737418u); // exactly 1 MHz at the 400 MHz clock
    for (int i = 0; i < kPoints; ++i)
        ASSERT_EQ(Word32(&freq[4 * i]), gen.FreqToCode(grid[i])) << i;

    // Without the delay term every point carries the same level code and the start phase 180° as
    // phase code 8192, half of 16384 codes a turn.
    const std::uint32_t level = LevelToCode(DbToPercent(-10.0));
    const auto& lp = apf.LevelPhaseTable();
    for (int i = 0; i < kPoints; ++i) {
        ASSERT_EQ(Word16(&lp[4 * i]), level) << i;
        ASSERT_EQ(Word16(&lp[4 * i + 2]), 8192) << i; // 180 degrees, every point alike
    }
    // Building the tables is local; it sends nothing.
    EXPECT_TRUE(link.Writes().empty());
}

TEST_F(KelvoAPFVarFixture, MeasureUploadsRunsWaitsAndReads)
{
    apf.BuildTables(false);
    // Distinct codes at every point, so a shifted or partial copy of the result would show up in
    // the comparison.
    const Bytes result = ResultBlock([](int i) { return static_cast<std::uint16_t>(i); },
                                     [](int i) { return static_cast<std::uint16_t>(4095 - i); });
    link.QueueRead(result);

    // What had happened on the wire when each event came.
    struct Seen {
        int code;
        std::size_t writes;
        unsigned reads;
        std::uint32_t now;
    };
    std::vector<Seen> seen;
    // Each event records how far the wire exchange had got at that moment, which lets the test
    // check the order of upload, wait and read.
    sink.SetOnEvent([&](int code) { seen.push_back({code, link.Writes().size(), link.ReadCalls(), ticks.Peek()}); });
    apf.Measure();

    const auto& writes = link.Writes();
    // The sweep sends four frames: a 0x20 0x20 frame, the frequency table, the level/phase table,
    // then the 0xAF frame that starts the run.
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[0], (Bytes{0x20, 0x20, 0, 0, 0, 0}));
    EXPECT_EQ(writes[1], Bytes(apf.FreqTable().begin(), apf.FreqTable().end()));
    EXPECT_EQ(writes[2], Bytes(apf.LevelPhaseTable().begin(), apf.LevelPhaseTable().end()));
    EXPECT_EQ(writes[3], (Bytes{0xAF, 0, 0, 0, 0, 0}));
    EXPECT_EQ(link.ReadCalls(), 1u);
    EXPECT_EQ(Bytes(apf.Results().begin(), apf.Results().end()), result);
    EXPECT_TRUE(apf.IsMeasured());

    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().code, keMeasured);
    EXPECT_EQ(seen.back().reads, 1u);
    std::vector<Seen> sweepWait;
    // Only the wait ticks raised after all four frames belong to the sweep wait; earlier ticks, if
    // any, belong to the upload.
    for (const Seen& s : seen)
        if (s.code == keWaitTick && s.writes == 4)
            sweepWait.push_back(s);
    ASSERT_FALSE(sweepWait.empty());
    for (const Seen& s : sweepWait)
        EXPECT_EQ(s.reads, 0u); // the result is read only after the wait
    // Between the first sweep-wait tick and the measured event at least MeasureWait − 1 = 999
    // ticks pass.
    EXPECT_GE(seen.back().now - sweepWait.front().now, 1000u - 1);
    // Apart from wait ticks, keMeasured is the only event a sweep raises.
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.code != keWaitTick; }), 1);
}

TEST_F(KelvoAPFVarFixture, TheSweepWaitRaisesAtLeastOneTickEvenWhenTimeFlies)
{
    apf.BuildTables(false);
    // Each tick read jumps 100000 ticks, far past the 1000-tick wait, yet the wait still raises
    // one tick event before it ends.
    ticks.SetStep(100000);
    unsigned ticksAfterStart = 0;
    sink.SetOnEvent([&](int code) {
        if (code == keWaitTick && link.Writes().size() == 4)
            ++ticksAfterStart;
    });
    MeasureWith(UniformResult(1023, 0));
    EXPECT_EQ(ticksAfterStart, 1u);
    EXPECT_EQ(sink.Events(), (std::vector<int>{keMeasured}));
}

TEST_F(KelvoAPFVarFixture, MeasureDoesNothingWithoutTablesOrConnection)
{
    // Measure needs built tables and a connection; here it first lacks tables, then the link is
    // down, and MeasureTau and Calibrate must then have no sweep to work on.
    apf.Measure();
    link.SetConnectedState(false);
    apf.BuildTables(false);
    apf.Measure();
    apf.MeasureTau();
    apf.Calibrate(-6.0);
    EXPECT_TRUE(link.Writes().empty());
    EXPECT_EQ(link.ReadCalls(), 0u);
    EXPECT_EQ(sink.WaitTicks(), 0u);
    EXPECT_TRUE(sink.Events().empty());
    EXPECT_FALSE(apf.IsMeasured());
    EXPECT_FALSE(apf.IsCalibrated());
}

TEST_F(KelvoAPFVarFixture, AFailedOrShortReadKeepsTheLastResultAndStillCounts)
{
    // Measure reports through its return value whether a result was read back.
    EXPECT_FALSE(apf.Measure()) << "no tables, no sweep";
    apf.BuildTables(false);
    const Bytes first = UniformResult(1000, 2000);
    link.QueueRead(first);
    EXPECT_TRUE(apf.Measure());
    EXPECT_TRUE(apf.IsLastSweepRead());

    // Each failure is told to the caller, and the result of the last good sweep stays.
    const auto keepsFirst = [&](bool read, const char* what) {
        EXPECT_FALSE(read) << what;
        EXPECT_FALSE(apf.IsLastSweepRead()) << what;
        EXPECT_EQ(Bytes(apf.Results().begin(), apf.Results().end()), first) << what;
        EXPECT_EQ(sink.Count(keMeasured), 1) << what;
        sink.Clear();
    };
    sink.Clear();
    // 100 bytes is shorter than the result block, so the read counts as failed.
    link.QueueRead(Bytes(100, 0xEE));
    keepsFirst(apf.Measure(), "short read");

    // Reads fail at the link level from here until lrOk is restored below.
    link.FailReads(Link::lrReadFailed);
    link.QueueRead(UniformResult(1, 1));
    keepsFirst(apf.Measure(), "failed read");
    link.FailReads(Link::lrOk);

    // The operator disconnects while the sweep is waited out.
    sink.SetOnEvent([&](int code) {
        // Dropping the link during the sweep wait makes the later read fail although an answer is
        // queued.
        if (code == keWaitTick && link.Writes().size() >= 4 && link.IsConnected())
            link.SetConnectedState(false);
    });
    link.ClearWrites();
    link.QueueRead(UniformResult(2, 2));
    keepsFirst(apf.Measure(), "link gone");
    // A failed read still leaves IsMeasured set from the earlier good sweep.
    EXPECT_TRUE(apf.IsMeasured());
}

// Meter phase codes of a delay line of tauSeconds, seen through a quarter turn, at the grid.
Bytes DelayLineResult(const TKelvoAPFVar& apf, double tauSeconds)
{
    // Builds meter phase codes for a delay line: 4096 codes a turn, with the quarter-turn offset
    // of the meter, where code 1024 reads 0 degrees.
    const auto grid = apf.GetFrequencyGrid();
    return ResultBlock([](int) { return std::uint16_t{1023}; },
                       [&](int i) {
                           const double turns = 0.25 + grid[i] * tauSeconds;
                           // The fractional turn is rounded to a code; the % 4096 folds a fraction
                           // that rounds up to 4096 back to 0.
                           return static_cast<std::uint16_t>(std::lround(4096.0 * (turns - std::floor(turns))) % 4096);
                       });
}

TEST_F(KelvoAPFVarFixture, MeasureTauFindsTheDelayOfADelayLine)
{
    apf.BuildTables(false);
    MeasureWith(DelayLineResult(apf, 50e-9));
    apf.MeasureTau();
    EXPECT_TRUE(apf.IsTauValid());
    // GetTau is in table phase codes per hertz, 16384 codes a turn, so 50 ns gives 16384 × 50e-9 ≈
    // 8.2e-4.
    EXPECT_NEAR(apf.GetTauNs(), 50.0, 0.05);
    EXPECT_NEAR(apf.GetTau() * 1e9 / 16384.0, 50.0, 0.05);
}

TEST_F(KelvoAPFVarFixture, MeasureTauSearchesUpToTheFirstWrap)
{
    apf.BuildTables(false);
    const double step = apf.GetFreqStep();

    // Point 1 has wrapped already: nothing to measure, the delay stays.
    MeasureWith(ResultBlock([](int) { return std::uint16_t{1023}; },
                            [](int i) { return static_cast<std::uint16_t>(i == 1 ? 255 : 3000); }));
    apf.MeasureTau();
    EXPECT_FALSE(apf.IsTauValid());
    EXPECT_EQ(apf.GetTau(), 0.0);

    // No wrap at all: the slope runs to the last point. Point 0 may be below 256.
    MeasureWith(ResultBlock([](int) { return std::uint16_t{1023}; },
                            [](int i) { return static_cast<std::uint16_t>(i == 0 ? 100 : 256 + 3 * i); }));
    apf.MeasureTau();
    EXPECT_TRUE(apf.IsTauValid());
    // With no wrap the slope runs from point 0 to point 1023: 4 × (3325 − 100) table codes over
    // 1023 steps.
    EXPECT_DOUBLE_EQ(apf.GetTau(), 4.0 * (256 + 3 * 1023 - 100) / (1023 * step));

    // A falling phase up to a wrap after point 100 gives a negative delay.
    MeasureWith(ResultBlock([](int) { return std::uint16_t{1023}; },
                            [](int i) { return static_cast<std::uint16_t>(i <= 100 ? 3000 - 2 * i : 10); }));
    apf.MeasureTau();
    // The slope stops at point 100, the last before the wrap: 4 × (2800 − 3000) codes over 100
    // steps.
    EXPECT_DOUBLE_EQ(apf.GetTau(), 4.0 * -200 / (100 * step));
}

TEST_F(KelvoAPFVarFixture, TablesWithTheDelayTermLetThePhaseFallWithFrequency)
{
    apf.BuildTables(false);
    // A slope of 3 meter codes a point: the tables must take 12 phase codes off each point.
    MeasureWith(ResultBlock([](int) { return std::uint16_t{1023}; },
                            [](int i) { return static_cast<std::uint16_t>(i <= 100 ? 1000 + 3 * i : 0); }));
    apf.MeasureTau();
    ASSERT_TRUE(apf.IsTauValid());
    // The start phase 8192 is moved back by tau times 1 MHz, the default start frequency.
    const double x0 = 8192.0 - apf.GetTau() * 1e6;

    // Without the delay term every point gets the shifted start phase x0.
    apf.BuildTables(false); // the delay shifts the start but every point is alike
    const auto& lp = apf.LevelPhaseTable();
    const std::uint16_t start = static_cast<std::uint16_t>(std::lround(x0));
    for (int i = 0; i < kPoints; ++i)
        ASSERT_EQ(Word16(&lp[4 * i + 2]), start) << i;

    apf.BuildTables(true);
    for (int i = 0; i < kPoints; ++i) {
        // With the delay term each point drops 12 codes more than the one before.
        const long expected = std::lround(x0 - 12.0 * i); // negative ones wrap to their low 16 bits
        ASSERT_EQ(Word16(&lp[4 * i + 2]), static_cast<std::uint16_t>(expected)) << i;
    }
}

TEST_F(KelvoAPFVarFixture, ARisingPhaseWrapsBySubtracting16383)
{
    apf.BuildTables(false);
    // A meter slope of −5 gives a negative tau, so the table phase rises by 20 codes a point
    // instead.
    MeasureWith(ResultBlock([](int) { return std::uint16_t{1023}; },
                            [](int i) { return static_cast<std::uint16_t>(i <= 100 ? 3000 - 5 * i : 0); }));
    apf.MeasureTau();
    ASSERT_LT(apf.GetTau(), 0.0);
    const double x0 = 8192.0 - apf.GetTau() * 1e6;

    apf.BuildTables(true);
    const auto& lp = apf.LevelPhaseTable();
    double x = x0;
    for (int i = 0; i < kPoints; ++i) {
        ASSERT_EQ(Word16(&lp[4 * i + 2]), static_cast<std::uint16_t>(std::lround(x))) << i;
        x += 20.0;
        // Past 16383 the rising phase is brought back by subtracting 16383, not 16384.
        if (x > 16383.0)
            x -= 16383.0;
    }
    EXPECT_GT(x0 + 20.0 * (kPoints - 1), 16383.0); // the wrap did happen
}

TEST_F(KelvoAPFVarFixture, CalibrationOfAFlatSetUpChangesOnlyTheLevel)
{
    apf.BuildTables(false);
    // ref = PhaseToCode(270) = 12288; a meter phase of ref / 4 = 3072 makes the phase correction
    // zero.
    const std::uint16_t ref = static_cast<std::uint16_t>(PhaseToCode(180.0 + 90.0));
    ASSERT_EQ(ref % 4, 0);
    // Every point reads 0 dB at 3072, so only the level moves.
    MeasureWith(UniformResult(1023, ref / 4));
    const TKelvoAPFVar::TTable before = apf.LevelPhaseTable();
    sink.Clear();

    apf.Calibrate(-6.0);
    EXPECT_TRUE(apf.IsCalibrated());
    EXPECT_EQ(sink.Events(), (std::vector<int>{keCalibrated}));
    // The target is the table level plus the calibration level: −10 − 6 = −16 dB.
    const std::uint32_t level = LevelToCode(DbToPercent(-10.0 - 6.0));
    const auto& lp = apf.LevelPhaseTable();
    for (int i = 0; i < kPoints; ++i) {
        ASSERT_EQ(Word16(&lp[4 * i]), level) << i;
        ASSERT_EQ(Word16(&lp[4 * i + 2]), Word16(&before[4 * i + 2])) << i;
    }
    // Four writes come from the sweep only.
    EXPECT_TRUE(link.Writes().size() == 4u); // the sweep only; calibrating sends nothing
}

TEST_F(KelvoAPFVarFixture, CalibrationCorrectsEachPoint)
{
    apf.BuildTables(false); // level -10 dB, phase word 8192 everywhere
    // Per point the level sent is the target minus the level read, clamped to 0 dB, and the new
    // phase is the old phase + ref − 4 × meter phase, kept to 16 bits.
    struct Case {
        std::uint16_t levelCode, phaseCode;
        double wantLevelDb;       // the level the corrected point is sent at
        std::uint16_t wantPhase;
    };
    // ref = PhaseToCode(270) = 12288.
    const Case cases[] = {
        {895, 3072, -6.0, 8192},             // reads -10 dB: 6 dB more than -16
        {1023, 0, -16.0, 20480},             // 8192 + 12288
        {2000, 3072, -16.0, 8192},           // beyond the meter's range reads 0 dB
        {1023, 0x4001, -16.0, 20476},        // b × 4 keeps its low 16 bits: 4
        {1023, 4095, -16.0, static_cast<std::uint16_t>(8192 + 12288 - 16380)},
        {0, 3072, 0.0, 8192},                // would ask for +63.9 dB: full scale, no wrap
    };
    const int n = static_cast<int>(std::size(cases));
    // The cases repeat over all points, so each rule is checked at many points.
    MeasureWith(ResultBlock([&](int i) { return cases[i % n].levelCode; },
                            [&](int i) { return cases[i % n].phaseCode; }));
    apf.Calibrate(-6.0);

    const auto& lp = apf.LevelPhaseTable();
    for (int i = 0; i < kPoints; ++i) {
        const Case& c = cases[i % n];
        ASSERT_EQ(Word16(&lp[4 * i]), LevelToCode(DbToPercent(c.wantLevelDb))) << i;
        ASSERT_EQ(Word16(&lp[4 * i + 2]), c.wantPhase) << i;
    }
    // 0 dB is full scale at level code 16383.
    EXPECT_EQ(LevelToCode(DbToPercent(0.0)), 16383u);
}

TEST_F(KelvoAPFVarFixture, ACalibrationThatCannotBeReachedSaysWhereAndIsKept)
{
    apf.BuildTables(false); // level -10 dB
    // points 200..299 read the meter's floor: reaching -16 dB there would take +63.9 dB
    MeasureWith(ResultBlock([](int i) { return std::uint16_t(i >= 200 && i < 300 ? 0 : 895); },
                            [](int) { return std::uint16_t(3072); }));
    // Target −16 dB; the points at the meter floor would need about +63.9 dB, which clamps.
    apf.Calibrate(-6.0);
    EXPECT_TRUE(apf.IsCalibrated());
    TCalibrationLimits limits = apf.GetCalibrationLimits();
    // The limits count the clamped points and give the first and last clamped index.
    EXPECT_EQ(limits.ClampedPoints, 100);
    EXPECT_EQ(limits.FirstClamped, 200);
    EXPECT_EQ(limits.LastClamped, 299);
    EXPECT_FALSE(limits.BelowMeterFloor);
    EXPECT_FALSE(limits.Reached());

    // The meter floor is −79.921875 dB, so −79.9 lies above it and −80 below it.
    apf.Calibrate(-79.9);
    EXPECT_FALSE(apf.GetCalibrationLimits().BelowMeterFloor) << "-79.9 dB is within the meter's reach";
    apf.Calibrate(-80.0);
    limits = apf.GetCalibrationLimits();
    EXPECT_TRUE(limits.BelowMeterFloor);
    EXPECT_TRUE(apf.IsCalibrated());

    // Once no point clamps, Reached() holds and FirstClamped is −1.
    MeasureWith(UniformResult(895, 3072));
    apf.Calibrate(-6.0);
    EXPECT_TRUE(apf.GetCalibrationLimits().Reached());
    EXPECT_EQ(apf.GetCalibrationLimits().FirstClamped, -1);
}

TEST_F(KelvoAPFVarFixture, CalibrationNeedsAConnectionALevelAtMost0dBTablesAndASweep)
{
    // A refused calibration must leave no trace: not calibrated, no keCalibrated event, and the
    // level/phase table unchanged.
    const auto refused = [&](const char* why) {
        const TKelvoAPFVar::TTable before = apf.LevelPhaseTable();
        sink.Clear();
        apf.Calibrate(-6.0);
        EXPECT_FALSE(apf.IsCalibrated()) << why;
        EXPECT_EQ(sink.Count(keCalibrated), 0) << why;
        EXPECT_EQ(apf.LevelPhaseTable(), before) << why;
    };
    apf.BuildTables(false);
    refused("no sweep yet");

    MeasureWith(UniformResult(900, 100));
    sink.Clear();
    // A calibration level above 0 dB is refused without any event.
    apf.Calibrate(0.5);
    EXPECT_FALSE(apf.IsCalibrated());
    EXPECT_TRUE(sink.Events().empty());

    // Changing the level invalidates the tables, so the next refusal has built tables missing.
    apf.SetOutputLevel(-20.0);
    refused("tables not built");

    apf.BuildTables(false);
    link.SetConnectedState(false);
    refused("not connected");

    link.SetConnectedState(true);
    // 0 dB is the highest calibration level accepted.
    apf.Calibrate(0.0);
    EXPECT_TRUE(apf.IsCalibrated());
}

TEST_F(KelvoAPFVarFixture, ASweepThatBroughtNothingBackNeitherCalibratesNorMeasuresTheDelay)
{
    // Build a calibrated, delay-corrected state first, with a 50 ns delay measured.
    apf.BuildTables(false);
    MeasureWith(DelayLineResult(apf, 50e-9));
    apf.MeasureTau();
    apf.Calibrate(-6.0);
    ASSERT_TRUE(apf.IsCalibrated());
    apf.BuildTables(true);
    // then a device of another delay is measured: its sweep is the one a failed sweep leaves
    MeasureWith(DelayLineResult(apf, 20e-9));

    struct Case {
        const char* what;
        Bytes answer;
        int readResult;
    };
    const Case cases[] = {
        {"short read", Bytes(100, 0xEE), Link::lrOk},
        {"failed read", UniformResult(1, 1), Link::lrReadFailed},
    };
    for (const Case& c : cases) {
        const TKelvoAPFVar::TTable table = apf.LevelPhaseTable();
        const double tau = apf.GetTau();
        link.FailReads(c.readResult);
        MeasureWith(c.answer);
        link.FailReads(Link::lrOk);
        sink.Clear();
        apf.MeasureTau();
        apf.Calibrate(-3.0);
        EXPECT_EQ(apf.GetTau(), tau) << c.what;
        EXPECT_TRUE(apf.IsTauValid()) << c.what;
        EXPECT_EQ(apf.LevelPhaseTable(), table) << c.what;
        // The calibration level stays at −6 dB from before, because the −3 dB call was refused.
        EXPECT_EQ(apf.GetCalibrLevel(), -6.0) << c.what;
        EXPECT_EQ(sink.Count(keCalibrated), 0) << c.what;
    }
}

TEST_F(KelvoAPFVarFixture, ResultPointsDecodeToDecibelsAndDegrees)
{
    struct Case {
        std::uint16_t level, phase;
        double db, deg;
    };
    // 128 level codes make 10 dB (1023 → 0 dB, 895 → −10 dB), so 12.8 codes a dB and code 0 reads
    // −1023 / 12.8 = −79.921875 dB.
    const Case cases[] = {
        {1023, 1024, 0.0, 0.0},
        {895, 3072, -10.0, 180.0},
        {0, 0, -79.921875, -90.0},
        {5000, 2048, 0.0, 90.0},            // beyond the meter's range reads 0 dB
        {1023, 0x4001, 0.0, 270.088},       // b × 4 is formed in 32 bits here
    };
    const int n = static_cast<int>(std::size(cases));
    apf.BuildTables(false);
    MeasureWith(ResultBlock([&](int i) { return cases[i % n].level; }, [&](int i) { return cases[i % n].phase; }));
    for (int i = 0; i < n; ++i) {
        // Preset outputs, so a value not written by GetResultPoint would show.
        double db = 1.0;
        double deg = 1.0;
        apf.GetResultPoint(i, db, deg);
        EXPECT_DOUBLE_EQ(db, cases[i].db) << i;
        EXPECT_NEAR(deg, cases[i].deg, 1e-3) << i;
        EXPECT_EQ(apf.GetResultPhaseCode(i), cases[i].phase);
        EXPECT_EQ(apf.GetResultLevelCode(i), cases[i].level);
    }
    double db = 0.0;
    double deg = 0.0;
    apf.GetResultPoint(0, db, deg);
    EXPECT_GT(deg, 0.0); // just above: the meter's phase step is not exactly a quarter turn / 1024
    EXPECT_LT(deg, 1e-5);

    // An index outside 0..kPoints − 1 reads as codes 0: the meter floor and phase code 0.
    for (const int outside : {-1, kPoints, 1 << 30}) {
        apf.GetResultPoint(outside, db, deg);
        EXPECT_DOUBLE_EQ(db, -79.921875);
        EXPECT_EQ(apf.GetResultPhaseCode(outside), 0);
    }
}

} // namespace
