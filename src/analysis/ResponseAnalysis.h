#pragma once

#include <cstddef>
#include <optional>

#include "analysis/GroupDelay.h"
#include "analysis/ResponseCurve.h"

namespace Vo::Analysis {

// What one measured curve says, as an engineer reads it off the screen.
//
// The passband is the highest part of the curve. Its level is not the single highest reading:
// the meter's level noise (about 0.1 dB) and its step (0.078 dB) would lift it. Readings are
// first passed through a three-point median, which takes out single-point glitches (features
// narrower than about three points go with them). The passband is made of the readings whose
// filtered level lies within three times the curve's own point-to-point noise (at least half a
// meter step) of the filtered maximum; its level is the straight line fitted through them, read
// at that maximum. A flat passband so reads the mean of its readings, one that still slopes (a
// first-order low-pass) its top.
//
// The -N dB points are where the level falls N dB below the passband level, searched outwards
// from the passband's highest point: the first crossing on each side, one per edge, none when the
// curve stays above on that side. A crossing is placed by a straight line fitted to the readings
// near it (within half a dB of the N dB level, or four times the noise, up to eight points each
// side), so the meter's steps do not move it; where the line does not fit, by linear
// interpolation between the two points around it.
constexpr double kDefaultDropDb = 3.0;

// One point of the curve.
struct TCurvePoint {
    std::size_t Index = 0;
    double Hz = 0.0;
    double Db = 0.0;
};

struct TResponseAnalysis {
    double DropDb = kDefaultDropDb;   // N
    double PassbandDb = 0.0;
    std::size_t PassbandIndex = 0;    // the highest point of the filtered curve
    // The points around PassbandIndex that stay above the -N dB level (inclusive).
    std::size_t PassbandFirst = 0;
    std::size_t PassbandLast = 0;

    // -N dB points below and above the passband, in Hz.
    std::optional<double> LowerEdgeHz;
    std::optional<double> UpperEdgeHz;
    // Only with both edges: their difference, their geometric mean and the ratio of the two.
    std::optional<double> BandwidthHz;
    std::optional<double> CenterHz;
    std::optional<double> Q;

    // The highest and the lowest reading; DepthDb is how far the lowest lies below the passband
    // (a notch's depth).
    TCurvePoint Peak;
    TCurvePoint Minimum;
    double DepthDb = 0.0;

    // Median of the group delay over the passband points, in ns; none with fewer than two points.
    std::optional<double> GroupDelayNs;
};

// Analyses a curve with the -N dB points for N = dropDb (a drop that is not above 0 finds no
// edges) and the group delay over the aperture given in frequency steps. None for an empty curve
// or one that is not well formed (see IsWellFormed).
std::optional<TResponseAnalysis> AnalyzeResponse(const TResponseCurve& curve, double dropDb = kDefaultDropDb,
                                                 int aperture = kDefaultGroupDelayAperture);

} // namespace Vo::Analysis
