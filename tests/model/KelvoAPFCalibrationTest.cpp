// Keeping a calibration of the frequency-response engine and taking it back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GeneratorFixture.h"
#include "model/KelvoAPFVar.h"

using namespace Vo;

namespace {

// A result block whose every point reads a different level and phase, so that every corrected
// word differs.
RecordingLink::Bytes VaryingResult()
{
    // Four bytes per point: level then phase, each big-endian 16 bits. Level cycles through
    // 800..999 and phase lies in 256..4055.
    RecordingLink::Bytes block(TKelvoAPFVar::kTableSize);
    for (int i = 0; i < TKelvoAPFVar::kPointCount; ++i) {
        const int level = 800 + i % 200;
        const int phase = 256 + (i * 37) % 3800; // never below 256: the delay measures over the whole sweep
        block[4 * i] = static_cast<std::uint8_t>(level >> 8);
        block[4 * i + 1] = static_cast<std::uint8_t>(level);
        block[4 * i + 2] = static_cast<std::uint8_t>(phase >> 8);
        block[4 * i + 3] = static_cast<std::uint8_t>(phase);
    }
    return block;
}

struct CalibrationFixture : GeneratorFixture {
    TKelvoAPFVar& apf = *gen.APF();

    // Connected from the start, so the measurements go through the recording link.
    CalibrationFixture() { Connect(); }

    // Range 2..100 MHz, -12 dB, 90 degrees; delay measured; calibrated to -8 dB.
    TKelvoAPFCalibration Calibrated()
    {
        apf.SetFreqRange(2e6, 100e6);
        apf.SetOutputLevel(-12.0);
        apf.SetStartPhase(90.0);
        apf.SetStandTime(1e-3);
        // Each Measure here is preceded by its own queued result block; the delay is measured on
        // uncalibrated tables before the tables are built again for calibration.
        apf.BuildTables(false);
        link.QueueRead(VaryingResult());
        apf.Measure();
        apf.MeasureTau();
        apf.BuildTables(true);
        link.QueueRead(VaryingResult());
        apf.Measure();
        apf.Calibrate(-8.0);
        // GetCalibration is empty until Calibrate has run, so a failed calibration ends the test
        // here.
        return apf.GetCalibration().value();
    }
};

TEST_F(CalibrationFixture, NothingToKeepBeforeCalibratingOrAfterTheTablesAreBuiltAgain)
{
    EXPECT_FALSE(apf.GetCalibration());
    Calibrated();
    ASSERT_TRUE(apf.GetCalibration());
    apf.BuildTables(false); // overwrites the corrected words; the flag stays
    EXPECT_TRUE(apf.IsCalibrated());
    // IsCalibrated stays true, but no calibration is handed out once the corrected words are gone.
    EXPECT_FALSE(apf.GetCalibration());
}

TEST_F(CalibrationFixture, AKeptCalibrationTakenBackByAnotherEngineUploadsTheSameTables)
{
    const TKelvoAPFCalibration kept = Calibrated();
    EXPECT_EQ(kept.CalibrLevel, -8.0);
    EXPECT_EQ(kept.StandCode, apf.GetStandCode());
    EXPECT_TRUE(kept.TauValid);

    // a generator of its own, never connected
    TKelvo otherGen;
    RecordingEventSink otherEvents;
    otherGen.FEventSink = &otherEvents;
    TKelvoAPFVar& fresh = *otherGen.APF();
    fresh.SetFreqRange(2e6, 100e6);
    fresh.SetOutputLevel(-12.0);
    fresh.SetStartPhase(90.0);

    ASSERT_TRUE(fresh.RestoreCalibration(kept)); // no connection needed
    EXPECT_TRUE(fresh.IsCalibrated());
    EXPECT_TRUE(fresh.IsTablesBuilt());
    // The restored engine ends up with tables identical to those of the engine that made the
    // calibration.
    EXPECT_EQ(fresh.FreqTable(), apf.FreqTable());
    EXPECT_EQ(fresh.LevelPhaseTable(), apf.LevelPhaseTable());
    EXPECT_EQ(fresh.GetTau(), apf.GetTau());
    EXPECT_TRUE(fresh.IsTauValid());
    EXPECT_EQ(fresh.GetCalibrLevel(), -8.0);
    EXPECT_EQ(otherEvents.Events(), (std::vector<int>{keCalibrated}));
    ASSERT_TRUE(fresh.GetCalibration());
    EXPECT_EQ(fresh.GetCalibration()->PhaseWords, kept.PhaseWords);
    EXPECT_EQ(fresh.GetCalibration()->StandCode, kept.StandCode); // when it was made, not now
    // The fresh engine never got SetStandTime(1e-3), and its own code differs from the kept one.
    EXPECT_NE(fresh.GetStandCode(), kept.StandCode);
}

TEST_F(CalibrationFixture, ACalibrationForAnotherSweepIsRefusedAndChangesNothing)
{
    const TKelvoAPFCalibration kept = Calibrated();
    struct Case {
        const char* what;
        void (*spoil)(TKelvoAPFCalibration&);
    };
    // Each case spoils exactly one field of a copy of the good calibration.
    const Case cases[] = {
        {"start", [](TKelvoAPFCalibration& c) { c.FreqBeg = 1e6; }},
        {"end", [](TKelvoAPFCalibration& c) { c.FreqEnd += 1.0; }},
        {"output level", [](TKelvoAPFCalibration& c) { c.OutLevel = -10.0; }},
        {"start phase", [](TKelvoAPFCalibration& c) { c.StartPhase = 180.0; }},
        {"level code beyond full scale", [](TKelvoAPFCalibration& c) { c.LevelCodes[7] = 16384; }},
        {"calibration level above 0 dB", [](TKelvoAPFCalibration& c) { c.CalibrLevel = 0.5; }},
        {"delay not a number", [](TKelvoAPFCalibration& c) { c.Tau = std::nan(""); }},
    };
    // Tables built without calibration serve as the state that every refusal must leave untouched.
    apf.BuildTables(false); // an uncalibrated table to compare with
    const TKelvoAPFVar::TTable before = apf.LevelPhaseTable();
    const double tau = apf.GetTau();
    sink.Clear();
    for (const Case& c : cases) {
        TKelvoAPFCalibration spoilt = kept;
        c.spoil(spoilt);
        // Fits and RestoreCalibration must agree on each refusal.
        EXPECT_FALSE(apf.Fits(spoilt)) << c.what;
        EXPECT_FALSE(apf.RestoreCalibration(spoilt)) << c.what;
        EXPECT_EQ(apf.LevelPhaseTable(), before) << c.what;
        EXPECT_EQ(apf.GetTau(), tau) << c.what;
        EXPECT_FALSE(apf.GetCalibration()) << c.what;
    }
    // Refused restores report no event.
    EXPECT_TRUE(sink.Events().empty());
    // The unspoilt calibration still fits, so the refusals above come from the spoilt fields
    // alone.
    EXPECT_TRUE(apf.Fits(kept));
}

} // namespace
