#pragma once

#include <optional>

#include "analysis/ResponseCurve.h"

namespace Vo::Analysis {

// How fast the level changes between two frequencies, per octave and per decade of frequency
// (a first-order low-pass far above its corner: -6.02 dB/octave, -20 dB/decade).
struct TSlope {
    double DbPerOctave = 0.0;
    double DbPerDecade = 0.0;
};

// From two points (frequency in Hz, level in dB), in either order. None when a frequency is not
// above 0 Hz, when both are the same, or when a value is not finite.
std::optional<TSlope> SlopeBetween(double hz1, double db1, double hz2, double db2);

// Between two frequencies of a curve, its levels interpolated there; none outside its range.
std::optional<TSlope> SlopeBetween(const TResponseCurve& curve, double hz1, double hz2);

} // namespace Vo::Analysis
