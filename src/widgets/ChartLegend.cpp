#include "widgets/ChartLegend.h"

#include <QBrush>
#include <QColor>
#include <QPen>
#include <qwt_plot.h>
#include <qwt_plot_legenditem.h>

// Creates a legend styled to sit in one column in the canvas's top-right corner over a translucent
// white box. It attaches the legend hidden and returns it so the caller can show it; the chart
// owns it once it is attached.
QwtPlotLegendItem* AttachChartLegend(QwtPlot* chart)
{
    auto* legend = new QwtPlotLegendItem;
    legend->setAlignment(Qt::AlignRight | Qt::AlignTop);
    legend->setMaxColumns(1);
    legend->setBackgroundMode(QwtPlotLegendItem::LegendBackground);
    legend->setBackgroundBrush(QColor(255, 255, 255, 220)); // the traces show faintly beneath
    legend->setBorderPen(QPen(QColor(0xC0, 0xC0, 0xC0)));
    legend->setBorderRadius(2);
    legend->setMargin(4);
    legend->setSpacing(2);
    legend->setItemMargin(1);
    QFont font = legend->font();
    font.setPixelSize(11);
    legend->setFont(font);
    legend->setVisible(false);
    legend->attach(chart);
    return legend;
}
