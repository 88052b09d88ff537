#pragma once

#include "analysis/ResponseCurve.h"

// One curve minus another, as "Разность с текущей" shows it: on the frequencies of the first,
// level in dB (first − second) and phase in degrees (first − second, brought into (−180, 180]),
// the second interpolated between its points (its phase along the shorter way round). Points of
// the first outside the second's range are left out, so curves that do not overlap give an empty
// curve. Named "FIRST − SECOND".
Vo::Analysis::TResponseCurve CurveDifference(const Vo::Analysis::TResponseCurve& first,
                                             const Vo::Analysis::TResponseCurve& second);
