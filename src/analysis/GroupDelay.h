#pragma once

#include <optional>
#include <vector>

#include "analysis/ResponseCurve.h"

namespace Vo::Analysis {

// Group delay from the slope of the phase, with the meter's sign: a delay makes the phase rise,
// so a delay of τ reads +τ. At point i it is the phase gained across an aperture of a few frequency
// steps centred on i, divided by 360° and by the span of the aperture. The aperture is moved
// inwards at the ends of the curve, so every point has a value. Adjacent points must lie less than
// half a turn apart (the phase is unwrapped step by step); the meter's phase code resolves
// 360°/4096, so one step alone resolves the delay only to about 1.7 ns on the default grid — a
// wider aperture trades frequency detail for resolution.
constexpr int kDefaultGroupDelayAperture = 8; // frequency steps

// The group delay of every point in nanoseconds; empty for a curve of fewer than two points or one
// that is not well formed. An aperture below 1 counts as 1, one wider than the curve as the whole
// curve.
std::vector<double> GroupDelayNs(const TResponseCurve& curve, int aperture = kDefaultGroupDelayAperture);

// The group delay at a frequency of the curve's range, interpolated between its points.
std::optional<double> GroupDelayAtNs(const TResponseCurve& curve, double hz,
                                     int aperture = kDefaultGroupDelayAperture);

} // namespace Vo::Analysis
