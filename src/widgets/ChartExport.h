#pragma once

#include <QString>

class QwtPlot;

// Pictures of a chart. Each returns false and sets *error (when given) when the file cannot be
// written.

// The chart as it is on screen, at its on-screen size; format as QImageWriter names it ("BMP", "PNG").
bool SaveChartImage(QwtPlot& chart, const QString& path, const char* format, QString* error = nullptr);
// One page of the chart's size, the chart drawn at its client width × height.
bool SaveChartPdf(QwtPlot& chart, const QString& path, QString* error = nullptr);
bool SaveChartSvg(QwtPlot& chart, const QString& path, QString* error = nullptr);
