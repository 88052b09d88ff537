/*
 * Tests a rubber-band zoomer on a Qwt chart by sending made-up mouse events to the plot canvas,
 * then checking its Zoomed and Undone signals and the axis intervals. The fixture fixes the bottom
 * axis at 0..100, leaves the left axis automatic, and shows and replots the chart at 400 × 300, so
 * canvas pixels map to axis values before the first drag. The tests depend on the zoomer keeping
 * the axes as they were before the first zoom and restoring them on undo. They also depend on
 * RebaseAxis replacing that kept state for one axis.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include "TestApplication.h"
#include "widgets/ChartZoomer.h"

namespace {

void Send(QWidget* canvas, QEvent::Type type, const QPoint& pos, Qt::KeyboardModifiers modifiers)
{
    // For press and release the button that caused the event is left, and for a move it is none.
    // The held buttons are left for press and move and none after release, as Qt reports for a
    // real left-button drag.
    QMouseEvent event(type, pos, canvas->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
    QApplication::sendEvent(canvas, &event);
}

// A drag is always press, a single move to the end point, then release, so the zoomer never sees
// the points in between.
void Drag(QwtPlot& chart, const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Send(chart.canvas(), QEvent::MouseButtonPress, from, modifiers);
    Send(chart.canvas(), QEvent::MouseMove, to, modifiers);
    Send(chart.canvas(), QEvent::MouseButtonRelease, to, modifiers);
}

class ChartZoomerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        Chart.setAxisScale(QwtPlot::xBottom, 0.0, 100.0);
        Chart.setAxisAutoScale(QwtPlot::yLeft, true);
        Chart.resize(400, 300);
        Chart.show();
        // Replot so the scale maps match the shown size when the events arrive.
        Chart.replot();
    }
    QwtInterval X() const { return Chart.axisInterval(QwtPlot::xBottom); }

    QwtPlot Chart;
    // Members are built in declaration order, so Chart exists before the zoomer is attached to it.
    TChartZoomer* Zoomer = new TChartZoomer(&Chart); // owned by the chart's canvas
};

TEST_F(ChartZoomerTest, TheDirectionOfADragDecides)
{
    struct TCase {
        QPoint From;
        QPoint To;
        bool Zooms;
        bool Undoes;
    };
    // m is the zoomer's smallest accepted extent in pixels. The table puts one case a pixel under
    // it on each axis, showing that width and height must both reach it. A leftward pull of
    // exactly m already counts as an undo.
    const int m = TChartZoomer::kMinimumPixels;
    const TCase cases[] = {
        {{50, 50}, {200, 150}, true, false},         // left to right, downwards
        {{50, 150}, {200, 50}, true, false},         // left to right, upwards
        {{200, 50}, {50, 150}, false, true},         // right to left
        {{50, 50}, {50 + m - 1, 150}, false, false}, // too narrow: a click
        {{50, 50}, {200, 50 + m - 1}, false, false}, // too flat
        {{100, 50}, {100 - m, 50}, false, true},     // a short pull to the left is enough to undo
    };
    for (const TCase& c : cases) {
        QSignalSpy zoomed(Zoomer, &TChartZoomer::Zoomed);
        QSignalSpy undone(Zoomer, &TChartZoomer::Undone);
        Drag(Chart, c.From, c.To);
        EXPECT_EQ(zoomed.count(), c.Zooms ? 1 : 0) << c.From.x() << "," << c.From.y() << " " << c.To.x() << "," << c.To.y();
        EXPECT_EQ(undone.count(), c.Undoes ? 1 : 0) << c.From.x() << "," << c.From.y() << " " << c.To.x() << "," << c.To.y();
        // Reset after every case so the next drag starts from the fixture's axes.
        Zoomer->UndoZoom();
    }
}

TEST_F(ChartZoomerTest, UndoPutsBackFixedAndAutomaticAxesAsTheyWereBeforeTheFirstZoom)
{
    Drag(Chart, {50, 50}, {200, 150});
    ASSERT_TRUE(Zoomer->IsZoomed());
    // Zooming twice means the undo has to go back past both levels to the state before the first
    // zoom.
    Drag(Chart, {60, 60}, {150, 120}); // a zoom into the zoom
    EXPECT_GT(X().minValue(), 0.0);
    // While zoomed, the automatic left axis is held at the dragged range.
    EXPECT_FALSE(Chart.axisAutoScale(QwtPlot::yLeft));

    // One right-to-left drag goes back past both zooms at once.
    Drag(Chart, {200, 50}, {50, 150});
    EXPECT_FALSE(Zoomer->IsZoomed());
    EXPECT_EQ(X().minValue(), 0.0);
    EXPECT_EQ(X().maxValue(), 100.0);
    EXPECT_FALSE(Chart.axisAutoScale(QwtPlot::xBottom));
    EXPECT_TRUE(Chart.axisAutoScale(QwtPlot::yLeft));
}

TEST_F(ChartZoomerTest, AnAxisSetFromCodeWhileZoomedIsWhatUndoReturnsTo)
{
    Drag(Chart, {50, 50}, {200, 150});
    Chart.setAxisScale(QwtPlot::xBottom, 10.0, 20.0);
    // RebaseAxis makes the scale set from code the value remembered for this axis, so undo returns
    // to 10..20 and not to 0..100.
    Zoomer->RebaseAxis(QwtPlot::xBottom);
    Zoomer->UndoZoom();
    // Replot before reading so the interval shows the restored scale.
    Chart.replot();
    EXPECT_EQ(X().minValue(), 10.0);
    EXPECT_EQ(X().maxValue(), 20.0);
}

TEST_F(ChartZoomerTest, ModifiersMustBeHeldExactly)
{
    Zoomer->SetModifiers(Qt::ControlModifier);
    QSignalSpy zoomed(Zoomer, &TChartZoomer::Zoomed);
    // With Control required, the same drag without it emits nothing.
    Drag(Chart, {50, 50}, {200, 150});
    EXPECT_EQ(zoomed.count(), 0);
    Drag(Chart, {50, 50}, {200, 150}, Qt::ControlModifier);
    EXPECT_EQ(zoomed.count(), 1);
}

} // namespace
