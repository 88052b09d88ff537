#pragma once

#include <QPen>
#include <qwt_plot_picker.h>

class QwtPlot;

// Zooms a chart with a dragged rectangle, as chart users expect it: a drag from left to right
// zooms into the rectangle, a drag from right to left undoes every zoom and pan at once and
// puts the axes back as they were before the first one (automatic or fixed).
class TChartZoomer : public QwtPlotPicker {
    Q_OBJECT
public:
    explicit TChartZoomer(QwtPlot* chart);

    // The modifier keys that must be held for a drag to zoom (none: a plain drag).
    void SetModifiers(Qt::KeyboardModifiers modifiers);
    Qt::KeyboardModifiers Modifiers() const { return FModifiers; }

    bool IsZoomed() const { return FZoomed; }
    // Call before the axes move away from their base (a zoom or a pan).
    void RememberBase();
    // The axis was set from code: while zoomed, undo returns it to what was set now.
    void RebaseAxis(int axis);
    // Puts the axes back to their base; raises Undone.
    void UndoZoom();

    // Drags shorter than this (pixels) in either direction are clicks, not zooms.
    static constexpr int kMinimumPixels = 8;

signals:
    void Zoomed();
    void Undone();

protected:
    bool end(bool ok = true) override;

private:
    struct TAxisState {
        bool Auto = true;
        double Min = 0.0;
        double Max = 0.0;
    };
    TAxisState Capture(int axis);
    void Restore(int axis, const TAxisState& state);
    void ZoomTo(const QRect& pixels);

    Qt::KeyboardModifiers FModifiers = Qt::NoModifier;
    bool FZoomed = false;
    TAxisState FBaseX;
    TAxisState FBaseY;
};
