#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include <QPointF>

// A stretch of consecutive points of a trace that an axis cuts off: all within the shown
// frequencies, all above the value axis' top (Above) or all below its bottom.
struct TClippedRun {
    std::size_t First = 0;
    std::size_t Last = 0; // inclusive
    bool Above = false;
};

// The runs of points 0..count-1 (ascending in x) that lie in [xMin, xMax] but outside
// [yMin, yMax], in order.
std::vector<TClippedRun> FindClippedRuns(std::size_t count, const std::function<QPointF(std::size_t)>& point,
                                         double xMin, double xMax, double yMin, double yMax);
