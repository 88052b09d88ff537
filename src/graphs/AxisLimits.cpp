#include "graphs/AxisLimits.h"

#include "common/Cmnroutines.h"

TAxisRange ResolveAxisLimits(const TGridValue& lower, const TGridValue& upper, const TAxisRange& current)
{
    TAxisRange limits;
    if (!VariantToDouble(lower, limits.Min))
        limits.Min = current.Min;
    if (!VariantToDouble(upper, limits.Max))
        limits.Max = current.Max;
    if (limits.Max < limits.Min)
        limits.Max = limits.Min;
    return limits;
}
