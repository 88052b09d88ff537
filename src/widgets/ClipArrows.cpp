/*
 * Draws small filled triangles at the top or bottom edge of the canvas wherever a trace runs past
 * the value axis. Arrows asks the provider for the current curve and turns both scale maps into
 * value ranges. FindClippedRuns then finds the cut-off stretches, and each stretch is turned into
 * evenly spaced arrow positions in canvas pixels. draw recomputes those positions at every repaint
 * and paints them in the curve's pen colour, so the arrows follow zooming and new data without any
 * stored state.
 */
#include "widgets/ClipArrows.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPolygonF>
#include <qwt_plot_curve.h>
#include <qwt_scale_map.h>

#include "widgets/ClippedRuns.h"

namespace {
// Triangle size in pixels: a base 10 pixels wide and 8 pixels from base to tip.
constexpr double kHalfWidth = 5.0;
constexpr double kHeight = 8.0;
} // namespace

TClipArrows::TClipArrows(std::function<const QwtPlotCurve*()> trace) : FTrace(std::move(trace))
{
    setZ(105.0); // above the curves, below the cursors' labels
    // The arrows carry no data range, so they must not widen the axes or appear in the legend.
    setItemAttribute(QwtPlotItem::AutoScale, false);
    setItemAttribute(QwtPlotItem::Legend, false);
}

std::vector<TClipArrows::TArrow> TClipArrows::Arrows(const QwtScaleMap& xMap, const QwtScaleMap& yMap) const
{
    // An empty provider, a null curve, a hidden curve and an empty curve all give no arrows.
    const QwtPlotCurve* trace = FTrace ? FTrace() : nullptr;
    if (!trace || !trace->isVisible() || trace->dataSize() == 0)
        return {};
    // s1 and s2 may come in either order when an axis is inverted, so the bounds are sorted here.
    const double xMin = std::min(xMap.s1(), xMap.s2());
    const double xMax = std::max(xMap.s1(), xMap.s2());
    const double yMin = std::min(yMap.s1(), yMap.s2());
    const double yMax = std::max(yMap.s1(), yMap.s2());
    const std::vector<TClippedRun> runs =
        FindClippedRuns(trace->dataSize(), [trace](std::size_t i) { return trace->sample(i); }, xMin, xMax, yMin, yMax);

    std::vector<TArrow> arrows;
    for (const TClippedRun& run : runs) {
        const double from = xMap.transform(trace->sample(run.First).x());
        const double to = xMap.transform(trace->sample(run.Last).x());
        // Example: a stretch from pixel 100 to 400 gives 300 / 120 = 2.5, which truncates to 2
        // arrows at 175 and 325. A one-point stretch has from equal to to and still gets one
        // arrow.
        const int count = std::max(1, static_cast<int>(std::fabs(to - from) / kSpacing));
        // count arrows spread evenly, each in the middle of its share of the stretch
        for (int k = 0; k < count; ++k)
            arrows.push_back({from + (to - from) * (k + 0.5) / count, run.Above});
    }
    return arrows;
}

void TClipArrows::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                       const QRectF& canvasRect) const
{
    const std::vector<TArrow> arrows = Arrows(xMap, yMap);
    if (arrows.empty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The arrows are non-empty only when FTrace returned a visible curve, and that curve's pen
    // colour fills the triangles.
    const QColor colour = FTrace()->pen().color();
    painter->setPen(QPen(colour, 1));
    painter->setBrush(colour);
    for (const TArrow& arrow : arrows) {
        // The tip sits 1 pixel inside the canvas edge and the base 8 pixels further in, so an
        // upward arrow hangs from the top edge and a downward one stands on the bottom.
        const double tip = arrow.Up ? canvasRect.top() + 1.0 : canvasRect.bottom() - 1.0;
        const double base = arrow.Up ? tip + kHeight : tip - kHeight;
        painter->drawPolygon(QPolygonF({QPointF(arrow.X, tip), QPointF(arrow.X - kHalfWidth, base),
                                        QPointF(arrow.X + kHalfWidth, base)}));
    }
    painter->restore();
}
