#include <gtest/gtest.h>

#include <qwt_plot.h>

#include "GraphsPanels.h"
#include "widgets/ClipArrows.h"
#include "widgets/PropertyGrid.h"

namespace {

class ClipArrowsTest : public ::testing::Test {
protected:
    void SetUp() override { P.MeasureAndShow(); } // level 0 .. -80 dB, phase -90 .. 270°
    std::vector<TClipArrows::TArrow> ArrowsOn(QwtPlot* chart, TClipArrows* arrows)
    {
        chart->updateAxes();
        return arrows->Arrows(chart->canvasMap(QwtPlot::xBottom), chart->canvasMap(QwtPlot::yLeft));
    }

    TGraphsPanels P;
    TfrmAPFGraphsFrame& G = *P.Graphs;
};

TEST_F(ClipArrowsTest, ArrowsPointWhereTheFixedAxesCutTheCurrentCurve)
{
    EXPECT_FALSE(G.ClipArrows());
    EXPECT_FALSE(G.FClipA->isVisible());
    G.SetClipArrows(true);

    // -65..0 dB cuts the end of the falling level off at the bottom, at the right.
    const auto level = ArrowsOn(G.chartA, G.FClipA);
    ASSERT_FALSE(level.empty());
    const double cut = G.chartA->transform(QwtPlot::xBottom, 100e6);
    for (const auto& arrow : level) {
        EXPECT_FALSE(arrow.Up);
        EXPECT_GT(arrow.X, cut);
    }
    // -90..90° cuts the turning phase off at the top.
    const auto phase = ArrowsOn(G.chartPh, G.FClipPh);
    ASSERT_FALSE(phase.empty());
    EXPECT_TRUE(std::all_of(phase.begin(), phase.end(), [](const auto& a) { return a.Up; }));
    // A stretch longer than the spacing has more than one arrow.
    EXPECT_GE(phase.size(), 2u);
}

TEST_F(ClipArrowsTest, NoArrowWhenTheAxisShowsTheWholeCurve)
{
    G.SetClipArrows(true);
    P.Settings->vGrid->SetValue(P.Settings->vge_Ax_LevelAuto, TGridValue::FromBool(true));
    P.Settings->ApplyLevelAxisSettings();
    EXPECT_TRUE(ArrowsOn(G.chartA, G.FClipA).empty());
}

TEST_F(ClipArrowsTest, ArrowsFollowTheCurrentCurveOnly)
{
    G.SetClipArrows(true);
    G.AddCurve(); // empty and current: nothing of it is cut off
    EXPECT_TRUE(ArrowsOn(G.chartA, G.FClipA).empty());
    G.SelectCurve(0);
    EXPECT_FALSE(ArrowsOn(G.chartA, G.FClipA).empty());
}

} // namespace
