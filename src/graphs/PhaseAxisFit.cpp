/*
 * Rounds a phase range outwards to a step chosen by its span.
 */
#include "graphs/PhaseAxisFit.h"

#include <cmath>

namespace {
double StepFor(double span)
{
    if (span <= 20.0)
        return 5.0;
    if (span <= 90.0)
        return 15.0;
    if (span <= 360.0)
        return 45.0;
    return 90.0;
}
} // namespace

TAxisRange FitPhaseAxis(double lowest, double highest)
{
    const double step = StepFor(highest - lowest);
    // -37..52 spans 89°, so the step is 15°; the limits round to -45 and 60.
    double min = std::floor(lowest / step) * step;
    double max = std::ceil(highest / step) * step;
    // 10..10 rounds to 10..10, so it widens to 5..15.
    if (max - min < step) {
        min -= step;
        max += step;
    }
    // no "-0" in the rows
    return {min == 0.0 ? 0.0 : min, max == 0.0 ? 0.0 : max};
}
