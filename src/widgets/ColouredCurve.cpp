/*
 * Keeps a curve's points in its own series-data class, with a parallel vector of packed colours
 * that AddXY and Clear keep the same length, so index i names the same point in both. A stored
 * colour of zero stands for the series' pen colour and is resolved each time it is read. This
 * means SetColour recolours those points without touching the vector. With per-point colouring on,
 * drawLines groups the segments into runs of one colour and draws each run as one polyline.
 * Otherwise Qwt's own line drawing is used.
 */
#include "widgets/ColouredCurve.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPolygonF>
#include <qwt_clipper.h>
#include <qwt_scale_map.h>
#include <qwt_series_data.h>

namespace {
// Marks a point that takes the series' colour. A real colour is always opaque, so it never collides.
constexpr QRgb kSeriesColour = 0;
}

// The points as the series keeps them; appending does not copy the rest, unlike setSamples.
class TColouredCurve::TPoints : public QwtSeriesData<QPointF> {
public:
    size_t size() const override { return FPoints.size(); }
    QPointF sample(size_t i) const override { return FPoints[i]; }
    QRectF boundingRect() const override
    {
        // A negative width marks the cached bounds as stale. Invalidate sets it on every change,
        // so the bounds are recomputed once, on the next request after a change.
        if (d_boundingRect.width() < 0.0)
            d_boundingRect = qwtBoundingRect(*this);
        return d_boundingRect;
    }

    void Clear()
    {
        FPoints.clear();
        Invalidate();
    }
    void Append(const QPointF& point)
    {
        FPoints.push_back(point);
        Invalidate();
    }
    const std::vector<QPointF>& All() const { return FPoints; }

private:
    void Invalidate() { d_boundingRect = QRectF(0.0, 0.0, -1.0, -1.0); }

    std::vector<QPointF> FPoints;
};

TColouredCurve::TColouredCurve(const QString& title) : QwtPlotCurve(title)
{
    // The constructor installs a TPoints here, and Points relies on the curve's data being exactly
    // that object.
    setData(new TPoints);
    setRenderHint(QwtPlotItem::RenderAntialiased, false);
    // Polygons are clipped to the canvas before drawing, and the per-colour path in drawLines
    // honours the same attribute.
    setPaintAttribute(QwtPlotCurve::ClipPolygons, true);
}

TColouredCurve::~TColouredCurve() = default;

TColouredCurve::TPoints& TColouredCurve::Points() const
{
    return *static_cast<TPoints*>(const_cast<TColouredCurve*>(this)->data());
}

QColor TColouredCurve::Colour() const { return pen().color(); }

void TColouredCurve::SetColour(const QColor& colour)
{
    QPen p = pen();
    p.setColor(colour);
    setPen(p);
}

void TColouredCurve::SetColourEach(bool on)
{
    if (FColourEach == on)
        return;
    FColourEach = on;
    // Only a real change notifies the plot, which then repaints the curve.
    itemChanged();
}

void TColouredCurve::Clear()
{
    Points().Clear();
    FColours.clear();
}

void TColouredCurve::AddXY(double x, double y, const QColor& colour)
{
    Points().Append(QPointF(x, y));
    // Forcing the alpha byte to 0xFF keeps every valid colour away from zero. Black, for example,
    // is stored as 0xFF000000, which is not mistaken for the series-colour mark.
    FColours.push_back(colour.isValid() ? (colour.rgb() | 0xFF000000u) : kSeriesColour);
}

int TColouredCurve::Count() const { return static_cast<int>(Points().size()); }

QPointF TColouredCurve::Point(int index) const { return Points().sample(static_cast<size_t>(index)); }

QColor TColouredCurve::PointColour(int index) const
{
    const QRgb rgb = FColours[static_cast<size_t>(index)];
    // Points added without a colour report the series' current pen colour.
    return rgb == kSeriesColour ? Colour() : QColor::fromRgb(rgb);
}

int TColouredCurve::NearestIndex(double x) const
{
    const std::vector<QPointF>& all = Points().All();
    int best = -1;
    double bestDistance = 0.0;
    // A linear scan over every point. Because the comparison is strict, the earlier point wins a
    // tie.
    for (size_t i = 0; i < all.size(); ++i) {
        const double distance = std::fabs(all[i].x() - x);
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

void TColouredCurve::drawLines(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                               const QRectF& canvasRect, int from, int to) const
{
    // With colouring off, or a range of fewer than two points, Qwt draws the lines as usual.
    if (!FColourEach || from >= to) {
        QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, from, to);
        return;
    }

    // Each run of one colour is one polyline with one pen: a handful of pens for a whole sweep.
    const std::vector<QPointF>& all = Points().All();
    const QRgb ownColour = Colour().rgb();
    const bool clip = testPaintAttribute(QwtPlotCurve::ClipPolygons);
    // The clip rectangle is grown by the pen width plus one pixel, so lines that end at the canvas
    // edge are not cut visibly short.
    const qreal margin = pen().widthF() + 1.0;
    const QRectF clipRect = canvasRect.adjusted(-margin, -margin, margin, margin);
    QPen runPen = pen();

    auto colourOf = [&](int i) {
        const QRgb rgb = FColours[static_cast<size_t>(i)];
        return rgb == kSeriesColour ? ownColour : rgb;
    };
    auto mapped = [&](int i) {
        const QPointF& p = all[static_cast<size_t>(i)];
        return QPointF(xMap.transform(p.x()), yMap.transform(p.y()));
    };
    auto flush = [&](const QPolygonF& run, QRgb colour) {
        // A run holding a single point has no segment to draw.
        if (run.size() < 2)
            return;
        runPen.setColor(QColor::fromRgb(colour));
        painter->setPen(runPen);
        if (clip)
            painter->drawPolyline(QwtClipper::clipPolygonF(clipRect, run, false));
        else
            painter->drawPolyline(run);
    };

    QPolygonF run;
    run.reserve(to - from + 1);
    run << mapped(from);
    // A segment takes the colour of the point it ends at, so the first run starts with the colour
    // of point from + 1.
    QRgb runColour = colourOf(std::min(from + 1, to));
    for (int i = from + 1; i <= to; ++i) {
        const QRgb colour = colourOf(i);
        const QPointF point = mapped(i);
        // At a colour change, the finished run is drawn and the new run starts from its last
        // point, so the runs join without a gap. Example: colours A, A, B, B at points 0 to 3 draw
        // 0–1 in A and then 1–3 in B.
        if (colour != runColour) {
            const QPointF last = run.back();
            flush(run, runColour);
            run.clear();
            run << last;
            runColour = colour;
        }
        run << point;
    }
    flush(run, runColour);
}
