#pragma once

#include <string>
#include <string_view>

namespace Vo::Formats {

// Numbers in the files that other programs read (CSV, Touchstone, calibration files): "." as the
// decimal point whatever the user's locale, exponent form only where "%g" would use it, and never
// "-0" (as in the text report).

// The value with that many significant digits, as "%.*g" writes it in the C locale.
std::string FileNumber(double value, int significantDigits);
// The shortest text that reads back as exactly the same double (without an exponent for values
// from 1e-5 to 1e16).
std::string ExactFileNumber(double value);

// True when the whole text is one finite number in that form ("1e+06", "-0.5", ".5", "+3");
// nothing else around it, no "," and no "inf" or "nan".
bool ParseFileNumber(std::string_view text, double& value);

} // namespace Vo::Formats
