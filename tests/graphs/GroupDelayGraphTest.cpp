/*
 * Tests the group delay chart. It stays hidden until shown, then draws the analysis group delay of
 * the current curve and follows new sweeps. It shares the level chart's frequency axis through
 * zoom and log scale, takes its aperture from the settings grid, and scales automatically until
 * limits are typed. It also checks the phase cursor labels. SetUp measures a flat level with a
 * steadily rising phase. Commit stores a value in a grid row and emits RowCommitted, the same path
 * a finished edit takes.
 */
#include <gtest/gtest.h>

#include <qwt_plot.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include "GraphsPanels.h"
#include "analysis/GroupDelay.h"
#include "graphs/CurveModel.h"
#include "graphs/MarkerTexts.h"
#include "widgets/CursorLabels.h"
#include "widgets/FrequencyScale.h"
#include "widgets/PropertyGrid.h"

namespace {

class GroupDelayGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A delay: the phase code climbs 4 a step, about 6.7 ns on this grid.
        P.Meter.Measure([](int) { return 1000; }, [](int i) { return static_cast<std::uint16_t>((i * 4) % 4096); });
        G.ShowMeasurement();
    }
    // The points drawn on the group delay chart.
    std::vector<double> Drawn() const
    {
        std::vector<double> ys;
        // Points from every curve on the chart are gathered, so comparing with the expected vector
        // also shows that nothing else is drawn.
        for (QwtPlotItem* item : G.chartGD->itemList(QwtPlotItem::Rtti_PlotCurve)) {
            auto* curve = static_cast<QwtPlotCurve*>(item);
            for (std::size_t i = 0; i < curve->dataSize(); ++i)
                ys.push_back(curve->sample(i).y());
        }
        return ys;
    }
    QwtInterval Axis(QwtPlot* chart, int axis) const
    {
        // updateAxes is called first so that axisInterval reports the scale as it now stands.
        chart->updateAxes();
        return chart->axisInterval(axis);
    }
    void Commit(TPropertyGridRow* row, const char* text)
    {
        P.Settings->vGrid->SetValue(row, TGridValue(text));
        emit P.Settings->vGrid->RowCommitted(row);
    }

    TGraphsPanels P;
    TfrmAPFGraphsFrame& G = *P.Graphs;
};

TEST_F(GroupDelayGraphTest, HiddenUntilShownThenTheAnalysisGroupDelayOfTheCurrentCurve)
{
    EXPECT_FALSE(G.GroupDelayGraphShown());
    EXPECT_TRUE(G.chartGD->isHidden());

    G.ShowGroupDelayGraph(true);
    EXPECT_TRUE(G.chartGD->isVisible());
    // The analysis runs with its default aperture, the one the chart uses before a row is
    // committed.
    const std::vector<double> expected = Vo::Analysis::GroupDelayNs(G.Curves().Current().Points);
    // 1024 values, one per point of the sweep grid.
    ASSERT_EQ(expected.size(), 1024u);
    EXPECT_EQ(Drawn(), expected);
    EXPECT_NEAR(expected[500], 6.7, 0.1);
    EXPECT_NEAR(*G.GroupDelayAt(75e6), 6.7, 0.1);

    // A new sweep of the current curve is drawn at once.
    P.Meter.Measure([](int) { return 1000; }, [](int i) { return static_cast<std::uint16_t>((i * 8) % 4096); });
    G.ShowMeasurement();
    EXPECT_NEAR(Drawn()[500], 13.4, 0.2);
}

