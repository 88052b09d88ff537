#include "widgets/CursorTool.h"

#include <cmath>

#include <QMouseEvent>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>
#include <qwt_symbol.h>

#include "widgets/ColouredCurve.h"

namespace {
// How close to a horizontal line a press grabs it.
constexpr int kGrabDistance = 4;
constexpr int kTargetSize = 9;
}

// The chart deletes its items before its children, so the marker tells the tool when it goes.
class TCursorTool::TMarker : public QwtPlotMarker {
public:
    explicit TMarker(TCursorTool* tool) : FTool(tool) {}
    ~TMarker() override
    {
        if (FTool)
            FTool->FMarker = nullptr;
    }
    TCursorTool* FTool;
};

TCursorTool::TCursorTool(QwtPlot* chart, TStyle style, const QPen& pen)
    : QObject(chart), FChart(chart), FStyle(style), FMarker(new TMarker(this))
{
    FMarker->setLinePen(pen);
    if (style == csScope) {
        FMarker->setLineStyle(QwtPlotMarker::Cross);
        QPen targetPen(pen.color());
        targetPen.setWidth(1);
        FMarker->setSymbol(new QwtSymbol(QwtSymbol::Rect, Qt::NoBrush, targetPen, QSize(kTargetSize, kTargetSize)));
    } else {
        FMarker->setLineStyle(QwtPlotMarker::HLine);
    }
    FMarker->setZ(100.0); // above the curves
    // Where a cursor stands says nothing about the range of the data.
    FMarker->setItemAttribute(QwtPlotItem::AutoScale, false);
    FMarker->setVisible(false);
    FMarker->attach(chart);
    chart->canvas()->installEventFilter(this);
}

TCursorTool::~TCursorTool()
{
    if (FMarker) {
        FMarker->FTool = nullptr;
        delete FMarker; // detaches itself
    }
}

void TCursorTool::SetActive(bool active)
{
    if (active == FActive)
        return;
    FActive = active;
    ShowMarker();
}

void TCursorTool::ShowMarker()
{
    // A scope cursor that was never placed stands on no point: there is no cross to draw yet.
    const bool drawn = FActive && (FPlaced || FStyle == csHorizontal);
    if (!FMarker || FMarker->isVisible() == drawn)
        return;
    FMarker->setVisible(drawn);
    FChart->replot();
}

void TCursorTool::SetXValue(double x) { SetPosition(x, FY); }

void TCursorTool::SetYValue(double y) { SetPosition(FX, y); }

void TCursorTool::SetPosition(double x, double y)
{
    if (x == FX && y == FY)
        return;
    FX = x;
    FY = y;
    FPlaced = true;
    Place();
    ShowMarker();
    FChart->replot();
    emit Changed(this);
}

void TCursorTool::SnapToSeries()
{
    if (!FSeries)
        return;
    const int index = FSeries->NearestIndex(FX);
    if (index < 0)
        return;
    const QPointF point = FSeries->Point(index);
    SetPosition(point.x(), point.y());
}

void TCursorTool::MoveToPixel(const QPoint& pos)
{
    const double x = FChart->invTransform(QwtPlot::xBottom, pos.x());
    const double y = FChart->invTransform(QwtPlot::yLeft, pos.y());
    if (FStyle == csHorizontal) {
        SetYValue(y);
        return;
    }
    const int index = FSeries ? FSeries->NearestIndex(x) : -1;
    if (index < 0) {
        SetPosition(x, y);
        return;
    }
    const QPointF point = FSeries->Point(index);
    SetPosition(point.x(), point.y());
}

void TCursorTool::Place()
{
    if (FMarker)
        FMarker->setValue(FX, FY);
}

bool TCursorTool::eventFilter(QObject* watched, QEvent* event)
{
    // Look at the event before the chart: the canvas still sends events while it is destroyed.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return FMarker && watched == FChart->canvas() && MousePress(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return FMarker && watched == FChart->canvas() && MouseMove(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return FMarker && watched == FChart->canvas() && MouseRelease();
    default:
        return false;
    }
}

bool TCursorTool::MousePress(const QMouseEvent* event)
{
    if (!FDraggable || !IsActive() || event->button() != Qt::LeftButton || !IsNearLine(event->pos()))
        return false;
    FDragging = true;
    FChart->canvas()->setCursor(Qt::SizeVerCursor);
    return true; // a grabbed line is not a zoom
}

bool TCursorTool::MouseMove(const QMouseEvent* event)
{
    if (FDragging) {
        MoveToPixel(event->pos());
        return true;
    }
    if (FDraggable) {
        // Show where the line can be taken hold of.
        const bool near = IsActive() && IsNearLine(event->pos());
        if (near != FHovering) {
            FHovering = near;
            if (near)
                FChart->canvas()->setCursor(Qt::SizeVerCursor);
            else
                FChart->canvas()->unsetCursor();
        }
    }
    if (FFollowMouse)
        MoveToPixel(event->pos());
    return false;
}

bool TCursorTool::MouseRelease()
{
    if (!FDragging)
        return false;
    FDragging = false;
    FHovering = true; // the pointer is still on the line
    return true;
}

bool TCursorTool::IsNearLine(const QPoint& pos) const
{
    return std::fabs(FChart->transform(QwtPlot::yLeft, FY) - pos.y()) <= kGrabDistance;
}

void TCursorTool::SetDraggable(bool on)
{
    FDraggable = on;
    if (on)
        FChart->canvas()->setMouseTracking(true); // hover feedback needs moves without a button
}
