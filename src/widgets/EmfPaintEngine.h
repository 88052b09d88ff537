#pragma once

#include "widgets/MetafilePaintEngine.h"

#include <memory>

// Writes an enhanced metafile (EMF) through libUEMF. A logical unit is a sixteenth of a pixel of the
// painted page, so curves keep their sub-pixel positions.
class TEmfPaintEngine : public TMetafilePaintEngine {
public:
    // Logical units per pixel of the painted page.
    static constexpr int LogicalScale = 16;

    TEmfPaintEngine();
    ~TEmfPaintEngine() override;

protected:
    bool startPicture(const QSize& size, double dpi) override;
    bool finishPicture(QByteArray& out) override;

    void recordClip(const std::optional<QRectF>& deviceRect) override;
    void recordPolyline(const QPolygonF& points, const TMetafilePen& pen) override;
    void recordPolygons(const QVector<QPolygonF>& polygons, Qt::FillRule rule, const TMetafilePen& pen,
                        const TMetafileBrush& brush) override;
    void recordRectangle(const QRectF& rect, const TMetafilePen& pen, const TMetafileBrush& brush) override;
    void recordEllipse(const QRectF& rect, const TMetafilePen& pen, const TMetafileBrush& brush) override;
    void recordText(const TMetafileText& text) override;
    void recordImage(const QRectF& target, const QImage& image) override;

private:
    class TWriter;
    std::unique_ptr<TWriter> FWriter;
};
