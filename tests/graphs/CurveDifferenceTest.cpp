/*
 * Checks CurveDifference, which subtracts the second curve from the first on the first curve's own
 * frequencies. It keeps only frequencies the second curve spans, interpolates it linearly, wraps
 * phase differences into (-180, 180], and names the result "first − second". Curves with
 * descending frequencies give an empty result.
 */
#include <gtest/gtest.h>

#include "graphs/CurveDifference.h"

namespace {

using Vo::Analysis::TResponseCurve;

TResponseCurve Curve(const char* name, std::vector<double> f, std::vector<double> level, std::vector<double> phase)
{
    return {name, std::move(f), std::move(level), std::move(phase)};
}

TEST(CurveDifferenceTest, LevelsAndPhasesAreSubtractedOnTheFirstCurvesFrequencies)
{
    struct TCase {
        const char* what;
        TResponseCurve second;
        std::vector<double> frequencies, levels, phases;
    };
    const TResponseCurve first = Curve("Фильтр", {1e6, 2e6, 3e6, 4e6}, {-1, -2, -3, -4}, {10, 20, 30, 40});
    // For example, at 1 MHz the second grid gives 0.5 halfway between 0 and 1, so -1 - 0.5 = -1.5.
    // In the wrap case, 30 - 200 = -170. On the short way across its wrap, the second runs 170,
    // 180, 190, so 30 - 190 = -160.
    const TCase cases[] = {
        {"the same curve", first, {1e6, 2e6, 3e6, 4e6}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"a second grid in between: interpolated",
         Curve("b", {0.5e6, 1.5e6, 2.5e6, 3.5e6, 4.5e6}, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}),
         {1e6, 2e6, 3e6, 4e6}, {-1.5, -3.5, -5.5, -7.5}, {10, 20, 30, 40}},
        {"only where the second reaches", Curve("b", {1.5e6, 3e6}, {0, 0}, {0, 0}), {2e6, 3e6}, {-2, -3}, {20, 30}},
        {"phase wraps into (-180, 180]", Curve("b", {1e6, 4e6}, {0, 0}, {200, 200}),
         {1e6, 2e6, 3e6, 4e6}, {-1, -2, -3, -4}, {170, 180, -170, -160}},
        {"the second's phase taken the short way across its wrap", Curve("b", {1e6, 3e6}, {0, 0}, {170, -170}),
         {1e6, 2e6, 3e6}, {-1, -2, -3}, {-160, -160, -160}},
        {"no overlap", Curve("b", {5e6, 6e6}, {0, 0}, {0, 0}), {}, {}, {}},
        {"nothing to subtract", TResponseCurve{"b", {}, {}, {}}, {}, {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TResponseCurve d = CurveDifference(first, c.second);
        EXPECT_EQ(d.Name, "Фильтр − " + c.second.Name);
        // Asserting the frequencies first stops a case before the loop reads expected levels past
        // their end.
        ASSERT_EQ(d.Frequencies, c.frequencies);
        for (std::size_t i = 0; i < d.Size(); ++i) {
            EXPECT_NEAR(d.Levels[i], c.levels[i], 1e-9) << i;
            EXPECT_NEAR(d.Phases[i], c.phases[i], 1e-9) << i;
        }
    }
}

TEST(CurveDifferenceTest, ABrokenCurveGivesNothing)
{
    const TResponseCurve good = Curve("a", {1e6, 2e6}, {0, 0}, {0, 0});
    const TResponseCurve descending = Curve("b", {2e6, 1e6}, {0, 0}, {0, 0});
    EXPECT_TRUE(CurveDifference(good, descending).IsEmpty());
    EXPECT_TRUE(CurveDifference(descending, good).IsEmpty());
}

} // namespace
