// Group delay from the phase of a curve, with the meter's sign.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "SimulatedSweep.h"
#include "analysis/GroupDelay.h"
#include "analysis/ResponseAnalysis.h"
#include "sim/DutModel.h"

using namespace Vo::Analysis;

namespace {

constexpr double kPi = 3.141592653589793;

// The model's own group delay, -d(arg H)/d(omega), in ns.
double ModelGroupDelayNs(const Vo::Sim::TDutModel& dut, double hz)
{
    // A central difference over ±1 kHz: the arg of the ratio of two responses is their phase
    // difference across 2 kHz, with no unwrapping needed while it stays under half a turn.
    const double dHz = 1e3;
    const double lead = std::arg(dut.Response(hz + dHz) / dut.Response(hz - dHz));
    // Dividing by 2π times the 2 kHz span turns radians into seconds: a 50 ns delay gives lead =
    // -2π·2e3·50e-9 ≈ -6.28e-4 rad, which comes back as 50 ns.
    return -lead / (2.0 * kPi * 2.0 * dHz) * 1e9;
}

TEST(GroupDelay, DelayLineInsertedAfterCalibrationReadsItsOwnDelayEverywhere)
{
    SimulatedSweep sweep;
    sweep.Calibrate(-6.0); // takes out the set-up's 5 ns of cable
    // Once the calibration has taken out the 5 ns of cable, a 55 ns delay line reads as 50 ns at
    // every point.
    const TResponseCurve curve = sweep.Measure("through:delay=55n");

    // each point carries the phase noise of four readings (two sweeps, two ends of the aperture)
    const std::vector<double> delays = GroupDelayNs(curve);
    ASSERT_EQ(delays.size(), curve.Size());
    for (std::size_t i = 0; i < delays.size(); ++i)
        ASSERT_NEAR(delays[i], 50.0, 1.2) << "point " << i;

    const auto result = AnalyzeResponse(curve);
    ASSERT_TRUE(result && result->GroupDelayNs);
    // The curve-wide value must lie within 0.1 ns, much closer than the 1.2 ns allowed at each
    // point above.
    EXPECT_NEAR(*result->GroupDelayNs, 50.0, 0.1);
    EXPECT_NEAR(GroupDelayAtNs(curve, 75e6).value_or(0.0), 50.0, 0.5);
}

TEST(GroupDelay, LowpassShowsTheDelayOfItsModelAcrossThePassband)
{
    const std::string model = "lowpass:fc=30Meg,order=3";
    SimulatedSweep sweep;
    sweep.Calibrate(-6.0);
    const TResponseCurve curve = sweep.Measure(model);
    // With loss and delay set to zero the reference model holds only the filter's own delay, which
    // is what the calibrated sweep should show.
    const auto filter = Vo::Sim::MakeDutModel(model + ",loss=0,delay=0", nullptr);

    const std::vector<double> delays = GroupDelayNs(curve);
    double sumOfErrors = 0.0;
    std::size_t i = 0;
    // Compares only the points below 45 MHz, which is 1.5 times the corner. The mean error over
    // them must stay near zero, so the per-point errors must not share a bias.
    for (; curve.Frequencies[i] < 45e6; ++i) {
        const double error = delays[i] - ModelGroupDelayNs(*filter, curve.Frequencies[i]);
        ASSERT_NEAR(error, 0.0, 1.2) << curve.Frequencies[i] << " Hz";
        sumOfErrors += error;
    }
    EXPECT_NEAR(sumOfErrors / static_cast<double>(i), 0.0, 0.1);
}

TEST(GroupDelay, PhaseThatWrapsReadsOneDelayAndTheSignFollowsTheMeter)
{
    // 40 ns: the phase rises 14.4 degrees a MHz and wraps many times over the sweep
    for (double ns : {40.0, -40.0}) {
        TResponseCurve curve;
        for (int i = 0; i < 200; ++i) {
            const double hz = 1e6 + i * 0.5e6;
            curve.Frequencies.push_back(hz);
            curve.Levels.push_back(0.0);
            // The stored phase is wrapped. A step of 0.5 MHz moves it 7.2 degrees at 40 ns, well
            // under half a turn. A phase that rises with frequency must read as a positive delay.
            curve.Phases.push_back(WrapDegrees(360.0 * hz * ns * 1e-9));
        }
        // An aperture of 500 is wider than the 200 points, and it must still give the exact delay
        // at both ends.
        for (int aperture : {1, 8, 500}) {
            const std::vector<double> delays = GroupDelayNs(curve, aperture);
            ASSERT_EQ(delays.size(), 200u);
            EXPECT_NEAR(delays.front(), ns, 1e-9) << aperture;
            EXPECT_NEAR(delays[100], ns, 1e-9) << aperture;
            EXPECT_NEAR(delays.back(), ns, 1e-9) << aperture;
        }
    }
}

TEST(GroupDelay, ApertureAveragesTheMetersPhaseSteps)
{
    // a delay whose phase the meter reads in its steps of 360/4096 degrees
    TResponseCurve curve;
    for (int i = 0; i < 300; ++i) {
        // Neighbouring points are 7e-9 × 145e3 ≈ 0.001015 turn apart, about 4.16 of the meter's
        // 4096 steps. Rounding each reading can therefore move a neighbour-to-neighbour difference
        // by up to one step, roughly a quarter of it, or about 1.7 ns.
        const double hz = 1e6 + i * 145e3;
        const double turns = hz * 7e-9;
        curve.Frequencies.push_back(hz);
        curve.Levels.push_back(0.0);
        // Keeping only the fraction of a turn puts each reading in 0..360 degrees before it is
        // rounded to the meter's step.
        curve.Phases.push_back(std::round((turns - std::floor(turns)) * 4096.0) * 360.0 / 4096.0);
    }
    double worstNarrow = 0.0, worstWide = 0.0;
    const auto narrow = GroupDelayNs(curve, 1);
    const auto wide = GroupDelayNs(curve, kDefaultGroupDelayAperture);
    for (std::size_t i = 0; i < curve.Size(); ++i) {
        worstNarrow = std::max(worstNarrow, std::fabs(narrow[i] - 7.0));
        worstWide = std::max(worstWide, std::fabs(wide[i] - 7.0));
    }
    EXPECT_GT(worstNarrow, 0.5);
    EXPECT_LT(worstWide, 0.25);
}

TEST(GroupDelay, NothingOutsideTheCurveOrWithFewerThanTwoPoints)
{
    TResponseCurve curve;
    curve.Frequencies = {1e6, 2e6};
    curve.Levels = {0.0, 0.0};
    curve.Phases = {0.0, 36.0}; // 100 ns
    EXPECT_NEAR(GroupDelayAtNs(curve, 1.5e6).value_or(0.0), 100.0, 1e-9);
    // Frequencies outside the first and last points give no value, not an extrapolation.
    EXPECT_FALSE(GroupDelayAtNs(curve, 0.5e6));
    EXPECT_FALSE(GroupDelayAtNs(curve, 2.5e6));

    // With one point left there is no pair of phases to difference.
    curve.Frequencies.pop_back();
    curve.Levels.pop_back();
    curve.Phases.pop_back();
    EXPECT_TRUE(GroupDelayNs(curve).empty());
    EXPECT_FALSE(GroupDelayAtNs(curve, 1e6));
}

} // namespace
