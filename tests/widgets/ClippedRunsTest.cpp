/*
 * Tests FindClippedRuns, which groups consecutive points whose value lies outside a level band
 * into runs, each with its first and last index and its side. The helper passes each point's index
 * as its x and the given values as y, with a band of -1..1 and an x window of 0..100 unless told
 * otherwise.
 */
#include <gtest/gtest.h>

#include "widgets/ClippedRuns.h"

namespace {

std::vector<TClippedRun> Runs(const std::vector<double>& ys, double xMin = 0, double xMax = 100)
{
    // The band edges -1 and 1 are the same for every case here.
    return FindClippedRuns(ys.size(), [&](std::size_t i) { return QPointF(static_cast<double>(i), ys[i]); }, xMin,
                           xMax, -1.0, 1.0);
}

TEST(ClippedRunsTest, EachStretchBeyondAnEdgeIsOneRunOfItsSide)
{
    struct TCase {
        const char* What;
        std::vector<double> Ys;
        std::vector<TClippedRun> Expected;
    };
    // A run ends when values come back inside or cross to the other side. In "above straight to
    // below", indices 0..1 form one run above and index 2 a separate run below. Each entry is
    // {First, Last, Above}.
    const TCase cases[] = {
        {"all inside", {0, 0.5, -1, 1}, {}},                          // the edges themselves are inside
        {"one above", {0, 2, 3, 0}, {{1, 2, true}}},
        {"below at the end", {0, 0, -2, -3}, {{2, 3, false}}},
        {"above straight to below", {2, 2, -2, 0}, {{0, 1, true}, {2, 2, false}}},
        {"two apart", {2, 0, 2}, {{0, 0, true}, {2, 2, true}}},
    };
    for (const TCase& c : cases) {
        const std::vector<TClippedRun> runs = Runs(c.Ys);
        ASSERT_EQ(runs.size(), c.Expected.size()) << c.What;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].First, c.Expected[i].First) << c.What;
            EXPECT_EQ(runs[i].Last, c.Expected[i].Last) << c.What;
            EXPECT_EQ(runs[i].Above, c.Expected[i].Above) << c.What;
        }
    }
}

TEST(ClippedRunsTest, PointsOutsideTheShownFrequenciesAreNotCutOff)
{
    // With a window of 1..3, only indices 1, 2 and 3 fall inside. So all five points are above the
    // band, yet the single run covers just 1..3, and points 0 and 4 are not reported.
    const std::vector<TClippedRun> runs = Runs({5, 5, 5, 5, 5}, 1.0, 3.0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].First, 1u);
    EXPECT_EQ(runs[0].Last, 3u);
}

} // namespace
