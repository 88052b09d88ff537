// The analysis of measured curves, against the simulated instrument's own device models.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

#include "SimulatedSweep.h"
#include "analysis/ResponseAnalysis.h"
#include "analysis/Slope.h"
#include "sim/DutModel.h"

using namespace Vo::Analysis;

namespace {

// What the device model itself says at a frequency, in dB.
double ModelDb(const std::string& model, double hz)
{
    const auto dut = Vo::Sim::MakeDutModel(model, nullptr);
    // Turns the complex response into dB: 20·log10 of its magnitude.
    return 20.0 * std::log10(std::abs(dut->Response(hz)));
}

// A curve on the engine's default grid whose level is given by a function of frequency.
template <class TLevel>
TResponseCurve SyntheticCurve(TLevel level, double beg = 1e6, double end = 150e6)
{
    TResponseCurve curve;
    // Uses the engine's own grid, which holds 1024 points over 1..150 MHz, as the last-index check
    // further down relies on.
    const auto grid = Vo::TKelvoAPFVar::FrequencyGrid(beg, end);
    for (double hz : grid) {
        curve.Frequencies.push_back(hz);
        curve.Levels.push_back(level(hz));
        // Zero phases keep the curve well formed without affecting any level result.
        curve.Phases.push_back(0.0);
    }
    return curve;
}

// A reading as the meter gives it: noise of sigma dB, then its 0.078 dB step.
class NoisyMeter {
public:
    explicit NoisyMeter(double sigma) : FNoise(0.0, sigma) {}
    // Rounds to the meter's step after the noise is added. The fixed seed of 7 gives the same
    // readings on every run.
    double operator()(double db) { return std::round((db + FNoise(FRandom)) / 0.078125) * 0.078125; }

private:
    std::mt19937 FRandom{7};
    std::normal_distribution<double> FNoise;
};

struct LowpassCase {
    int order;
    double dropDb;
};

class CalibratedLowpass : public ::testing::TestWithParam<LowpassCase> {};

TEST_P(CalibratedLowpass, PassbandReadsTheCalibrationLevelAndTheDropPointLiesWithinOnePercent)
{
    const LowpassCase c = GetParam();
    const double fc = 30e6;
    // Butterworth: the level is down N dB where (f/fc)^(2n) = 10^(N/10) - 1
    const double expected = fc * std::pow(std::pow(10.0, c.dropDb / 10.0) - 1.0, 1.0 / (2.0 * c.order));

    SimulatedSweep sweep;
    sweep.Calibrate(-6.0);
    const auto result =
        AnalyzeResponse(sweep.Measure("lowpass:fc=30Meg,order=" + std::to_string(c.order)), c.dropDb);

    ASSERT_TRUE(result);
    // About one meter step of tolerance around the calibration level.
    EXPECT_NEAR(result->PassbandDb, -6.0, 0.08);
    EXPECT_FALSE(result->LowerEdgeHz);
    ASSERT_TRUE(result->UpperEdgeHz);
    EXPECT_NEAR(*result->UpperEdgeHz / expected, 1.0, 0.01) << *result->UpperEdgeHz;
    EXPECT_FALSE(result->BandwidthHz);
    EXPECT_FALSE(result->Q);
    // A lowpass's passband begins at the first point of the sweep.
    EXPECT_EQ(result->PassbandFirst, 0u);
}

INSTANTIATE_TEST_SUITE_P(Orders, CalibratedLowpass,
                         ::testing::Values(LowpassCase{1, 3.0}, LowpassCase{2, 3.0}, LowpassCase{3, 3.0},
                                           LowpassCase{4, 3.0}, LowpassCase{5, 3.0}, LowpassCase{2, 10.0}));

class CalibratedBandpass : public ::testing::TestWithParam<double> {};

TEST_P(CalibratedBandpass, EdgesWithinHalfAPercentAndQWithinThree)
{
    const double q = GetParam();
    const double f0 = 50e6;
    // second-order resonator: -3 dB where |f/f0 - f0/f| = 1/Q
    const double half = 1.0 / (2.0 * q);
    // For q = 5: half = 0.1 and √1.01 ≈ 1.004988, so the edges are ≈ 45.25 and 55.25 MHz, and
    // their difference is f0/Q = 5 MHz.
    const double lower = f0 * (std::sqrt(1.0 + half * half) - half);
    const double upper = f0 * (std::sqrt(1.0 + half * half) + half);

    SimulatedSweep sweep;
    sweep.Calibrate(-6.0);
    const auto result = AnalyzeResponse(sweep.Measure("bandpass:f0=50Meg,q=" + std::to_string(q)));

    ASSERT_TRUE(result);
    ASSERT_TRUE(result->LowerEdgeHz && result->UpperEdgeHz);
    EXPECT_NEAR(*result->LowerEdgeHz / lower, 1.0, 0.005) << *result->LowerEdgeHz;
    EXPECT_NEAR(*result->UpperEdgeHz / upper, 1.0, 0.005) << *result->UpperEdgeHz;
    EXPECT_NEAR(*result->CenterHz / f0, 1.0, 0.005);
    // Bandwidth and Q get 3% rather than the edges' 0.5%, because they are taken from the
    // difference of two edges.
    EXPECT_NEAR(*result->BandwidthHz / (upper - lower), 1.0, 0.03);
    EXPECT_NEAR(*result->Q / q, 1.0, 0.03);
    EXPECT_NEAR(result->Peak.Hz / f0, 1.0, 0.02);
}

INSTANTIATE_TEST_SUITE_P(QualityFactors, CalibratedBandpass, ::testing::Values(2.0, 5.0, 20.0));

TEST(ResponseAnalysis, NotchShowsItsFrequencyAndDepth)
{
    SimulatedSweep sweep;
    sweep.Calibrate(-6.0);
    const auto result = AnalyzeResponse(sweep.Measure("notch:f0=50Meg,q=5"));

    ASSERT_TRUE(result);
    EXPECT_NEAR(result->PassbandDb, -6.0, 0.1);
    // The minimum may fall up to two grid steps from the model's zero.
    EXPECT_NEAR(result->Minimum.Hz, 50e6, 2 * sweep.Engine().GetFreqStep());
    // as deep as the model at the grid point nearest its zero
    EXPECT_NEAR(result->DepthDb, -ModelDb("notch:f0=50Meg,q=5,loss=0", result->Minimum.Hz), 0.5);
    EXPECT_GT(result->DepthDb, 30.0);
}

TEST(ResponseAnalysis, SlopeFarAboveTheCornerFollowsTheOrder)
{
    SimulatedSweep sweep;
    sweep.Calibrate(-6.0);
    for (int order : {1, 3}) {
        const std::string model = "lowpass:fc=10Meg,order=" + std::to_string(order);
        const auto slope = SlopeBetween(sweep.Measure(model), 40e6, 80e6);
        ASSERT_TRUE(slope);
        // At 4 to 8 times the corner, the model's fall over this octave is close to its asymptote
        // of 6.02 dB per order.
        const double octave = ModelDb(model, 80e6) - ModelDb(model, 40e6); // the model's own fall
        EXPECT_NEAR(slope->DbPerOctave, octave, 0.2) << order;
        // One decade holds 1/log10(2) ≈ 3.32 octaves, so the per-decade slope scales the
        // per-octave one by that factor.
        EXPECT_NEAR(slope->DbPerDecade, octave / std::log10(2.0), 0.7) << order;
        EXPECT_NEAR(slope->DbPerOctave, -6.02 * order, 0.3 * order) << order;
    }
}

TEST(ResponseAnalysis, PassbandIsNeitherTheHighestReadingNorMovedByNoiseAndAGlitch)
{
    NoisyMeter meter(0.1);
    // A step from -6 to -40 dB at 80 MHz, read with 0.1 dB of noise.
    TResponseCurve curve = SyntheticCurve([&](double hz) { return meter(hz < 80e6 ? -6.0 : -40.0); });
    // The glitch must become the peak reading but must not move the passband level by more than
    // 0.03 dB.
    curve.Levels[100] += 3.0; // one glitch

    const auto result = AnalyzeResponse(curve);

    ASSERT_TRUE(result);
    EXPECT_EQ(result->Peak.Index, 100u);
    EXPECT_NEAR(result->PassbandDb, -6.0, 0.03);
    ASSERT_TRUE(result->UpperEdgeHz);
    // The step falls between grid points, so the edge is allowed one grid step.
    EXPECT_NEAR(*result->UpperEdgeHz, 80e6, Vo::TKelvoAPFVar::FreqStep(1e6, 150e6));
}

TEST(ResponseAnalysis, EachEdgeIsTheFirstCrossingFromThePassband)
{
    // passband 30..60 MHz; below it a dip and a second hump, above it a ripple that comes back
    // above -3 dB: only the crossings next to the passband count
    const TResponseCurve curve = SyntheticCurve([](double hz) {
        const double mhz = hz / 1e6;
        if (mhz < 20.0)
            return -1.0;
        if (mhz < 30.0)
            return -10.0;
        if (mhz < 60.0)
            return 0.0;
        if (mhz < 100.0)
            return -(mhz - 60.0) / 4.0; // -3 dB at 72 MHz
        return -1.0;
    });

    const auto result = AnalyzeResponse(curve);

    ASSERT_TRUE(result && result->LowerEdgeHz && result->UpperEdgeHz);
    // The jump at 30 MHz lies between grid points, hence one step of tolerance. The linear ramp
    // lets the 72 MHz edge be found within 10 kHz.
    EXPECT_NEAR(*result->LowerEdgeHz, 30e6, Vo::TKelvoAPFVar::FreqStep(1e6, 150e6));
    EXPECT_NEAR(*result->UpperEdgeHz, 72e6, 10e3);
    // The passband's index range must cover 30 MHz and extend down the ramp to just before the -3
    // dB point.
    EXPECT_LT(curve.Frequencies[result->PassbandFirst], 30.2e6);
    EXPECT_GT(curve.Frequencies[result->PassbandLast], 71.8e6);
}

TEST(ResponseAnalysis, ACurveThatNeverFallsHasNoEdgesNorBandwidth)
{
    // The level falls only from about -1 to -2 dB over the sweep, so it never drops 3 dB below the
    // passband.
    const auto result = AnalyzeResponse(SyntheticCurve([](double hz) { return -1.0 - hz / 150e6; }));

    ASSERT_TRUE(result);
    EXPECT_NEAR(result->PassbandDb, -1.0, 0.04);
    EXPECT_FALSE(result->LowerEdgeHz);
    EXPECT_FALSE(result->UpperEdgeHz);
    EXPECT_FALSE(result->BandwidthHz || result->CenterHz || result->Q);
    EXPECT_EQ(result->PassbandFirst, 0u);
    // All 1024 points of the default grid count as passband.
    EXPECT_EQ(result->PassbandLast, 1023u);
}

TEST(ResponseAnalysis, RefusesEmptyAndMalformedCurves)
{
    TResponseCurve empty;
    EXPECT_FALSE(AnalyzeResponse(empty));

    const TResponseCurve good = SyntheticCurve([](double) { return 0.0; });
    struct Case {
        const char* what;
        void (*spoil)(TResponseCurve&);
    };
    // Each case breaks one rule. IsWellFormed must refuse the curve with a reason, and both
    // AnalyzeResponse and GroupDelayNs must refuse it too.
    const Case cases[] = {
        {"short phase column", [](TResponseCurve& c) { c.Phases.pop_back(); }},
        {"NaN level", [](TResponseCurve& c) { c.Levels[5] = std::nan(""); }},
        {"infinite phase", [](TResponseCurve& c) { c.Phases[5] = HUGE_VAL; }},
        {"frequencies out of order", [](TResponseCurve& c) { std::swap(c.Frequencies[3], c.Frequencies[4]); }},
        {"a frequency twice", [](TResponseCurve& c) { c.Frequencies[4] = c.Frequencies[3]; }},
        {"negative frequency", [](TResponseCurve& c) { c.Frequencies[0] = -1.0; }},
    };
    for (const Case& c : cases) {
        TResponseCurve curve = good;
        c.spoil(curve);
        std::string why;
        EXPECT_FALSE(IsWellFormed(curve, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_FALSE(AnalyzeResponse(curve)) << c.what;
        EXPECT_TRUE(GroupDelayNs(curve).empty()) << c.what;
    }
}

TEST(ResponseAnalysis, OnePointIsItsOwnPassbandAndPeak)
{
    TResponseCurve curve;
    curve.Frequencies = {1e6};
    curve.Levels = {-7.0};
    curve.Phases = {10.0};

    const auto result = AnalyzeResponse(curve);

    ASSERT_TRUE(result);
    // A single point gives its own level exactly.
    EXPECT_EQ(result->PassbandDb, -7.0);
    EXPECT_EQ(result->Peak.Hz, 1e6);
    // With one point there is nothing to cross and no pair from which to take a group delay.
    EXPECT_FALSE(result->UpperEdgeHz || result->LowerEdgeHz || result->GroupDelayNs);
}

} // namespace
