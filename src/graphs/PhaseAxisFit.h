#pragma once

#include "graphs/AxisRange.h"

// Limits of a phase axis that show every phase from lowest to highest: rounded outwards to a
// step that suits the span (5° up to 20°, 15° up to 90°, 45° up to 360°, 90° beyond), with at least
// one step of room when all the phases are alike. lowest must not be above highest.
TAxisRange FitPhaseAxis(double lowest, double highest);
