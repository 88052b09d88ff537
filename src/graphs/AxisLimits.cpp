#include "graphs/AxisLimits.h"

#include <cmath>

#include "common/Cmnroutines.h"

TAxisRange ResolveAxisLimits(const TGridValue& lower, const TGridValue& upper, const TAxisRange& current)
{
    // "1e999" reads as infinity, which no axis can show: it counts as no number
    TAxisRange limits;
    if (!VariantToDouble(lower, limits.Min) || !std::isfinite(limits.Min))
        limits.Min = current.Min;
    if (!VariantToDouble(upper, limits.Max) || !std::isfinite(limits.Max))
        limits.Max = current.Max;
    if (limits.Max < limits.Min)
        limits.Max = limits.Min;
    return limits;
}
