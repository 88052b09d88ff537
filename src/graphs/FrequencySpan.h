#pragma once

#include "graphs/AxisRange.h"

// The span a frequency axis can show. A logarithmic axis cannot reach 0 Hz: a lower limit at or
// below 0 becomes three decades under the upper one, and an axis with no positive limit at all
// shows 1 Hz to 1 kHz. A linear axis shows what it is given.
TAxisRange FrequencySpanFor(const TAxisRange& requested, bool logarithmic);
