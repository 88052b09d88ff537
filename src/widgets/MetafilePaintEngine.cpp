/*
 * Turns QPainter calls into device-space shapes: each draw method maps its geometry through the
 * current transform, reduces the Qt pen and brush to TMetafilePen and TMetafileBrush, and hands
 * the result to the record hooks a subclass implements. begin resets the state and calls
 * startPicture; end keeps the bytes only when finishPicture succeeds. A clip is recorded only when
 * its rectangle differs from the last one sent.
 */
#include "widgets/MetafilePaintEngine.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <cmath>

bool TMetafilePen::operator==(const TMetafilePen& other) const
{
    return style == other.style && color == other.color && width == other.width && cap == other.cap &&
           join == other.join && dashes == other.dashes;
}

bool TMetafileFont::operator==(const TMetafileFont& other) const
{
    return family == other.family && pixelSize == other.pixelSize && weight == other.weight &&
           italic == other.italic && underline == other.underline && strikeOut == other.strikeOut &&
           angle == other.angle;
}

namespace {

// Qt's 0..99 weights to the 100..900 scale of metafile fonts.
int MetafileWeight(int qtWeight)
{
    struct TStep {
        int qt;
        int metafile;
    };
    static const TStep steps[] = {{QFont::Thin, 100},   {QFont::ExtraLight, 200}, {QFont::Light, 300},
                                  {QFont::Normal, 400}, {QFont::Medium, 500},     {QFont::DemiBold, 600},
                                  {QFont::Bold, 700},   {QFont::ExtraBold, 800},  {QFont::Black, 900}};
    // Picks the step nearest in Qt's scale; on a tie the earlier, lighter step wins because the
    // comparison is strict.
    const TStep* best = &steps[0];
    for (const TStep& step : steps)
        if (std::abs(step.qt - qtWeight) < std::abs(best->qt - qtWeight))
            best = &step;
    return best->metafile;
}

double SignedArea(const QPolygonF& polygon)
{
    // Shoelace formula with the index wrapping so the last point joins the first:
    // (0,0),(1,0),(1,1),(0,1) sums to 2 and gives +1, which with y growing downwards is clockwise
    // on screen.
    double twice = 0.0;
    for (int i = 0, n = polygon.size(); i < n; ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % n];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return twice / 2.0;
}

// Turns nested outlines so that outlines inside an odd number of others run against the rest.
// Filled either way, even-odd or winding, they then give the same holes: some readers fill
// every polygon by winding, whatever mode the picture asks for (a frame drawn as two rectangles
// would come out solid).
void AlternateOrientation(QVector<QPolygonF>& polygons)
{
    for (int i = 0; i < polygons.size(); ++i) {
        if (polygons[i].isEmpty())
            continue;
        // Nesting is judged by the first vertex alone, so the depth is exact only for outlines
        // that do not cross.
        const QPointF probe = polygons[i].first();
        int depth = 0;
        for (int j = 0; j < polygons.size(); ++j)
            if (j != i && polygons[j].containsPoint(probe, Qt::OddEvenFill))
                ++depth;
        const bool clockwise = SignedArea(polygons[i]) > 0;  // y grows downwards
        // Even depth wants clockwise, odd depth counterclockwise: of a frame drawn as two
        // clockwise rectangles, only the inner one (depth 1) is reversed.
        if (clockwise != (depth % 2 == 0))
            std::reverse(polygons[i].begin(), polygons[i].end());
    }
}

double TransformScale(const QTransform& t)
{
    // The square root of the determinant's magnitude is the geometric mean of the two axis scales:
    // x scaled by 4 and y by 1 gives 2.
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

}  // namespace

TMetafilePaintEngine::TMetafilePaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

QPaintEngine::Type TMetafilePaintEngine::type() const
{
    return static_cast<QPaintEngine::Type>(QPaintEngine::User + 7);
}

bool TMetafilePaintEngine::begin(QPaintDevice* device)
{
    // Clearing here means a picture whose end fails leaves data() empty.
    FData.clear();
    FSize = QSize(device->width(), device->height());
    FPen = QPen();
    FBrush = QBrush();
    FTransform = QTransform();
    FClip.reset();
    if (FSize.isEmpty())
        return false;
    return startPicture(FSize, device->logicalDpiX());
}

bool TMetafilePaintEngine::end()
{
    QByteArray out;
    if (!finishPicture(out))
        return false;
    FData = std::move(out);
    return true;
}

void TMetafilePaintEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyPen)
        FPen = state.pen();
    if (flags & DirtyBrush)
        FBrush = state.brush();
    if (flags & DirtyTransform)
        FTransform = state.transform();
    // Any of the three clip flags triggers updateClip, which reads the clip from the painter
    // rather than from the state.
    if (flags & (DirtyClipEnabled | DirtyClipRegion | DirtyClipPath))
        updateClip();
}

