#include "widgets/ChartExport.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QSvgGenerator>
#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

namespace {

QString CannotWrite(const QString& path) { return QStringLiteral("Невозможно записать файл \"%1\"").arg(path); }

bool Fail(const QString& path, QString* error)
{
    if (error)
        *error = CannotWrite(path);
    return false;
}

void Render(QwtPlot& chart, QPainter& painter, const QSizeF& size)
{
    QwtPlotRenderer renderer;
    renderer.render(&chart, &painter, QRectF(QPointF(0.0, 0.0), size));
}

} // namespace

bool SaveChartImage(QwtPlot& chart, const QString& path, const char* format, QString* error)
{
    const QPixmap picture = chart.grab();
    if (picture.isNull() || !picture.save(path, format))
        return Fail(path, error);
    return true;
}

bool SaveChartPdf(QwtPlot& chart, const QString& path, QString* error)
{
    // The page is the chart's size at the chart's own resolution, so one pixel is one dot.
    const int dpi = chart.logicalDpiX();
    const QSizeF sizePoints(chart.width() * 72.0 / dpi, chart.height() * 72.0 / dpi);
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    writer.setPageLayout(QPageLayout(QPageSize(sizePoints, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setCreator(QStringLiteral("Tarven"));
    QPainter painter;
    if (!painter.begin(&writer))
        return Fail(path, error);
    Render(chart, painter, QSizeF(chart.width(), chart.height()));
    if (!painter.end())
        return Fail(path, error);
    return true;
}

bool SaveChartSvg(QwtPlot& chart, const QString& path, QString* error)
{
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setSize(chart.size());
    generator.setViewBox(QRect(QPoint(0, 0), chart.size()));
    generator.setResolution(chart.logicalDpiX());
    QPainter painter;
    if (!painter.begin(&generator))
        return Fail(path, error);
    Render(chart, painter, QSizeF(chart.size()));
    if (!painter.end())
        return Fail(path, error);
    return true;
}
