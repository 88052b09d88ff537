/*
 * Declares the WMF back end of TMetafilePaintEngine. It overrides the base's hooks for starting
 * and finishing a picture and for recording clips, polylines, polygons, rectangles, ellipses, text
 * and images. All of its own state sits behind FWriter, an instance of a class only declared here,
 * so the writer's definition stays out of this header.
 */
#pragma once

#include "widgets/MetafilePaintEngine.h"

#include <memory>

// Writes a placeable Windows metafile (WMF) through libUEMF: 16-bit coordinates in device pixels,
// text in Windows-1251 with the Cyrillic character set.
class TWmfPaintEngine : public TMetafilePaintEngine {
public:
    TWmfPaintEngine();
    // Declared here and defined where TWriter is complete, because std::unique_ptr needs the full
    // type wherever its deleter runs.
    ~TWmfPaintEngine() override;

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
