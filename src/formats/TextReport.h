#pragma once

#include <string>

#include "formats/OutputFile.h"

namespace Vo {
class TKelvoAPFVar;
}

namespace Vo::Formats {

// The text report of the engine's last sweep, which spreadsheets and plotting tools read: 1024
// lines "%g\t%g\t%g\n" (frequency in Hz on the engine's grid, level in dB, phase in degrees),
// "." as decimal point whatever the locale, no header. A level or phase of exactly 0 is "0".
std::string TextReport(const TKelvoAPFVar& engine);

// The report written by the rule of every output (see OutputFile.h).
TOutputResult WriteTextReport(const TKelvoAPFVar& engine, const std::string& fileName);

} // namespace Vo::Formats
