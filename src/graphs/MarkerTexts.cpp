#include "graphs/MarkerTexts.h"

#include <cmath>

#include "common/Cmnroutines.h"

namespace {
std::string Frequency(double hz) { return FormatEngText(hz, "%.4g %s", "%.4g"); }

// With the given decimals; what rounds to zero reads "0,00", never "-0,00".
std::string Fixed(double value, int decimals)
{
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0.0;
    const std::string format = "%." + std::to_string(decimals) + "f";
    return FormatPlainText(value, format.c_str());
}
} // namespace

std::string LevelMarkerText(double hz, double db) { return Frequency(hz) + "\n" + Fixed(db, 2) + " дБ"; }

std::string PhaseMarkerText(double hz, double degrees, std::optional<double> groupDelayNs)
{
    std::string text = Frequency(hz) + "\n" + Fixed(degrees, 1) + "°";
    if (groupDelayNs)
        text += "\n" + Fixed(*groupDelayNs, 2) + " нс";
    return text;
}
