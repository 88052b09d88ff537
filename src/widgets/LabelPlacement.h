#pragma once

#include <vector>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// A label that wants to stand beside a point of a chart (a cursor's cross).
struct TLabelRequest {
    QPointF Anchor;
    QSizeF Size;
};

// Places labels beside their anchors, in the order given: each inside the area, none over
// another, and none over another label's anchor while there is room elsewhere. A label is tried
// to the upper right of its anchor first, then lower right, upper left, lower left, then further
// up or down on either side. A label whose anchor lies left or right of the area (its cursor is
// off the chart) or that finds no room gets an empty rectangle: it is not drawn.
// gap: the distance kept between a label and its anchor, in the units of the area.
std::vector<QRectF> PlaceLabels(const QRectF& area, const std::vector<TLabelRequest>& labels, double gap);
