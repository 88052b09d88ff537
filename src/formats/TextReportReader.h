#pragma once

#include <string>
#include <string_view>

#include "analysis/ResponseCurve.h"

namespace Vo::Formats {

// Reads the program's text report back as a curve: one point a line, its frequency in Hz, level
// in dB and phase in degrees, separated by tabs (or spaces, as an editor may leave them). False
// with error ("line N: reason") for a line of other than three numbers, or values beyond the
// limits of an imported curve.
bool ReadTextReport(std::string_view text, Analysis::TResponseCurve& curve, std::string& error);

} // namespace Vo::Formats
