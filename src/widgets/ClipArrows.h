#pragma once

#include <functional>

#include <qwt_plot_item.h>

class QwtPlotCurve;

// Arrows at the top or bottom edge of a chart where its value axis cuts a trace off, pointing
// the way the trace went, in the trace's colour: one in the middle of each cut-off stretch, and
// one every so often along a long one. Drawn with the chart, so its pictures carry them too.
class TClipArrows : public QwtPlotItem {
public:
    // The trace to watch, asked at every drawing (it changes with the current curve).
    explicit TClipArrows(std::function<const QwtPlotCurve*()> trace);

    int rtti() const override { return kRtti; }
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

    // Where the arrows stand now: x in canvas pixels, and whether each points up.
    struct TArrow {
        double X;
        bool Up;
    };
    std::vector<TArrow> Arrows(const QwtScaleMap& xMap, const QwtScaleMap& yMap) const;

    static constexpr int kRtti = QwtPlotItem::Rtti_PlotUserItem + 12;
    // Along a long cut-off stretch, one arrow per this many pixels.
    static constexpr double kSpacing = 120.0;

private:
    std::function<const QwtPlotCurve*()> FTrace;
};
