#pragma once

#include <qwt_plot_panner.h>

class TChartZoomer;

// Pans a chart; the first pan remembers the axes for the zoomer's undo. Raises Scrolled after the
// axes have moved.
class TChartPanner : public QwtPlotPanner {
    Q_OBJECT
public:
    TChartPanner(QwtPlot* chart, TChartZoomer& zoomer);

    void moveCanvas(int dx, int dy) override;

signals:
    void Scrolled();

private:
    TChartZoomer& FZoomer;
};
