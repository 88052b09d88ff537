#pragma once

#include <vector>

#include <QColor>
#include <QString>
#include <qwt_plot_curve.h>

// A line series whose points may each carry a colour of their own: the segment that ends at a
// point is drawn in that point's colour. Points are appended one by one, as a measurement is read.
class TColouredCurve : public QwtPlotCurve {
public:
    explicit TColouredCurve(const QString& title = QString());
    ~TColouredCurve() override;

    // The series' own colour, also that of every point added without one.
    QColor Colour() const;
    void SetColour(const QColor& colour);
    // Whether the points' own colours are drawn.
    bool ColourEach() const { return FColourEach; }
    void SetColourEach(bool on);

    void Clear();
    // An invalid colour means the series' own colour. The chart shows new points at its next replot.
    void AddXY(double x, double y, const QColor& colour = QColor());

    int Count() const;
    QPointF Point(int index) const;
    // The colour the point is drawn in.
    QColor PointColour(int index) const;
    // The point whose x lies nearest to x (the first of equals), or -1 when there are none.
    int NearestIndex(double x) const;

protected:
    void drawLines(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                   const QRectF& canvasRect, int from, int to) const override;

private:
    class TPoints;
    TPoints& Points() const;

    bool FColourEach = false;
    std::vector<QRgb> FColours; // 0: the series' own colour
};
