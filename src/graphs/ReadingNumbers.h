#pragma once

#include <string>

// How the readings on and beside the charts (labels, read-out strips, the analysis line) write
// their numbers, with the regional decimal separator.

// Four significant digits in engineering notation, as the axes: "35.21 Meg", "400 K".
std::string FrequencyText(double hz);
// With the given decimals; what rounds to zero reads "0.00", never "-0.00".
std::string FixedText(double value, int decimals);
