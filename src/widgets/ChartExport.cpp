/*
 * Draws a chart into an in-memory buffer as a raster image, a one-page PDF or an SVG. Only once
 * the whole picture is encoded are the bytes handed to WriteOutputBytes, which also reports write
 * failures. Every early exit goes through Fail, which sets the optional reason and returns false.
 */
#include "widgets/ChartExport.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QSvgGenerator>
#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

#include "widgets/OutputBytes.h"

namespace {

bool Fail(const QString& why, QString* reason)
{
    if (reason)
        *reason = why;
    return false;
}

const QString kNotDrawn = QStringLiteral("the picture could not be drawn");

// Renders the whole plot into a rectangle at the origin, of the given size in the painter's units.
void Render(QwtPlot& chart, QPainter& painter, const QSizeF& size)
{
    QwtPlotRenderer renderer;
    renderer.render(&chart, &painter, QRectF(QPointF(0.0, 0.0), size));
}

} // namespace

bool SaveChartImage(QwtPlot& chart, const QString& path, const char* format, QString* reason)
{
    // grab captures the widget as it is currently shown, so the image has its on-screen pixel
    // size.
    const QPixmap picture = chart.grab();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, format))
        return Fail(QStringLiteral("the picture could not be encoded as %1").arg(QLatin1String(format)), reason);
    return WriteOutputBytes(path, bytes, reason);
}

bool SaveChartPdf(QwtPlot& chart, const QString& path, QString* reason)
{
    // The page is the chart's size at the chart's own resolution, so one pixel is one dot.
    const int dpi = chart.logicalDpiX();
    // Pixels become points at 72 per inch: 800 pixels at 96 dpi give a 600-point page.
    const QSizeF sizePoints(chart.width() * 72.0 / dpi, chart.height() * 72.0 / dpi);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return Fail(buffer.errorString(), reason);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(dpi);
        writer.setPageLayout(QPageLayout(QPageSize(sizePoints, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setCreator(QStringLiteral("Tarven"));
        QPainter painter;
        if (!painter.begin(&writer))
            return Fail(kNotDrawn, reason);
        Render(chart, painter, QSizeF(chart.width(), chart.height()));
        if (!painter.end())
            return Fail(kNotDrawn, reason);
    }
    return WriteOutputBytes(path, bytes, reason);
}

bool SaveChartSvg(QwtPlot& chart, const QString& path, QString* reason)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return Fail(buffer.errorString(), reason);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        // Size and view box are both in widget pixels, so the drawing maps one to one onto the
        // document.
        generator.setSize(chart.size());
        generator.setViewBox(QRect(QPoint(0, 0), chart.size()));
        generator.setResolution(chart.logicalDpiX());
        QPainter painter;
        if (!painter.begin(&generator))
            return Fail(kNotDrawn, reason);
        Render(chart, painter, QSizeF(chart.size()));
        if (!painter.end())
            return Fail(kNotDrawn, reason);
    }
    return WriteOutputBytes(path, bytes, reason);
}
