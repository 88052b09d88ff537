#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QPointer>
#include <QString>
#include <qwt_plot_item.h>

#include "widgets/CursorTool.h"

class QFontMetricsF;

// Small labels beside the crosses of a chart's cursors, each in a box edged in its cursor's
// colour, saying what the cursor reads. They are placed so that they never cover one another or
// leave the canvas (PlaceLabels); a cursor that is hidden, off the chart or not placed yet (never
// moved since it was made) has none. Drawn with
// the chart, so that its pictures carry them too.
class TCursorLabels : public QwtPlotItem {
public:
    struct TLabelled {
        TCursorTool* Cursor;
        QColor Colour;
    };
    // The text of one cursor's label; may hold several lines.
    using TTextOf = std::function<QString(const TCursorTool& cursor)>;

    TCursorLabels(const std::vector<TLabelled>& cursors, TTextOf textOf);

    struct TPlacedLabel {
        QRectF Box;
        QString Text;
        QColor Colour;
    };
    // The labels as they stand on the chart's canvas now (nothing while hidden).
    std::vector<TPlacedLabel> OnCanvas() const;

    int rtti() const override { return kRtti; }
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

    static constexpr int kRtti = QwtPlotItem::Rtti_PlotUserItem + 11;

private:
    QFont Font() const;
    std::vector<TPlacedLabel> Place(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect,
                                    const QFontMetricsF& metrics) const;

    struct TEntry {
        QPointer<TCursorTool> Cursor;
        QColor Colour;
    };
    std::vector<TEntry> FCursors;
    TTextOf FTextOf;
};
