#include "widgets/PlotMetafile.h"

#include "widgets/MetafilePaintDevice.h"

#include <QPainter>

#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

namespace {

// Qwt rounds coordinates to whole pixels for screens; a vector picture keeps them as they are.
// The switch is Qwt's only one, so it is put back as soon as the picture is drawn.
class TNoRoundingAlignment {
public:
    TNoRoundingAlignment() : FWas(QwtPainter::roundingAlignment()) { QwtPainter::setRoundingAlignment(false); }
    ~TNoRoundingAlignment() { QwtPainter::setRoundingAlignment(FWas); }
    TNoRoundingAlignment(const TNoRoundingAlignment&) = delete;
    TNoRoundingAlignment& operator=(const TNoRoundingAlignment&) = delete;

private:
    bool FWas;
};

}  // namespace

bool WritePlotMetafile(const QwtPlot& plot, const QString& path, TMetafileKind kind, QString* reason)
{
    const QSize size = plot.size();
    TMetafilePaintDevice device(kind, size, plot.logicalDpiX());
    QwtPlotRenderer renderer;
    renderer.setDiscardFlags(QwtPlotRenderer::DiscardNone);
    QPainter painter;
    if (!painter.begin(&device)) {
        if (reason)
            *reason = QStringLiteral("the picture could not be started");
        return false;
    }
    {
        const TNoRoundingAlignment exact;
        // The renderer takes a mutable plot only to lay it out for the page; it puts it back as it was.
        renderer.render(const_cast<QwtPlot*>(&plot), &painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    if (!painter.end()) {
        if (reason)
            *reason = QStringLiteral("the picture could not be drawn");
        return false;
    }
    return device.save(path, reason);
}