void TMetafilePaintEngine::updateClip()
{
    std::optional<QRectF> clip;
    if (painter() && painter()->hasClipping()) {
        // Charts clip to rectangles; a clip of any other shape is kept as its bounding box.
        const QPainterPath path = painter()->combinedTransform().map(painter()->clipPath());
        clip = path.boundingRect();
    }
    // Repeated clips are skipped; clipping switched off becomes nullopt and is recorded once like
    // any other change.
    if (clip == FClip)
        return;
    FClip = clip;
    recordClip(FClip);
}

TMetafilePen TMetafilePaintEngine::effectivePen() const
{
    TMetafilePen pen;
    // A pen that draws nothing comes back as a default TMetafilePen.
    if (FPen.style() == Qt::NoPen || FPen.brush().style() == Qt::NoBrush || FPen.color().alpha() == 0)
        return pen;
    pen.style = FPen.style();
    pen.color = FPen.color();
    pen.cap = FPen.capStyle();
    pen.join = FPen.joinStyle();
    const double width = FPen.widthF();
    // Cosmetic pens keep their device width, with Qt's zero-width hairline taken as 1; other pens
    // scale with the transform, so width 2 under a 3x scale becomes 6.
    if (FPen.isCosmetic())
        pen.width = width > 0 ? width : 1.0;
    else
        pen.width = width * TransformScale(FTransform);
    if (pen.style == Qt::CustomDashLine) {
        // Qt dash lengths are in pen widths and become device lengths here, widths below 1
        // counting as 1: pattern 4,2 at width 3 becomes 12,6.
        const double unit = std::max(pen.width, 1.0);
        for (qreal d : FPen.dashPattern())
            pen.dashes.push_back(d * unit);
    }
    return pen;
}

TMetafileBrush TMetafilePaintEngine::effectiveBrush() const
{
    TMetafileBrush brush;
    const Qt::BrushStyle style = FBrush.style();
    if (style == Qt::NoBrush)
        return brush;
    switch (style) {
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern:
    case Qt::ConicalGradientPattern: {
        // No gradients in metafiles: the first stop stands for the whole fill.
        const QGradient* g = FBrush.gradient();
        brush.color = (g && !g->stops().isEmpty()) ? g->stops().first().second : FBrush.color();
        brush.style = Qt::SolidPattern;
        break;
    }
    case Qt::HorPattern:
    case Qt::VerPattern:
    case Qt::CrossPattern:
    case Qt::BDiagPattern:
    case Qt::FDiagPattern:
    case Qt::DiagCrossPattern:
        brush.color = FBrush.color();
        brush.style = style;
        break;
    // Every other style, textured or dense patterns included, becomes a solid fill in the brush
    // colour.
    default:
        brush.color = FBrush.color();
        brush.style = Qt::SolidPattern;
        break;
    }
    // A fully transparent colour disables the fill whatever the style; partial alpha stays in the
    // colour.
    if (brush.color.alpha() == 0)
        brush.style = Qt::NoBrush;
    return brush;
}

