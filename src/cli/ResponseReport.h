#pragma once

#include <string>

namespace Vo {
class TKelvoAPFVar;
}

namespace Vo::Cli {

// The program's text report of the engine's last sweep: 1024 lines "%g\t%g\t%g\n" (frequency in
// Hz, level in dB, phase in degrees), "." as decimal point whatever the locale. It is written
// beside the target and renamed into place, so a failure leaves no half file (and an existing
// file as it was). False with error set when that fails.
bool WriteResponseReport(const TKelvoAPFVar& engine, const std::string& fileName, std::string& error);

} // namespace Vo::Cli
