/*
 * Formats the numbers that the readings show.
 */
#include "graphs/ReadingNumbers.h"

#include <cmath>

#include "common/Cmnroutines.h"

std::string FrequencyText(double hz) { return FormatEngText(hz, "%.4g %s", "%.4g"); }

std::string FixedText(double value, int decimals)
{
    // With 2 decimals the limit is 0.005, so -0.004 prints as "0.00".
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0.0;
    const std::string format = "%." + std::to_string(decimals) + "f";
    return FormatPlainText(value, format.c_str());
}
