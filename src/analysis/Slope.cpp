/*
 * Turns two levels into slopes per octave and per decade; the curve overload reads the levels
 * through LevelAt and leaves the other checks to the point overload.
 */
#include "analysis/Slope.h"

#include <cmath>

namespace Vo::Analysis {

std::optional<TSlope> SlopeBetween(double hz1, double db1, double hz2, double db2)
{
    if (!(hz1 > 0.0 && hz2 > 0.0) || hz1 == hz2 || !std::isfinite(hz1) || !std::isfinite(hz2) ||
        !std::isfinite(db1) || !std::isfinite(db2))
        return std::nullopt;
    const double rise = db2 - db1;
    // Example: 0 dB at 1 kHz and -6.02 dB at 2 kHz give -6.02 / log2(2) = -6.02 dB/octave and
    // -6.02 / log10(2) = -20 dB/decade.
    return TSlope{rise / std::log2(hz2 / hz1), rise / std::log10(hz2 / hz1)};
}

std::optional<TSlope> SlopeBetween(const TResponseCurve& curve, double hz1, double hz2)
{
    const auto db1 = LevelAt(curve, hz1);
    const auto db2 = LevelAt(curve, hz2);
    if (!db1 || !db2)
        return std::nullopt;
    return SlopeBetween(hz1, *db1, hz2, *db2);
}

} // namespace Vo::Analysis
