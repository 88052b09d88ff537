/*
 * Checks how the phase chart handles sign, limits and fitting. FitPhaseAxis must round a phase
 * span outward to a step that suits its size. A negated-phase mode must flip the drawn points and
 * cursor readouts while the stored curve data keeps its sign. Mirroring must swap and negate the
 * axis limits, and a one-shot fit must follow only the first measurement after it is asked for.
 * The fixture builds a TGraphsPanels and binds references to its graphs and settings frames.
 * PhaseAxis recomputes the plot's axes before reading the left y interval, so each check sees the
 * limits from the latest change.
 */
#include <gtest/gtest.h>

#include <qwt_plot.h>

#include "GraphsPanels.h"
#include "common/Cmnroutines.h"
#include "graphs/CurveModel.h"
#include "graphs/PhaseAxisFit.h"
#include "widgets/PropertyGrid.h"

namespace {

// Each case gives the lowest and highest phase going in and the limits expected out. For example,
// 3..247 widens to 0..270, both multiples of 45.
TEST(PhaseAxisFitTest, LimitsRoundOutwardsToAStepThatSuitsTheSpan)
{
    struct TCase {
        double Lowest, Highest;
        double Min, Max;
    };
    const TCase cases[] = {
        {3.0, 247.0, 0.0, 270.0},     // a low-pass: 45° steps
        {-247.0, -3.0, -270.0, 0.0},  // the same with the other sign, no "-0"
        {-12.0, 40.0, -15.0, 45.0},   // 15° steps
        {2.0, 9.0, 0.0, 10.0},        // 5° steps
        {30.0, 30.0, 25.0, 35.0},     // all alike: a step of room each way
        {0.0, 1000.0, 0.0, 1080.0},   // many turns: 90° steps
    };
    for (const TCase& c : cases) {
        const TAxisRange r = FitPhaseAxis(c.Lowest, c.Highest);
        EXPECT_EQ(r.Min, c.Min) << c.Lowest << ".." << c.Highest;
        EXPECT_EQ(r.Max, c.Max) << c.Lowest << ".." << c.Highest;
        // Rejects a negative-zero lower limit: it compares equal to 0.0, so it would pass both
        // checks above, yet it prints as "-0".
        EXPECT_FALSE(std::signbit(r.Min) && r.Min == 0.0);
    }
}

class PhaseViewTest : public ::testing::Test {
protected:
    TGraphsPanels P;
    // These references point into P's frames; P is declared first, so it is built before they are
    // bound.
    TfrmAPFGraphsFrame& G = *P.Graphs;
    TfrmAPFGrSettingsFrame& S = *P.Settings;
    QwtInterval PhaseAxis()
    {
        // Recomputes the axes first, so the interval read reflects the most recent limit or mode
        // change.
        G.chartPh->updateAxes();
        return G.chartPh->axisInterval(QwtPlot::yLeft);
    }
};

TEST_F(PhaseViewTest, TheNetworkAnalyzerSignDrawsAndReadsEveryPhaseNegatedAndKeepsTheCurves)
{
    P.MeasureAndShow();
    G.AddCurve();
    // Measures again with fixed callbacks: the first always gives 1000 and the second gives each
    // index its own value, so the curve holds known, varied data.
    P.Meter.Measure([](int) { return 1000; }, [](int i) { return static_cast<std::uint16_t>(i); });
    G.ShowMeasurement();
    G.SetGraphMode(1);
    // A press and release at one spot on the level chart places the cursor; the phase cursor read
    // below follows it.
    SendMouse(*G.chartA, QEvent::MouseButtonPress, QPoint(200, 50), Qt::LeftButton);
    SendMouse(*G.chartA, QEvent::MouseButtonRelease, QPoint(200, 50), Qt::LeftButton);
    const double readBefore = G.chartCursorPhleft->YValue();
    // A zero reading equals its own negation, which would make the sign checks below pass for
    // nothing.
    ASSERT_NE(readBefore, 0.0);
    const TCurveModel& model = G.Curves();
    // A copy taken before the sign change, compared afterwards to show that the stored data was
    // not touched.
    const std::vector<double> stored = model.At(0).Points.Phases;

    G.SetPhaseLagNegative(true);

    // For each curve, the first, a middle and the last of its 1024 drawn points must be the
    // negation of the stored phase.
    for (int c = 0; c < model.Count(); ++c) {
        TColouredCurve* level = nullptr;
        TColouredCurve* phase = nullptr;
        G.GetCurve(static_cast<std::uint16_t>(c), level, phase);
        ASSERT_EQ(phase->Count(), 1024);
        for (int i : {0, 100, 1023})
            EXPECT_EQ(phase->Point(i).y(), -model.At(c).Points.Phases[static_cast<std::size_t>(i)]) << c << " " << i;
    }
    EXPECT_EQ(model.At(0).Points.Phases, stored); // the curves keep the meter's sign
    EXPECT_EQ(G.chartCursorPhleft->YValue(), -readBefore);
    // The settings grid must show the negated reading, formatted the same way as the cursor value.
    EXPECT_EQ(S.vge_CursorPh_PhL->Value().Text(), FormatPlainText(-readBefore, "%f"));

    // A measurement drawn now comes with the same sign.
    P.MeasureAndShow();
    TColouredCurve* level = nullptr;
    TColouredCurve* current = nullptr;
    G.GetCurve(1, level, current);
    // Curve 1 is the one just measured; it is drawn negated without another SetPhaseLagNegative
    // call.
    EXPECT_EQ(current->Point(300).y(), -model.At(1).Points.Phases[300]);

    // The same curve object fetched earlier is checked again, so switching the sign must update
    // existing curves in place.
    G.SetPhaseLagNegative(false);
    EXPECT_EQ(current->Point(300).y(), model.At(1).Points.Phases[300]);
}

TEST_F(PhaseViewTest, AMirroredPhaseAxisShowsTheNegatedTraceWhereTheTraceWas)
{
    // Mirroring maps limits a..b to -b..-a, so -20..250 becomes -250..20, and the grid shows both
    // new limits as text.
    S.SetPhaseAxisLimits(-20, 250);
    S.MirrorPhaseAxis();
    EXPECT_EQ(PhaseAxis().minValue(), -250.0);
    EXPECT_EQ(PhaseAxis().maxValue(), 20.0);
    EXPECT_EQ(S.vge_Phx_Phase0->Value().Text(), "-250");
    EXPECT_EQ(S.vge_Phx_Phase1->Value().Text(), "20");
    // 0..90 mirrors to -90..-0; negating zero must still print "0".
    S.SetPhaseAxisLimits(0, 90);
    S.MirrorPhaseAxis();
    EXPECT_EQ(S.vge_Phx_Phase1->Value().Text(), "0"); // not "-0"
}

TEST_F(PhaseViewTest, TheFitFollowsTheFirstMeasurementOnlyAndOnlyWhenAsked)
{
    // Off: the first measurement leaves -90..90 as it is.
    P.MeasureAndShow();
    // While fitting is off, the default limits stay -90..90.
    EXPECT_EQ(PhaseAxis().minValue(), -90.0);
    EXPECT_EQ(PhaseAxis().maxValue(), 90.0);

    // The slope's phases turn once, from -90° to about 270°.
    G.SetFitPhaseAxisOnce(true);
    P.MeasureAndShow();
    const auto& phases = G.Curves().Current().Points.Phases;
    const double lowest = *std::min_element(phases.begin(), phases.end());
    const double highest = *std::max_element(phases.begin(), phases.end());
    // Makes sure the trace spans more than 300 degrees, so the fit below has to widen the axis
    // well past the default.
    ASSERT_GT(highest - lowest, 300.0);
    // The fitted limits must enclose the data, with less than 45 degrees of margin on each side.
    EXPECT_LE(PhaseAxis().minValue(), lowest);
    EXPECT_GT(PhaseAxis().minValue(), lowest - 45.0);
    EXPECT_GE(PhaseAxis().maxValue(), highest);
    EXPECT_LT(PhaseAxis().maxValue(), highest + 45.0);
    // A fit writes fixed limits: automatic scaling is switched off, and the grid shows the fitted
    // minimum.
    EXPECT_FALSE(S.vge_Phx_PhaseAuto->Value().Flag());
    EXPECT_EQ(S.vge_Phx_Phase0->Value().Text(), FormatEngText(PhaseAxis().minValue(), "%g %s", "%g"));

    // The next sweep leaves the axis where the operator may have put it since.
    S.SetPhaseAxisLimits(-30, 30);
    P.MeasureAndShow();
    EXPECT_EQ(PhaseAxis().maxValue(), 30.0);
}

TEST_F(PhaseViewTest, TheFitTakesTheSignInUse)
{
    G.SetPhaseLagNegative(true);
    G.SetFitPhaseAxisOnce(true);
    P.MeasureAndShow();
    const auto& phases = G.Curves().Current().Points.Phases;
    // With the negated sign in use, the fit must enclose the negated data: its minimum at or below
    // minus the highest stored phase, and its maximum at or above minus the lowest.
    EXPECT_LE(PhaseAxis().minValue(), -*std::max_element(phases.begin(), phases.end()));
    EXPECT_GE(PhaseAxis().maxValue(), -*std::min_element(phases.begin(), phases.end()));
    // A fit done on the stored sign would put the maximum past the highest stored phase, which is
    // far above 180. A maximum under 180 shows the negated data was used.
    EXPECT_LT(PhaseAxis().maxValue(), 180.0);
}

} // namespace
