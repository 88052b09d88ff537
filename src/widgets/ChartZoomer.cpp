/*
 * Turns a left-button rectangle drag on the canvas into a zoom or an undo. end measures the drag,
 * ZoomTo sets both axes to the dragged area, and UndoZoom restores the axis states that
 * RememberBase captured. The base is captured only at the first zoom or pan, so one undo goes back
 * past any number of them; RebaseAxis replaces it when code sets an axis in the meantime.
 */
#include "widgets/ChartZoomer.h"

#include <cmath>

#include <qwt_picker_machine.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_div.h>

TChartZoomer::TChartZoomer(QwtPlot* chart) : QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, chart->canvas())
{
    setStateMachine(new QwtPickerDragRectMachine);
    setRubberBand(QwtPicker::RectRubberBand);
    setRubberBandPen(QPen(Qt::blue, 1, Qt::DotLine));
    setTrackerMode(QwtPicker::AlwaysOff);
    SetModifiers(Qt::NoModifier);
}

void TChartZoomer::SetModifiers(Qt::KeyboardModifiers modifiers)
{
    FModifiers = modifiers;
    setMousePattern(QwtEventPattern::MouseSelect1, Qt::LeftButton, modifiers);
}

// Records whether the axis scales automatically, together with its current range.
TChartZoomer::TAxisState TChartZoomer::Capture(int axis)
{
    QwtPlot* chart = plot();
    chart->updateAxes(); // a range just set from code shows in the scale only after this
    const QwtInterval span = chart->axisInterval(axis);
    return {chart->axisAutoScale(axis), span.minValue(), span.maxValue()};
}

void TChartZoomer::Restore(int axis, const TAxisState& state)
{
    QwtPlot* chart = plot();
    if (state.Auto)
        chart->setAxisAutoScale(axis, true);
    else
        chart->setAxisScale(axis, state.Min, state.Max);
}

void TChartZoomer::RememberBase()
{
    // Later zooms and pans keep the first base.
    if (FZoomed)
        return;
    FBaseX = Capture(xAxis());
    FBaseY = Capture(yAxis());
    FZoomed = true;
}

void TChartZoomer::RebaseAxis(int axis)
{
    if (!FZoomed)
        return;
    if (axis == xAxis())
        FBaseX = Capture(axis);
    else if (axis == yAxis())
        FBaseY = Capture(axis);
}

void TChartZoomer::UndoZoom()
{
    if (FZoomed) {
        Restore(xAxis(), FBaseX);
        Restore(yAxis(), FBaseY);
        FZoomed = false;
        plot()->replot();
    }
    // Undone is raised even when nothing was zoomed.
    emit Undone();
}

void TChartZoomer::ZoomTo(const QRect& pixels)
{
    RememberBase();
    // normalized orders the corners, since pixel y grows downward while plot values grow upward.
    const QRectF area = invTransform(pixels).normalized();
    QwtPlot* chart = plot();
    chart->setAxisScale(xAxis(), area.left(), area.right());
    chart->setAxisScale(yAxis(), area.top(), area.bottom());
    chart->replot();
    emit Zoomed();
}

bool TChartZoomer::end(bool ok)
{
    // The picked points are read before the base class ends the selection.
    const QPolygon points = pickedPoints();
    const bool done = QwtPlotPicker::end(ok);
    if (!done || points.size() < 2)
        return done;

    const QPoint from = points.first();
    const QPoint to = points.last();
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    // A leftward drag of 8 pixels or more undoes whatever its height. A rightward drag zooms only
    // if it is also at least 8 pixels tall: from (100,50) to (300,200) zooms, while to (300,54)
    // does nothing.
    if (dx <= -kMinimumPixels)
        UndoZoom();
    else if (dx >= kMinimumPixels && std::abs(dy) >= kMinimumPixels)
        ZoomTo(QRect(from, to).normalized());
    return done;
}
