#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "cli/ResponseSummary.h"

using namespace Vo::Cli;

namespace {

std::vector<double> Grid(double beg, double end, int n)
{
    std::vector<double> grid;
    for (int i = 0; i < n; ++i)
        grid.push_back(beg + (end - beg) * i / (n - 1));
    return grid;
}

TEST(ResponseSummary, FindsExtremesAndEveryMinus3dBCrossing)
{
    const auto grid = Grid(0.0, 100.0, 101);
    struct Case {
        const char* name;
        std::function<double(double)> level;
        std::vector<double> crossings;
    };
    const Case cases[] = {
        {"flat", [](double) { return -6.0; }, {}},
        {"falling line", [](double f) { return -0.1 * f; }, {30.0}},
        {"peak", [](double f) { return -0.2 * std::fabs(f - 50.0); }, {35.0, 65.0}},
        {"dip", [](double f) { return std::fabs(f - 50.0) < 10.0 ? -20.0 : 0.0; }, {40.15, 59.85}},
    };
    for (const Case& c : cases) {
        std::vector<double> levels;
        for (double f : grid)
            levels.push_back(c.level(f));
        const TResponseSummary summary = SummarizeResponse(grid, levels);
        ASSERT_EQ(summary.Minus3dB.size(), c.crossings.size()) << c.name;
        for (std::size_t i = 0; i < c.crossings.size(); ++i)
            EXPECT_NEAR(summary.Minus3dB[i], c.crossings[i], 1e-9) << c.name;
    }

    std::vector<double> levels;
    for (double f : grid)
        levels.push_back(-0.2 * std::fabs(f - 50.0));
    const TResponseSummary peak = SummarizeResponse(grid, levels);
    EXPECT_EQ(peak.MaxLevel, 0.0);
    EXPECT_EQ(peak.MaxLevelFreq, 50.0);
    EXPECT_EQ(peak.MinLevel, -10.0);
    EXPECT_EQ(peak.MinLevelFreq, 0.0);
    EXPECT_EQ(peak.FreqEnd, 100.0);
}

TEST(ResponseSummary, PrintsRangeLevelsCrossingsAndDelay)
{
    TResponseSummary summary;
    summary.FreqBeg = 1e6;
    summary.FreqEnd = 160e6;
    summary.MaxLevel = -6.0;
    summary.MaxLevelFreq = 1e6;
    summary.MinLevel = -40.5;
    summary.MinLevelFreq = 160e6;
    summary.Minus3dB = {30.1e6};
    summary.TauValid = true;
    summary.TauNs = 10.0004;
    EXPECT_EQ(FormatSummary(summary), "  range        1 MHz to 160 MHz\n"
                                      "  level max    -6.00 dB at 1 MHz\n"
                                      "  level min    -40.50 dB at 160 MHz\n"
                                      "  -3 dB at     30.1 MHz\n"
                                      "  group delay  10.000 ns\n");
    summary.Minus3dB.clear();
    summary.TauValid = false;
    const std::string text = FormatSummary(summary);
    EXPECT_NE(text.find("-3 dB at     none in the range"), std::string::npos);
    EXPECT_NE(text.find("group delay  not measured"), std::string::npos);
}

} // namespace
