// The frequency-response engine, the transport and the log running on the simulated instrument,
// as the program runs them with hardware.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "SimBench.h"

namespace {

// Gives the angular distance on the circle, so readings of 359° and 1° are 2° apart, not 358°.
double PhaseDistance(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// The program's first calibration: sweep, group delay, tables with the delay taken out, sweep,
// calibrate.
void CalibrateWithGroupDelay(Vo::TKelvoAPFVar& engine, double calDb)
{
    // The order matters: the tau measurement needs a sweep before it, and the rebuilt tables take
    // the measured delay out before the second sweep is calibrated.
    engine.BuildTables(false);
    engine.Measure();
    engine.MeasureTau();
    engine.BuildTables(true);
    engine.Measure();
    engine.Calibrate(calDb);
}

// The first frequency, from the top, where the level has fallen 3 dB below its maximum,
// interpolated between grid points; NaN when it never does.
double UpperMinus3dB(const Vo::TKelvoAPFVar& engine)
{
    // Only the levels are used; the phases are read and thrown away.
    const auto grid = engine.GetFrequencyGrid();
    std::vector<double> level(grid.size());
    double phase = 0.0;
    for (int i = 0; i < Vo::TKelvoAPFVar::kPointCount; ++i)
        engine.GetResultPoint(i, level[i], phase);
    const std::size_t top = std::max_element(level.begin(), level.end()) - level.begin();
    const double threshold = level[top] - 3.0;
    // The scan moves upward in frequency from the maximum and stops at the first point below the
    // threshold. For example, levels of -2 and -4 dB around a threshold of -3 dB put the result
    // halfway between the two grid points.
    for (std::size_t i = top; i + 1 < level.size(); ++i)
        if (level[i + 1] < threshold)
            return grid[i] + (grid[i + 1] - grid[i]) * (level[i] - threshold) / (level[i] - level[i + 1]);
    return std::nan("");
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t CountOf(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    // The search restarts one character after each match, so overlapping matches are all counted.
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

TEST(SimEndToEnd, CalibratedThroughReadsTheCalibrationLevelAtTheStartPhaseAndItsDelay)
{
    SimBench bench;
    ASSERT_TRUE(bench.Instrument().SetDut("through:delay=10n", nullptr));
    bench.ConnectForResponse();
    Vo::TKelvoAPFVar& engine = bench.Engine();
    engine.SetFreqRange(1e6, 150e6);

    CalibrateWithGroupDelay(engine, -6.0);
    ASSERT_TRUE(engine.IsTauValid());
    // The measured delay must match the device's 10 ns to within 0.3 ns.
    EXPECT_NEAR(engine.GetTauNs(), 10.0, 0.3);
    ASSERT_TRUE(engine.IsCalibrated());

    engine.Measure();
    for (int i = 0; i < Vo::TKelvoAPFVar::kPointCount; ++i) {
        double level = 0.0;
        double phase = 0.0;
        engine.GetResultPoint(i, level, phase);
        // After calibrating at -6 dB, every point reads -6 dB and the start phase, each within its
        // tolerance.
        ASSERT_NEAR(level, -6.0, 0.2) << "point " << i;
        ASSERT_LT(PhaseDistance(phase, engine.GetStartPhase()), 2.0) << "point " << i << " reads " << phase;
    }
    // Three measurements in total: the two inside the calibration helper and the one above.
    // MeasureTau adds no measurement event.
    EXPECT_EQ(bench.Events().Count(Vo::keMeasured), 3);
    EXPECT_EQ(bench.Events().Count(Vo::keCalibrated), 1);
    EXPECT_TRUE(bench.Instrument().ProtocolErrors().empty()) << bench.Instrument().ProtocolErrorText();
}

TEST(SimEndToEnd, LowpassInsertedAfterCalibratingOnThroughShowsItsCutOff)
{
    SimBench bench;
    bench.ConnectForResponse();
    Vo::TKelvoAPFVar& engine = bench.Engine();
    engine.SetFreqRange(1e6, 150e6);
    CalibrateWithGroupDelay(engine, -6.0);

    // The DUT is changed after calibrating on the default through, so the calibration removes the
    // cables and leaves the filter.
    ASSERT_TRUE(bench.Instrument().SetDut("lowpass:fc=30Meg", nullptr));
    engine.Measure();

    EXPECT_NEAR(UpperMinus3dB(engine), 30e6, 0.02 * 30e6);
    EXPECT_TRUE(bench.Instrument().ProtocolErrors().empty()) << bench.Instrument().ProtocolErrorText();
}

TEST(SimEndToEnd, LogHoldsOneRecordPerFrameAndBlock)
{
    SimBench bench;
    bench.ConnectForResponse();
    Vo::TKelvoAPFVar& engine = bench.Engine();
    // The stand time is sent before calibrating, so its frame is among the frames counted below.
    engine.SetStandTime(1e-3);
    engine.SendStandTime();
    CalibrateWithGroupDelay(engine, -6.0);
    bench.Log().Flush();

    const std::string log = ReadFile(bench.LogFile());
    const auto& instrument = bench.Instrument();
    // Each 6-byte write is one command frame. Each sweep writes two 4096-byte blocks and reads
    // one. Together these are all the log's write and read records.
    EXPECT_EQ(CountOf(log, " [ >> Write: 6 byte(s) ]"), instrument.Frames().size());
    EXPECT_EQ(CountOf(log, " [ >> Write: 4096 byte(s) ]"), 2 * instrument.SweepCount());
    EXPECT_EQ(CountOf(log, " [ << Read: 4096 byte(s) ]"), instrument.SweepCount());
    EXPECT_EQ(CountOf(log, " [ >> Write:"), instrument.Frames().size() + 2 * instrument.SweepCount());
    EXPECT_EQ(CountOf(log, " [ << Read:"), instrument.SweepCount());
    // The two sweeps come from the helper's two Measure calls, so MeasureTau makes no sweep of its
    // own.
    EXPECT_EQ(instrument.SweepCount(), 2u);
    EXPECT_EQ(instrument.StandCode(), engine.GetStandCode());
    EXPECT_TRUE(instrument.ProtocolErrors().empty()) << instrument.ProtocolErrorText();
}

} // namespace
