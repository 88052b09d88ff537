/*
 * Tests a Qwt curve whose points may each carry a colour of their own. The curve is painted onto a
 * white 100 × 100 image through scale maps that send plot values 0..10 to pixels 0..100, and
 * single pixels are sampled. Other checks cover the bounding rectangle, Clear, and the lookup of
 * the nearest point by x.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <qwt_scale_map.h>

#include "widgets/ColouredCurve.h"

namespace {

// Draws the curve on a white 100 × 100 picture, its plot values 0..10 on both axes.
QImage Draw(const TColouredCurve& curve)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QwtScaleMap xMap;
    xMap.setScaleInterval(0.0, 10.0);
    xMap.setPaintInterval(0.0, 100.0);
    QwtScaleMap yMap;
    yMap.setScaleInterval(0.0, 10.0);
    // The paint interval runs from 100 to 0 so that larger values are drawn higher; y = 5 lands on
    // pixel row 50.
    yMap.setPaintInterval(100.0, 0.0);
    QPainter painter(&image);
    // In Qwt, a last index below zero paints up to the final point.
    curve.drawSeries(&painter, xMap, yMap, QRectF(0, 0, 100, 100), 0, -1);
    return image;
}

// A level line at y = 5 from x = 0 to 10, its second half marked blue.
void AddLine(TColouredCurve& curve)
{
    curve.AddXY(0.0, 5.0);
    curve.AddXY(5.0, 5.0);
    // Only the third point gets a colour; the first two have none and take the series colour.
    curve.AddXY(10.0, 5.0, QColor(Qt::blue));
}

TEST(ColouredCurveTest, EachSegmentTakesTheColourOfThePointItEndsAt)
{
    TColouredCurve curve;
    curve.SetColour(Qt::red);
    curve.SetColourEach(true);
    AddLine(curve);

    const QImage image = Draw(curve);
    // Pixel column 25 is x 2.5, on the segment ending at point 1, which has no colour. Column 75
    // is x 7.5, on the segment ending at the blue point 2. Row 30 is y 7, off the line.
    EXPECT_EQ(image.pixelColor(25, 50), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(75, 50), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(75, 30), QColor(Qt::white));

    // Points without a colour of their own follow the series' colour when it changes.
    curve.SetColour(Qt::green);
    EXPECT_EQ(Draw(curve).pixelColor(25, 50), QColor(Qt::green));
    EXPECT_EQ(curve.PointColour(1), QColor(Qt::green));
    EXPECT_EQ(curve.PointColour(2), QColor(Qt::blue));
}

TEST(ColouredCurveTest, WithoutPerPointColouringTheWholeLineIsTheSeriesColour)
{
    TColouredCurve curve;
    curve.SetColour(Qt::red);
    AddLine(curve);
    EXPECT_EQ(Draw(curve).pixelColor(75, 50), QColor(Qt::red));
}

TEST(ColouredCurveTest, ClearEmptiesAndTheBoundsFollowTheData)
{
    TColouredCurve curve;
    AddLine(curve);
    // QRectF is (x, y, width, height), so a level line has height 0.
    EXPECT_EQ(curve.boundingRect(), QRectF(0.0, 5.0, 10.0, 0.0));
    curve.AddXY(-2.0, 7.0);
    // Adding (-2, 7) stretches x to -2..10 (width 12) and y to 5..7 (height 2).
    EXPECT_EQ(curve.boundingRect(), QRectF(-2.0, 5.0, 12.0, 2.0));
    curve.Clear();
    EXPECT_EQ(curve.Count(), 0);
    EXPECT_EQ(curve.NearestIndex(3.0), -1);
}

TEST(ColouredCurveTest, NearestPointByFrequency)
{
    TColouredCurve curve;
    for (double x : {1.0, 2.0, 4.0, 4.0, 8.0})
        curve.AddXY(x, 0.0);
    // 1.4 is nearer 1 (index 0) and 1.6 nearer 2 (index 1). 3.0 lies midway between 2 and 4 and
    // takes the lower index 1, while 3.5 goes to the first 4 (index 2). Of the two points at 4 the
    // first wins, and x beyond either end gives the end index.
    const std::pair<double, int> cases[] = {{-5.0, 0}, {1.4, 0}, {1.6, 1}, {3.0, 1}, {3.5, 2}, {4.0, 2}, {100.0, 4}};
    for (const auto& [x, index] : cases)
        EXPECT_EQ(curve.NearestIndex(x), index) << x;
}

} // namespace
