#pragma once

#include <QObject>
#include <QPen>
#include <QPointer>

class QEvent;
class QMouseEvent;
class QwtPlot;
class QwtPlotCurve;
class TColouredCurve;

// A chart cursor: a vertical and a horizontal line crossing at a small target (scope style) or a
// horizontal line only. A scope cursor snaps to the points of its series and can follow the mouse;
// a horizontal one can be dragged up and down. Every change of position raises Changed.
class TCursorTool : public QObject {
    Q_OBJECT
public:
    enum TStyle { csScope, csHorizontal };

    TCursorTool(QwtPlot* chart, TStyle style, const QPen& pen);
    ~TCursorTool() override;

    QwtPlot* Chart() const { return FChart; }
    TStyle Style() const { return FStyle; }

    // Shown: a scope cursor draws its cross once it has been placed, a horizontal one its line.
    bool IsActive() const { return FActive; }
    void SetActive(bool active);

    TColouredCurve* Series() const { return FSeries; }
    void SetSeries(TColouredCurve* series) { FSeries = series; }

    // Whether the cursor was ever moved from where it was made; one that was not stands on no point.
    bool IsPlaced() const { return FPlaced; }
    double XValue() const { return FX; }
    double YValue() const { return FY; }
    // A different value moves the cursor, repaints its chart and raises Changed.
    void SetXValue(double x);
    void SetYValue(double y);
    void SetPosition(double x, double y);
    // Moves onto the point of the series nearest to the cursor's x; nothing when the series is empty.
    void SnapToSeries();
    // Moves to where the pointer is, snapping to the series.
    void MoveToPixel(const QPoint& pos);

    // While on, the cursor follows the pointer over the canvas.
    bool FollowMouse() const { return FFollowMouse; }
    void SetFollowMouse(bool on) { FFollowMouse = on; }
    // Horizontal cursors: whether the operator can drag the line.
    void SetDraggable(bool on);
    bool IsDragging() const { return FDragging; }

signals:
    void Changed(TCursorTool* cursor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TMarker;
    friend class TMarker;

    bool MousePress(const QMouseEvent* event);
    bool MouseMove(const QMouseEvent* event);
    bool MouseRelease();
    bool IsNearLine(const QPoint& pos) const;
    void Place();
    void ShowMarker();

    QwtPlot* FChart;
    TStyle FStyle;
    TMarker* FMarker; // owned by the chart; cleared when the chart deletes it
    TColouredCurve* FSeries = nullptr;
    double FX = 0.0;
    double FY = 0.0;
    bool FActive = false;
    bool FPlaced = false;
    bool FFollowMouse = false;
    bool FDraggable = false;
    bool FDragging = false;
    bool FHovering = false;
};
