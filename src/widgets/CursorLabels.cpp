/*
 * Labels each live, active and placed cursor with a padded text box in its colour. Place asks the
 * callback for each text, measures it with the given font metrics and anchors it at the cursor's
 * pixel position. It then hands all the requests to PlaceLabels and keeps the boxes that come back
 * non-empty. draw feeds Place the maps and paint device it is given. OnCanvas feeds it the chart's
 * own canvas maps and widget, so callers can learn where the labels stand on screen.
 */
#include "widgets/CursorLabels.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

#include "widgets/LabelPlacement.h"

namespace {
// The label text is 11 pixels high whatever the canvas font size is.
constexpr int kFontPixels = 11;
constexpr double kPadding = 3.0;
// Clear of the cursor's target square (9 pixels).
constexpr double kGap = 7.0;
// White at alpha 225 of 255, so the chart behind shows through only faintly.
const QColor kBoxFill(255, 255, 255, 225);
} // namespace

TCursorLabels::TCursorLabels(const std::vector<TLabelled>& cursors, TTextOf textOf) : FTextOf(std::move(textOf))
{
    for (const TLabelled& labelled : cursors)
        FCursors.push_back({labelled.Cursor, labelled.Colour});
    setZ(110.0); // above the cursors
    setItemAttribute(QwtPlotItem::AutoScale, false);
    setItemAttribute(QwtPlotItem::Legend, false);
}

QFont TCursorLabels::Font() const
{
    // Before the item is attached to a chart, the application's default font is used.
    QFont font = plot() ? plot()->canvas()->font() : QFont();
    font.setPixelSize(kFontPixels);
    return font;
}

std::vector<TCursorLabels::TPlacedLabel> TCursorLabels::Place(const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                                              const QRectF& canvasRect,
                                                              const QFontMetricsF& metrics) const
{
    std::vector<TPlacedLabel> labels;
    std::vector<TLabelRequest> requests;
    for (const TEntry& entry : FCursors) {
        // The QPointer is null once its cursor has been deleted, and such an entry is skipped.
        if (!entry.Cursor || !entry.Cursor->IsActive() || !entry.Cursor->IsPlaced())
            continue;
        const QString text = FTextOf(*entry.Cursor);
        // A large layout rectangle lets multi-line text measure at its natural size. Only the size
        // is kept.
        const QSizeF textSize = metrics.boundingRect(QRectF(0, 0, 1000, 1000), Qt::AlignLeft, text).size();
        labels.push_back({QRectF(), text, entry.Colour});
        // labels and requests grow together, so the boxes returned for requests line up with
        // labels by index.
        requests.push_back({QPointF(xMap.transform(entry.Cursor->XValue()), yMap.transform(entry.Cursor->YValue())),
                            textSize + QSizeF(2 * kPadding, 2 * kPadding)});
    }
    const std::vector<QRectF> boxes = PlaceLabels(canvasRect, requests, kGap);
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i].Box = boxes[i];
    // Labels whose box came back empty are dropped and never drawn.
    labels.erase(std::remove_if(labels.begin(), labels.end(), [](const TPlacedLabel& l) { return l.Box.isEmpty(); }),
                 labels.end());
    return labels;
}

std::vector<TCursorLabels::TPlacedLabel> TCursorLabels::OnCanvas() const
{
    const QwtPlot* chart = plot();
    if (!chart || !isVisible())
        return {};
    const QFont font = Font();
    // The canvas contents rectangle and widget metrics reproduce the screen geometry without a
    // painter.
    return Place(chart->canvasMap(xAxis()), chart->canvasMap(yAxis()), QRectF(chart->canvas()->contentsRect()),
                 QFontMetricsF(font, chart->canvas()));
}

void TCursorLabels::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                         const QRectF& canvasRect) const
{
    const QFont font = Font();
    // The metrics come from the painter's device, so text is measured for whatever is being
    // painted, screen or picture.
    const std::vector<TPlacedLabel> labels = Place(xMap, yMap, canvasRect, QFontMetricsF(font, painter->device()));
    if (labels.empty())
        return;
    painter->save();
    painter->setFont(font);
    for (const TPlacedLabel& label : labels) {
        painter->setPen(QPen(label.Colour, 1));
        painter->setBrush(kBoxFill);
        painter->drawRect(label.Box);
        painter->setPen(Qt::black);
        // The text is inset by the padding that Place added to the measured size.
        painter->drawText(label.Box.adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::AlignLeft | Qt::AlignTop,
                          label.Text);
    }
    painter->restore();
}
