/*
 * Scans the points once, in index order, and groups consecutive indices that lie inside the x
 * range but above or below the y range into runs. A point that is shown and in range, or that lies
 * outside the x range, ends the open run.
 */
#include "widgets/ClippedRuns.h"

std::vector<TClippedRun> FindClippedRuns(std::size_t count, const std::function<QPointF(std::size_t)>& point,
                                         double xMin, double xMax, double yMin, double yMax)
{
    std::vector<TClippedRun> runs;
    bool open = false;
    for (std::size_t i = 0; i < count; ++i) {
        const QPointF p = point(i);
        const bool shown = p.x() >= xMin && p.x() <= xMax;
        const bool above = p.y() > yMax;
        const bool below = p.y() < yMin;
        if (shown && (above || below)) {
            // A point extends the open run only on the same side as that run. For example, indices
            // 3 and 4 above and 5 below give the runs {3,4,above} and {5,5,below}.
            if (open && runs.back().Above == above && runs.back().Last + 1 == i) {
                runs.back().Last = i;
                continue;
            }
            runs.push_back({i, i, above});
            open = true;
        } else {
            open = false;
        }
    }
    return runs;
}