TEST_F(GroupDelayGraphTest, ItSharesTheFrequencyAxisOfTheGraphsThroughZoomAndLogScale)
{
    G.ShowGroupDelayGraph(true);
    EXPECT_EQ(Axis(G.chartGD, QwtPlot::xBottom), Axis(G.chartA, QwtPlot::xBottom));

    // A left drag zooms the level chart; the group delay chart must follow it.
    Drag(*G.chartA, QPoint(100, 40), QPoint(250, 120), Qt::LeftButton);
    EXPECT_EQ(Axis(G.chartGD, QwtPlot::xBottom), Axis(G.chartA, QwtPlot::xBottom));

    G.SetLogFreqAxis(true);
    EXPECT_TRUE(HasLogFrequencyScale(*G.chartGD));
    EXPECT_EQ(Axis(G.chartGD, QwtPlot::xBottom), Axis(G.chartA, QwtPlot::xBottom));
    // Pending events are processed so the chart layouts settle before pixels are compared.
    QApplication::processEvents();
    // the same pixel for the same frequency
    EXPECT_NEAR(G.chartGD->transform(QwtPlot::xBottom, 30e6), G.chartA->transform(QwtPlot::xBottom, 30e6), 1.0);
}

TEST_F(GroupDelayGraphTest, TheApertureRowTakesWholeStepsWithinTheSweep)
{
    G.ShowGroupDelayGraph(true);
    TfrmAPFGrSettingsFrame& S = *P.Settings;
    struct TCase {
        const char* Typed;
        int Steps;
        const char* Shown;
    };
    // Text that is not a number keeps the current 16; 0 is raised to 1; 2.6 rounds to 3; 5000 is
    // capped at 1023, one less than the 1024 points. The row is rewritten with the value in use.
    const TCase cases[] = {
        {"16", 16, "16"},
        {"junk", 16, "16"}, // keeps the one in use
        {"0", 1, "1"},
        {"2.6", 3, "3"},
        {"5000", 1023, "1023"},
    };
    for (const TCase& c : cases) {
        Commit(S.vge_Gd_Aperture, c.Typed);
        EXPECT_EQ(G.GroupDelayAperture(), c.Steps) << c.Typed;
        EXPECT_EQ(S.vge_Gd_Aperture->Value().Text(), c.Shown) << c.Typed;
    }
    Commit(S.vge_Gd_Aperture, "32");
    // The committed aperture reaches the drawing: it matches the analysis run with 32.
    EXPECT_EQ(Drawn(), Vo::Analysis::GroupDelayNs(G.Curves().Current().Points, 32));
}

TEST_F(GroupDelayGraphTest, ItsAxisIsAutomaticUntilLimitsAreTyped)
{
    G.ShowGroupDelayGraph(true);
    TfrmAPFGrSettingsFrame& S = *P.Settings;
    S.ApplyGroupDelayAxisSettings();
    // With the limits applied and "Авто" set, the axis scales itself.
    EXPECT_TRUE(G.chartGD->axisAutoScale(QwtPlot::yLeft));

    emit S.vGrid->RowChanged(S.vge_Gd_Delay1); // a keystroke unchecks "Авто"
    EXPECT_FALSE(S.vge_Gd_Auto->Value().Flag());
    Commit(S.vge_Gd_Delay1, "20");
    // With only Delay1 committed as 20, the axis spans 0 to 20.
    EXPECT_EQ(Axis(G.chartGD, QwtPlot::yLeft).minValue(), 0.0);
    EXPECT_EQ(Axis(G.chartGD, QwtPlot::yLeft).maxValue(), 20.0);
}

TEST_F(GroupDelayGraphTest, PhaseCursorLabelsSayTheGroupDelayThere)
{
    G.SetMarkerLabels(true);
    G.SetGraphMode(1);
    // In mode 1 a left press and release places the left phase cursor.
    SendMouse(*G.chartPh, QEvent::MouseButtonPress, QPoint(200, 50), Qt::LeftButton);
    SendMouse(*G.chartPh, QEvent::MouseButtonRelease, QPoint(200, 50), Qt::LeftButton);
    const auto labels = G.FLabelsPh->OnCanvas();
    ASSERT_EQ(labels.size(), 1u);
    const double hz = G.chartCursorPhleft->XValue();
    // The label's third line is the group delay at the cursor's frequency.
    EXPECT_EQ(labels[0].Text.toStdString(),
              PhaseMarkerText(hz, G.chartCursorPhleft->YValue(), G.GroupDelayAt(hz)));
    EXPECT_TRUE(labels[0].Text.contains(QStringLiteral("нс")));
}

} // namespace
