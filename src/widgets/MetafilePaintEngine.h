#pragma once

#include <QColor>
#include <QFont>
#include <QPaintEngine>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVector>

#include <optional>

// A pen reduced to what a metafile pen can carry, with its width in device pixels.
struct TMetafilePen {
    QColor color;
    double width = 1.0;
    Qt::PenStyle style = Qt::NoPen;
    Qt::PenCapStyle cap = Qt::SquareCap;
    Qt::PenJoinStyle join = Qt::BevelJoin;
    QVector<qreal> dashes;  // device pixels, only for Qt::CustomDashLine

    bool isVisible() const { return style != Qt::NoPen; }
    bool operator==(const TMetafilePen& other) const;
    bool operator!=(const TMetafilePen& other) const { return !(*this == other); }
};

struct TMetafileBrush {
    QColor color;
    Qt::BrushStyle style = Qt::NoBrush;  // NoBrush, SolidPattern or one of the hatches

    bool isVisible() const { return style != Qt::NoBrush; }
    bool operator==(const TMetafileBrush& other) const { return style == other.style && color == other.color; }
    bool operator!=(const TMetafileBrush& other) const { return !(*this == other); }
};

struct TMetafileFont {
    QString family;
    double pixelSize = 12.0;  // em height in device pixels
    int weight = 400;         // 100..900
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    double angle = 0.0;  // degrees, counter-clockwise as seen on the page

    bool operator==(const TMetafileFont& other) const;
    bool operator!=(const TMetafileFont& other) const { return !(*this == other); }
};

// One run of text on its baseline, in device pixels.
struct TMetafileText {
    QPointF origin;
    QString text;
    QVector<double> advances;  // one per UTF-16 unit, along the baseline
    TMetafileFont font;
    QColor color;
};

// Turns what QPainter asks for into device-pixel primitives, so that a format only writes records.
// Every paint feature is claimed: Qt then hands over the transform and the clip instead of rasterising.
class TMetafilePaintEngine : public QPaintEngine {
public:
    TMetafilePaintEngine();

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;

    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawLines(const QLineF* lines, int lineCount) override;
    void drawRects(const QRectF* rects, int rectCount) override;
    void drawEllipse(const QRectF& rect) override;
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override;
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override;
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags flags = Qt::AutoColor) override;

    Type type() const override;

    // The finished file; empty until end() has succeeded.
    const QByteArray& data() const { return FData; }

protected:
    virtual bool startPicture(const QSize& size, double dpi) = 0;
    virtual bool finishPicture(QByteArray& out) = 0;

    virtual void recordClip(const std::optional<QRectF>& deviceRect) = 0;
    virtual void recordPolyline(const QPolygonF& points, const TMetafilePen& pen) = 0;
    // Closed outlines, filled with the brush and stroked with the pen (either may be invisible).
    virtual void recordPolygons(const QVector<QPolygonF>& polygons, Qt::FillRule rule, const TMetafilePen& pen,
                                const TMetafileBrush& brush) = 0;
    virtual void recordRectangle(const QRectF& rect, const TMetafilePen& pen, const TMetafileBrush& brush) = 0;
    virtual void recordEllipse(const QRectF& rect, const TMetafilePen& pen, const TMetafileBrush& brush) = 0;
    virtual void recordText(const TMetafileText& text) = 0;
    // An opaque picture in RGBA8888.
    virtual void recordImage(const QRectF& target, const QImage& image) = 0;

private:
    TMetafilePen effectivePen() const;
    TMetafileBrush effectiveBrush() const;
    bool isAxisAligned() const;
    void updateClip();

    QSize FSize;
    QPen FPen;
    QBrush FBrush;
    QTransform FTransform;
    std::optional<QRectF> FClip;
    QByteArray FData;
};
