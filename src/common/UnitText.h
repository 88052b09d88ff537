#pragma once

#include <string>

// A value with an SI prefix and its unit, as a terminal shows it: "400 kHz", "-90 dB",
// "368.64 us", "0 s". format takes the scaled value and the prefix.
std::string SiText(double value, const std::string& unit, const char* format = "%g %s");
