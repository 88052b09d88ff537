/*
 * Checks the one-line analysis text and the notch test. Curve builds synthetic level curves and
 * Band fills a TResponseAnalysis by hand, so AnalysisLineText and LooksLikeNotch are tested on
 * chosen values without running an analysis.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/DecimalSeparator.h"
#include "graphs/AnalysisText.h"

namespace {

using Vo::Analysis::TResponseAnalysis;
using Vo::Analysis::TResponseCurve;

// A curve of n points from 1 MHz up, 1 MHz apart, with the given levels at its ends and one dip.
TResponseCurve Curve(double first, double last, std::size_t dipAt, double dip, std::size_t n = 100)
{
    TResponseCurve c;
    for (std::size_t i = 0; i < n; ++i) {
        c.Frequencies.push_back(1e6 * static_cast<double>(i + 1));
        // The level runs linearly from first at index 0 to last at index n - 1, so n must be at
        // least 2.
        c.Levels.push_back(first + (last - first) * static_cast<double>(i) / static_cast<double>(n - 1));
        c.Phases.push_back(0.0);
    }
    c.Levels[dipAt] = dip;
    return c;
}

TResponseAnalysis Band(double passband, std::optional<double> lower, std::optional<double> upper, double minHz,
                       std::size_t minIndex, double depth)
{
    TResponseAnalysis a;
    a.PassbandDb = passband;
    a.LowerEdgeHz = lower;
    a.UpperEdgeHz = upper;
    // The centre is the geometric mean of the edges. For 40 and 60 MHz, that is sqrt(2.4e15) ≈
    // 48.99 MHz, with a width of 20 MHz and Q ≈ 2.45. Q is left unset unless both edges are given.
    if (lower && upper) {
        a.BandwidthHz = *upper - *lower;
        a.CenterHz = std::sqrt(*upper * *lower);
        a.Q = *a.CenterHz / *a.BandwidthHz;
    }
    // The minimum's level is passband minus depth; for the notch below, -0.2 - 38.25 = -38.45.
    a.Minimum = {minIndex, minHz, passband - depth};
    a.DepthDb = depth;
    return a;
}

TEST(AnalysisTextTest, ABandReadsItsEdgesWidthCentreAndQ)
{
    // Numbers in this test must print with a comma. The notch text at the end, which sets no
    // separator, expects points.
    TFixedDecimalSeparator comma(',');
    TScopedDecimalSeparator scope(comma);
    const TResponseCurve curve = Curve(-40, -40, 50, -40);
    struct TCase {
        const char* What;
        TResponseAnalysis Analysis;
        const char* Expected;
    };
    const TCase cases[] = {
        {"band-pass", Band(-6.2, 40e6, 60e6, 1e6, 0, 34),
         "Полоса -6,20 дБ   -3 дБ: 40 Meg … 60 Meg   ширина 20 Meg   центр 48,99 Meg   Q 2,45"},
        {"low-pass", Band(-0.2, std::nullopt, 30.12e6, 100e6, 99, 40),
         "Полоса -0,20 дБ   -3 дБ: — … 30,12 Meg"},
        {"flat", Band(0.004, std::nullopt, std::nullopt, 3e6, 2, 0.1), "Полоса 0,00 дБ   -3 дБ: — … —"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(AnalysisLineText(c.Analysis, curve), c.Expected) << c.What;
}

TEST(AnalysisTextTest, ADeepDipInsideThatComesBackOnBothSidesIsANotch)
{
    struct TCase {
        const char* What;
        TResponseCurve Curve;
        std::size_t MinIndex;
        double Depth;
        bool Notch;
    };
    // Only the first case is deep and comes back near the passband on both sides of an interior
    // minimum. The others fail on depth, on a minimum at the first or last point, or on one side
    // staying low at -20.
    const TCase cases[] = {
        {"notch", Curve(-0.5, -0.8, 50, -40), 50, 39.5, true},
        {"too shallow", Curve(-0.5, -0.8, 50, -5), 50, 4.5, false},
        {"a low-pass falling at the end", Curve(0, -40, 99, -40), 99, 40, false},
        {"a high-pass rising from the start", Curve(-40, 0, 0, -40), 0, 40, false},
        {"one side does not come back", Curve(-0.5, -20, 50, -40), 50, 39.5, false},
    };
    for (const TCase& c : cases) {
        const TResponseAnalysis a = Band(0.0, 40e6, 60e6, c.Curve.Frequencies[c.MinIndex], c.MinIndex, c.Depth);
        EXPECT_EQ(LooksLikeNotch(a, c.Curve), c.Notch) << c.What;
    }
    const TResponseAnalysis notch = Band(-0.2, 40e6, 49e6, 51e6, 50, 38.25);
    // The 38.25 dB depth prints as 38.2 at one decimal.
    EXPECT_EQ(AnalysisLineText(notch, Curve(-0.5, -0.8, 50, -40)), "Полоса -0.20 дБ   режекция 51 Meg, глубина 38.2 дБ");
}

} // namespace
