/*
 * Places labels one at a time, each taking the first candidate rectangle around its anchor that
 * lies inside the area and misses every rectangle already placed. A first pass also rejects
 * rectangles covering another label's anchor; a second pass drops that condition. Earlier labels
 * therefore get the best spots.
 */
#include "widgets/LabelPlacement.h"

#include <algorithm>

namespace {

// Where a label may stand around its anchor, best first.
std::vector<QRectF> Candidates(const QRectF& area, const TLabelRequest& label, double gap)
{
    const double w = label.Size.width();
    const double h = label.Size.height();
    // A cross above or below the area still has its vertical line on the chart: the label goes
    // to the edge it left by.
    const QPointF a(label.Anchor.x(), std::clamp(label.Anchor.y(), area.top(), area.bottom()));
    const double right = a.x() + gap;
    const double left = a.x() - gap - w;
    const double above = a.y() - gap - h;
    const double below = a.y() + gap;

    std::vector<QRectF> rects;
    for (double y : {above, below})
        rects.emplace_back(right, y, w, h);
    for (double y : {above, below})
        rects.emplace_back(left, y, w, h);
    // Further away along the cursor's line, one label height at a time.
    const double step = h + gap;
    // Enough rings to walk past the whole area height: for an area 100 high, a label 12 high and a
    // gap of 4, step is 16 and steps is 100/16 truncated plus one, 7.
    const int steps = step > 0.0 ? static_cast<int>(area.height() / step) + 1 : 0;
    for (int k = 1; k <= steps; ++k)
        for (double x : {right, left})
            for (double y : {above - k * step, below + k * step})
                rects.emplace_back(x, y, w, h);
    return rects;
}

bool Inside(const QRectF& area, const QRectF& rect)
{
    return rect.left() >= area.left() && rect.right() <= area.right() && rect.top() >= area.top() &&
           rect.bottom() <= area.bottom();
}

bool Overlaps(const QRectF& rect, const std::vector<QRectF>& placed)
{
    // Empty rectangles are the unplaced entries of placed, including those of labels not yet
    // reached, so they never block a candidate.
    return std::any_of(placed.begin(), placed.end(),
                       [&](const QRectF& other) { return !other.isEmpty() && rect.intersects(other); });
}

bool CoversAnAnchor(const QRectF& rect, const std::vector<TLabelRequest>& labels, std::size_t self)
{
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (i != self && rect.contains(labels[i].Anchor))
            return true;
    return false;
}

} // namespace

std::vector<QRectF> PlaceLabels(const QRectF& area, const std::vector<TLabelRequest>& labels, double gap)
{
    std::vector<QRectF> placed(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const TLabelRequest& label = labels[i];
        if (label.Size.isEmpty() || label.Anchor.x() < area.left() || label.Anchor.x() > area.right())
            continue;
        const std::vector<QRectF> candidates = Candidates(area, label, gap);
        auto fits = [&](const QRectF& rect, bool spareAnchors) {
            // CoversAnAnchor checks every other label, later ones included, so a label steers
            // clear of crosses that are not labelled yet.
            return Inside(area, rect) && !Overlaps(rect, placed) && !(spareAnchors && CoversAnAnchor(rect, labels, i));
        };
        for (bool spareAnchors : {true, false}) {
            const auto found = std::find_if(candidates.begin(), candidates.end(),
                                            [&](const QRectF& rect) { return fits(rect, spareAnchors); });
            if (found != candidates.end()) {
                placed[i] = *found;
                break;
            }
        }
    }
    return placed;
}
