/*
 * Tests PlaceLabels. It takes a canvas rectangle, requests of anchor point and label size, and a
 * gap, and returns one rectangle per request in the same order, empty where a label gets no place.
 * Fixed cases check which side of the anchor a label takes, how labels on the same or nearby
 * points stay apart, and what happens to anchors off the chart. A seeded random sweep then checks
 * that every placed label keeps its size, stays inside the canvas and overlaps no other.
 */
#include <gtest/gtest.h>

#include <random>

#include "widgets/LabelPlacement.h"

namespace {

const QRectF kCanvas(0, 0, 600, 300);
const QSizeF kLabel(90, 40);
constexpr double kGap = 6.0;

// QRectF::contains of a rectangle is true only when it lies wholly inside, edges included.
bool Inside(const QRectF& area, const QRectF& rect) { return area.contains(rect); }

TEST(LabelPlacementTest, ALabelStandsBesideItsAnchorOnTheSideThatHasRoom)
{
    struct TCase {
        const char* Where;
        QPointF Anchor;
        bool Right; // of the anchor
        bool Above;
    };
    // A label goes right of and above its anchor where there is room. At x 580, 580 + 6 + 90
    // passes 600, so it flips left. At y 10, 10 - 6 - 40 is below 0, so it flips below. The top
    // right corner flips both ways, and the bottom left corner keeps right and above.
    const TCase cases[] = {
        {"middle", {300, 150}, true, true},
        {"near the right edge", {580, 150}, false, true},
        {"near the top", {300, 10}, true, false},
        {"top right corner", {590, 5}, false, false},
        {"bottom left corner", {5, 295}, true, true},
    };
    for (const TCase& c : cases) {
        const std::vector<QRectF> rects = PlaceLabels(kCanvas, {{c.Anchor, kLabel}}, kGap);
        ASSERT_EQ(rects.size(), 1u);
        const QRectF r = rects[0];
        EXPECT_TRUE(Inside(kCanvas, r)) << c.Where;
        // Screen y grows downward, so a bottom edge above the anchor's y means the label is above
        // it.
        EXPECT_EQ(r.left() > c.Anchor.x(), c.Right) << c.Where;
        EXPECT_EQ(r.bottom() < c.Anchor.y(), c.Above) << c.Where;
        EXPECT_FALSE(r.contains(c.Anchor)) << c.Where;
    }
}

TEST(LabelPlacementTest, TwoCursorsOnOnePointGetTwoLabelsThatDoNotTouch)
{
    // Identical anchors still get two placed labels that do not overlap.
    const std::vector<QRectF> rects = PlaceLabels(kCanvas, {{{300, 150}, kLabel}, {{300, 150}, kLabel}}, kGap);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_FALSE(rects[0].isEmpty());
    EXPECT_FALSE(rects[1].isEmpty());
    EXPECT_FALSE(rects[0].intersects(rects[1]));
}

TEST(LabelPlacementTest, ASecondLabelAvoidsTheFirstCursorsCross)
{
    // The right cursor just right of the left one: its usual place would cover the left cross.
    const QPointF left(300, 150);
    const QPointF right(320, 100);
    const std::vector<QRectF> rects = PlaceLabels(kCanvas, {{left, kLabel}, {right, kLabel}}, kGap);
    // Each label must also keep off the other cursor's anchor, not only its own.
    EXPECT_FALSE(rects[1].contains(left));
    EXPECT_FALSE(rects[0].contains(right));
    EXPECT_FALSE(rects[0].intersects(rects[1]));
}

TEST(LabelPlacementTest, NoLabelForACursorOffTheChartOrWithoutRoom)
{
    // Anchors left of 0 and right of the 600-pixel width get no label.
    const std::vector<QRectF> off = PlaceLabels(kCanvas, {{{-20, 150}, kLabel}, {{700, 150}, kLabel}}, kGap);
    EXPECT_TRUE(off[0].isEmpty());
    EXPECT_TRUE(off[1].isEmpty());

    const QRectF tiny(0, 0, 80, 30); // smaller than a label
    // An 80 × 30 canvas cannot hold a 90 × 40 label.
    EXPECT_TRUE(PlaceLabels(tiny, {{{40, 15}, kLabel}}, kGap)[0].isEmpty());
}

TEST(LabelPlacementTest, ACrossAboveOrBelowTheChartStillGetsItsLabelAtThatEdge)
{
    // Anchors far above or below but with x on the chart get a label pushed to within 20 pixels of
    // the nearer edge.
    const std::vector<QRectF> rects = PlaceLabels(kCanvas, {{{300, -400}, kLabel}, {{300, 900}, kLabel}}, kGap);
    EXPECT_TRUE(Inside(kCanvas, rects[0]));
    EXPECT_LT(rects[0].top(), 20.0);
    EXPECT_TRUE(Inside(kCanvas, rects[1]));
    EXPECT_GT(rects[1].bottom(), 280.0);
}

TEST(LabelPlacementTest, AnywhereOnAnyCanvasLabelsStayInsideAndApart)
{
    // The fixed seed makes every run use the same cases; failures report the round.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 2000; ++round) {
        // Canvases range from 100 to 800 pixels wide and from 60 to 460 high.
        const QRectF area(0, 0, 100 + 700 * unit(random), 60 + 400 * unit(random));
        std::vector<TLabelRequest> labels;
        const int count = 1 + static_cast<int>(unit(random) * 4);
        for (int i = 0; i < count; ++i)
            labels.push_back({{area.width() * (1.2 * unit(random) - 0.1), area.height() * (1.4 * unit(random) - 0.2)},
                              {40 + 60 * unit(random), 15 + 30 * unit(random)}});
        const std::vector<QRectF> rects = PlaceLabels(area, labels, kGap);
        ASSERT_EQ(rects.size(), labels.size());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (rects[i].isEmpty())
                continue;
            EXPECT_TRUE(Inside(area, rects[i])) << round;
            EXPECT_EQ(rects[i].size(), labels[i].Size);
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(rects[i].intersects(rects[j])) << round;
        }
        // Two labels always find room on a chart of ordinary size.
        if (count > 2 || area.width() < 400 || area.height() < 200)
            continue;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (labels[i].Anchor.x() >= 0 && labels[i].Anchor.x() <= area.width()) {
                EXPECT_FALSE(rects[i].isEmpty()) << round;
            }
        }
    }
}

} // namespace
