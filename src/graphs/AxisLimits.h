#pragma once

#include "common/GridValue.h"
#include "graphs/AxisRange.h"

// The limits that typed rows give an axis: a row that is not a number takes the axis' current
// bound instead, and an upper limit below the lower one is raised to it (never swapped). An empty
// text counts as 0.
TAxisRange ResolveAxisLimits(const TGridValue& lower, const TGridValue& upper, const TAxisRange& current);
