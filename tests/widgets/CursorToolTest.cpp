/*
 * Tests a cursor tool on a Qwt chart holding a measured trace. To tell whether the cross is drawn,
 * the chart is replotted, grabbed, and the pixels of exactly the cursor's pen colour are counted.
 * The level axis is fixed at -30..10 dB, while the frequency axis stays automatic, so its range
 * shows whether the cursor feeds the autoscaling.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <qwt_plot.h>

#include "TestApplication.h"
#include "widgets/ColouredCurve.h"
#include "widgets/CursorTool.h"

namespace {

// The pixel count relies on nothing else in the chart being drawn in exactly this colour.
const QColor kCursorColour(0x00, 0xFF, 0x00);

// A chart with automatic axes and a measured trace from 50 to 60 MHz between -20 and -10 dB, whose
// level axis runs through 0 dB, and a shown scope cursor on the trace.
class CursorToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        FChart.setAxisScale(QwtPlot::yLeft, -30.0, 10.0);
        FTrace->attach(&FChart);
        // 101 points: x from 50 MHz to 60 MHz in 0.1 MHz steps, y from -20 dB to -10 dB.
        for (int i = 0; i <= 100; ++i)
            FTrace->AddXY(50e6 + i * 0.1e6, -20.0 + i * 0.1);
        FCursor = new TCursorTool(&FChart, TCursorTool::csScope, QPen(kCursorColour, 1, Qt::DashLine));
        FCursor->SetSeries(FTrace);
        FCursor->SetActive(true);
        FChart.resize(400, 300);
        FChart.show();
        FChart.replot();
    }

    QwtInterval FrequencyAxis()
    {
        // updateAxes recomputes the automatic intervals from the attached items without a repaint.
        FChart.updateAxes();
        return FChart.axisInterval(QwtPlot::xBottom);
    }

    int CursorPixels()
    {
        FChart.replot();
        // Colours are compared exactly, so blended edge pixels of the dashed cross do not count.
        const QImage image = FChart.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == kCursorColour ? 1 : 0;
        return count;
    }

    QwtPlot FChart;
    TColouredCurve* FTrace = new TColouredCurve(); // owned by the chart
    TCursorTool* FCursor = nullptr;
};

TEST_F(CursorToolTest, ACursorNeverPlacedIsShownButDrawsNoCrossAndLeavesTheAxesToTheData)
{
    ASSERT_FALSE(FCursor->IsPlaced());
    EXPECT_TRUE(FCursor->IsActive());
    EXPECT_EQ(CursorPixels(), 0) << "a cross at 0 Hz, 0 dB stands on no point of the trace";
    const QwtInterval axis = FrequencyAxis();
    EXPECT_GE(axis.minValue(), 50e6);
    EXPECT_LE(axis.maxValue(), 60e6);

    FCursor->SetXValue(55e6);
    // Snapping puts the cross on the trace at 55 MHz, inside the plot.
    FCursor->SnapToSeries();
    EXPECT_GT(CursorPixels(), 0);
    // Turning the tool off hides the cross, and turning it on again shows it at the same place.
    FCursor->SetActive(false);
    EXPECT_EQ(CursorPixels(), 0);
    FCursor->SetActive(true);
    EXPECT_GT(CursorPixels(), 0);
}

TEST_F(CursorToolTest, ACursorTakesNoPartInTheAutomaticAxes)
{
    // placed off the trace, where no snapping put it
    FCursor->SetPosition(1e6, 5.0);
    ASSERT_GT(CursorPixels(), 0);
    // 1 MHz lies far below 50 MHz, so an axis still inside 50..60 MHz shows the cursor did not
    // widen it. The 5 dB level is within the fixed axis, so part of the cross is still drawn.
    const QwtInterval axis = FrequencyAxis();
    EXPECT_GE(axis.minValue(), 50e6);
    EXPECT_LE(axis.maxValue(), 60e6);
}

} // namespace