bool TMetafilePaintEngine::isAxisAligned() const
{
    // Only translation and scaling keep rectangles and ellipses axis-aligned, so only then are
    // they recorded as such.
    return FTransform.type() <= QTransform::TxScale;
}

void TMetafilePaintEngine::drawPath(const QPainterPath& path)
{
    const TMetafilePen pen = effectivePen();
    const TMetafileBrush brush = effectiveBrush();
    if (!pen.isVisible() && !brush.isVisible())
        return;
    // Curves are flattened here, and every subpath comes out already in device coordinates.
    const QList<QPolygonF> subpaths = path.toSubpathPolygons(FTransform);
    if (subpaths.isEmpty())
        return;
    const bool allClosed = std::all_of(subpaths.begin(), subpaths.end(), [](const QPolygonF& p) {
        return p.size() > 2 && p.isClosed();
    });
    // Filled paths, and unfilled paths whose subpaths are all closed, go out as polygons; with an
    // open subpath the polygons carry no pen and the outline follows as polylines.
    if (brush.isVisible() || allClosed) {
        QVector<QPolygonF> polygons(subpaths.begin(), subpaths.end());
        // The nesting test is quadratic; paths of that many outlines are not frames.
        if (brush.isVisible() && path.fillRule() == Qt::OddEvenFill && polygons.size() > 1 && polygons.size() <= 256)
            AlternateOrientation(polygons);
        recordPolygons(polygons, path.fillRule(), allClosed ? pen : TMetafilePen{}, brush);
        if (allClosed || !pen.isVisible())
            return;
    }
    for (const QPolygonF& subpath : subpaths)
        recordPolyline(subpath, pen);
}

void TMetafilePaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode)
{
    if (pointCount < 2)
        return;
    QPolygonF polygon(pointCount);
    for (int i = 0; i < pointCount; ++i)
        polygon[i] = FTransform.map(points[i]);
    const TMetafilePen pen = effectivePen();
    if (mode == PolylineMode) {
        if (pen.isVisible())
            recordPolyline(polygon, pen);
        return;
    }
    const TMetafileBrush brush = effectiveBrush();
    if (!pen.isVisible() && !brush.isVisible())
        return;
    // ConvexMode and WindingMode both become a winding fill.
    recordPolygons({polygon}, mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill, pen, brush);
}

void TMetafilePaintEngine::drawLines(const QLineF* lines, int lineCount)
{
    const TMetafilePen pen = effectivePen();
    if (!pen.isVisible())
        return;
    for (int i = 0; i < lineCount; ++i) {
        const QLineF line = FTransform.map(lines[i]);
        recordPolyline(QPolygonF(QVector<QPointF>{line.p1(), line.p2()}), pen);
    }
}

void TMetafilePaintEngine::drawRects(const QRectF* rects, int rectCount)
{
    const TMetafilePen pen = effectivePen();
    const TMetafileBrush brush = effectiveBrush();
    if (!pen.isVisible() && !brush.isVisible())
        return;
    for (int i = 0; i < rectCount; ++i) {
        if (isAxisAligned()) {
            // mapRect returns the bounding rectangle, so a negative scale still yields a rectangle
            // of positive width and height.
            recordRectangle(FTransform.mapRect(rects[i].normalized()), pen, brush);
        } else {
            QPolygonF outline = FTransform.map(QPolygonF(rects[i]));
            recordPolygons({outline}, Qt::WindingFill, pen, brush);
        }
    }
}

void TMetafilePaintEngine::drawEllipse(const QRectF& rect)
{
    // A rotated or sheared ellipse goes through drawPath as flattened polygons.
    if (!isAxisAligned()) {
        QPainterPath path;
        path.addEllipse(rect);
        drawPath(path);
        return;
    }
    const TMetafilePen pen = effectivePen();
    const TMetafileBrush brush = effectiveBrush();
    if (!pen.isVisible() && !brush.isVisible())
        return;
    recordEllipse(FTransform.mapRect(rect.normalized()), pen, brush);
}

