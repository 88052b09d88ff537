/*
 * Tests the helpers behind the graphs without any widget: resolving typed axis limits, cursor
 * readout texts, the frequency a cursor row yields, and new curve titles. The tables feed one
 * function each and print the inputs on failure. The readout test sets a comma separator for its
 * own scope.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QTime>

#include "common/Cmnroutines.h"
#include "common/DecimalSeparator.h"
#include "graphs/AxisLimits.h"
#include "graphs/CurveTitle.h"
#include "graphs/CursorReadout.h"

namespace {

TEST(AxisLimitsTest, TypedLimitsAreCorrected)
{
    struct TCase {
        TGridValue Lower;
        TGridValue Upper;
        double Min;
        double Max;
    };
    // The axis' current bounds are the fallback for a limit whose text is not a number.
    const TAxisRange current{-70.0, 5.0};
    // When the upper limit is below the lower it is raised to the lower, not swapped: "10" and
    // "-5" give 10..10. "1 000" falls back to -70, and "-80" is then raised to -70.
    const TCase cases[] = {
        {"1 Meg", "160 Meg", 1e6, 160e6},
        {"--1", "1,5.2", -70.0, 5.0},   // not numbers: the axis' bounds
        {"", "", 0.0, 0.0},            // empty texts count as 0
        {"10", "-5", 10.0, 10.0},      // raised, not swapped
        {"1 000", "-80", -70.0, -70.0}, // a fallback below the other limit is raised too
    };
    for (const TCase& c : cases) {
        const TAxisRange r = ResolveAxisLimits(c.Lower, c.Upper, current);
        EXPECT_EQ(r.Min, c.Min) << c.Lower.ToText() << " " << c.Upper.ToText();
        EXPECT_EQ(r.Max, c.Max) << c.Lower.ToText() << " " << c.Upper.ToText();
    }
}

TEST(CursorReadoutTest, TextsUseTheRegionalSeparatorAndInfForAZeroSpan)
{
    TFixedDecimalSeparator comma(',');
    // The separator stays set only while this scope object lives, so later tests are unaffected.
    TScopedDecimalSeparator scope(comma);

    const TCursorReadout r = MakeCursorReadout({1.5e6, -3.25, 2e6, -9.75});
    EXPECT_EQ(r.FreqL, "1,5 Meg");
    EXPECT_EQ(r.ValueL, "-3,250000");
    EXPECT_EQ(r.FreqR, "2 Meg");
    EXPECT_EQ(r.ValueR, "-9,750000");
    EXPECT_EQ(r.FreqDelta, "500 K");
    EXPECT_EQ(r.ValueDelta, "-6,500000");
    // The slope is the value delta over the frequency delta: -6.5 / 500e3 = -1.3e-05.
    EXPECT_EQ(r.Slope, "-1,3e-05");

    const TCursorReadout same = MakeCursorReadout({7e6, 10.0, 7e6, 40.0});
    EXPECT_EQ(same.FreqDelta, "0");
    // With a zero frequency span the slope is written as "INF" instead of being divided out.
    EXPECT_EQ(same.Slope, "INF");
}

TEST(CursorReadoutTest, TypedFrequencyFallsBackToTheCursorsOwn)
{
    // A default TGridValue and an empty text differ: the first falls back to the cursor's
    // frequency, the second reads as 0.
    EXPECT_EQ(CursorFrequencyOf(TGridValue("20 Meg"), 5.0), 20e6);
    EXPECT_EQ(CursorFrequencyOf(TGridValue(), 5.0), 5.0); // a row that never held a value
    EXPECT_EQ(CursorFrequencyOf(TGridValue("--1"), 5.0), 5.0);
    EXPECT_EQ(CursorFrequencyOf(TGridValue(""), 5.0), 0.0); // an emptied text is 0, as for limits
}

TEST(CurveTitleTest, NewSeriesAndTheTimeWithoutTimeZone)
{
    const QTime time(14, 5, 9);
    // The title format must not depend on the locale.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Russian, QLocale::Russia),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        const QString title = NewCurveTitle(time, locale);
        SCOPED_TRACE(title.toStdString());
        EXPECT_TRUE(title.startsWith("New series "));
        EXPECT_TRUE(title.contains("05:09"));
        EXPECT_FALSE(title.contains("UTC"));
        EXPECT_FALSE(title.endsWith(' '));
    }
    EXPECT_EQ(NewCurveTitle(time, QLocale(QLocale::Russian, QLocale::Russia)), "New series 14:05:09");
}

} // namespace
