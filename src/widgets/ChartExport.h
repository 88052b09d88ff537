#pragma once

#include <QString>

class QwtPlot;

// Pictures of a chart, drawn in memory and written by the rule of every output of the program
// (formats/OutputFile.h). Each returns false and sets *reason (when given) to why, in English,
// when the picture cannot be drawn or its file cannot be written.

// The chart as it is on screen, at its on-screen size; format as QImageWriter names it ("BMP", "PNG").
bool SaveChartImage(QwtPlot& chart, const QString& path, const char* format, QString* reason = nullptr);
// One page of the chart's size, the chart drawn at its client width × height.
bool SaveChartPdf(QwtPlot& chart, const QString& path, QString* reason = nullptr);
bool SaveChartSvg(QwtPlot& chart, const QString& path, QString* reason = nullptr);