void TMetafilePaintEngine::drawTextItem(const QPointF& p, const QTextItem& textItem)
{
    const QString text = textItem.text();
    // Only the pen decides whether text shows and gives its colour; the brush plays no part.
    if (text.isEmpty() || FPen.style() == Qt::NoPen)
        return;
    const QFont font = textItem.font();
    const QPaintDevice* device = paintDevice();

    // Lengths along the baseline and across it scale separately under a transform.
    const QPointF origin = FTransform.map(p);
    // Mapped lengths of one unit along x and along y: a 2x horizontal, 3x vertical scale gives
    // along 2 and across 3.
    const double alongScale = QLineF(origin, FTransform.map(p + QPointF(1, 0))).length();
    const double acrossScale = QLineF(origin, FTransform.map(p + QPointF(0, 1))).length();
    const QPointF axis = FTransform.map(p + QPointF(1, 0)) - origin;

    TMetafileText run;
    run.origin = origin;
    run.text = text;
    run.color = FPen.color();
    run.font.family = font.family();
    // Point sizes become pixels at the device's vertical resolution, 9 pt at 96 dpi being 12 px,
    // before the across scale applies.
    const double pixelSize = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * device->logicalDpiY() / 72.0;
    run.font.pixelSize = pixelSize * acrossScale;
    run.font.weight = MetafileWeight(font.weight());
    run.font.italic = font.italic();
    run.font.underline = font.underline() || (textItem.renderFlags() & QTextItem::Underline);
    run.font.strikeOut = font.strikeOut() || (textItem.renderFlags() & QTextItem::StrikeOut);
    // Degrees from the mapped baseline, counterclockwise on screen positive: with y down a
    // baseline turned straight up has axis (0,−1) and gives +90.
    run.font.angle = -std::atan2(axis.y(), axis.x()) * 180.0 / M_PI;
    if (std::abs(run.font.angle) < 1e-9)
        run.font.angle = 0.0;

    // Per-character advances, stretched to the width the layout gave the run, so readers place
    // each glyph where Qt did even when their font differs.
    const QFontMetricsF metrics(font, device);
    QVector<double> advances(text.size(), 0.0);
    double total = 0.0;
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is measured as one character; its advance sits on the high half and the
        // low half keeps 0, so there is one entry per UTF-16 unit.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) {
            advances[i] = metrics.horizontalAdvance(text.mid(i, 2));
            total += advances[i];
            ++i;
            continue;
        }
        advances[i] = metrics.horizontalAdvance(text.at(i));
        total += advances[i];
    }
    const double width = textItem.width();
    // Characters measuring 40 in all, laid out at 44, give 1.1 for every advance; without a usable
    // width or total the advances stay as measured.
    const double stretch = (total > 0 && width > 0) ? width / total : 1.0;
    for (double& a : advances)
        a *= stretch * alongScale;
    run.advances = std::move(advances);
    recordText(run);
}

void TMetafilePaintEngine::drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr)
{
    drawImage(r, pm.toImage(), sr);
}

void TMetafilePaintEngine::drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                                     Qt::ImageConversionFlags flags)
{
    Q_UNUSED(flags);
    // sr is widened to whole pixels before copying; a null result records nothing.
    const QImage part = image.copy(sr.toAlignedRect());
    if (part.isNull())
        return;
    // Metafile bitmaps carry no alpha that readers honour: lay the picture on white.
    QImage opaque(part.size(), QImage::Format_RGBA8888);
    opaque.fill(Qt::white);
    {
        QPainter composer(&opaque);
        composer.drawImage(0, 0, part);
    }
    // Rotated pictures keep their place and size, not their rotation.
    recordImage(FTransform.mapRect(r.normalized()), opaque);
}
