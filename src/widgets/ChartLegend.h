#pragma once

class QwtPlot;
class QwtPlotLegendItem;

// A legend drawn inside the chart's canvas, in its upper right corner: a line in each curve's
// pen and its title, for the curves that take part in legends. It is drawn into pictures too.
// Attached hidden; the chart owns it.
QwtPlotLegendItem* AttachChartLegend(QwtPlot* chart);
