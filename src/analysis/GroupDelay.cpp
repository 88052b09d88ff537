/*
 * Computes group delay by unwrapping the phase one step at a time, then dividing the phase gained
 * across a sliding window of points by that window's frequency span; GroupDelayAtNs interpolates
 * the resulting array at one frequency.
 */
#include "analysis/GroupDelay.h"

#include <algorithm>

namespace Vo::Analysis {

std::vector<double> GroupDelayNs(const TResponseCurve& curve, int aperture)
{
    const std::size_t n = curve.Size();
    if (n < 2 || !IsWellFormed(curve))
        return {};
    const std::size_t span = std::min(static_cast<std::size_t>(std::max(aperture, 1)), n - 1);

    // unwrapped[i]: the phase gained from point 0 to point i, one step at a time
    std::vector<double> unwrapped(n, 0.0);
    for (std::size_t i = 1; i < n; ++i)
        unwrapped[i] = unwrapped[i - 1] + WrapDegrees(curve.Phases[i] - curve.Phases[i - 1]);

    std::vector<double> delays(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Centres the window on i but clamps it inside the curve: with n = 10 and span 8, i = 0
        // gives points 0..8 and i = 9 gives 1..9.
        const std::size_t first = std::min(i - std::min(i, span / 2), n - 1 - span);
        const std::size_t last = first + span;
        const double degrees = unwrapped[last] - unwrapped[first];
        const double hz = curve.Frequencies[last] - curve.Frequencies[first];
        // Cycles per hertz is seconds; times 1e9 gives nanoseconds.
        delays[i] = degrees / 360.0 / hz * 1e9;
    }
    return delays;
}

std::optional<double> GroupDelayAtNs(const TResponseCurve& curve, double hz, int aperture)
{
    return ValueAt(curve.Frequencies, GroupDelayNs(curve, aperture), hz);
}

} // namespace Vo::Analysis
