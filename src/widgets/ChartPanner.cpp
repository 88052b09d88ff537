/*
 * Right-button panning that has the zoomer record its base axes before each real move, then pans
 * and raises Scrolled.
 */
#include "widgets/ChartPanner.h"

#include <qwt_plot.h>

#include "widgets/ChartZoomer.h"

TChartPanner::TChartPanner(QwtPlot* chart, TChartZoomer& zoomer) : QwtPlotPanner(chart->canvas()), FZoomer(zoomer)
{
    setMouseButton(Qt::RightButton);
}

void TChartPanner::moveCanvas(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    FZoomer.RememberBase();
    QwtPlotPanner::moveCanvas(dx, dy);
    emit Scrolled();
}
