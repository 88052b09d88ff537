/*
 * Works out the span of a frequency axis, moving a lower limit at or below zero when the axis is
 * logarithmic.
 */
#include "graphs/FrequencySpan.h"

namespace {
constexpr double kDecadesBelowTop = 1e3;
}

TAxisRange FrequencySpanFor(const TAxisRange& requested, bool logarithmic)
{
    if (!logarithmic || requested.Min > 0.0)
        return requested;
    if (requested.Max <= 0.0)
        return {1.0, kDecadesBelowTop};
    // An upper limit of 20000 gives 20 to 20000.
    return {requested.Max / kDecadesBelowTop, requested.Max};
}
