#pragma once

class QwtPlot;

// Puts a chart's frequency (bottom) axis on a linear or a logarithmic scale. The logarithmic one
// has its major ticks at the decades and grid lines at the minor ticks too, fainter, so that
// 2, 3 ... 9 of each decade can be read off; an automatic log axis ends where the data ends.
void SetLogFrequencyScale(QwtPlot& chart, bool logarithmic);
bool HasLogFrequencyScale(const QwtPlot& chart);
