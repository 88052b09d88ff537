#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/GroupDelay.h"
#include "analysis/ResponseCurve.h"
#include "formats/OutputFile.h"

namespace Vo::Formats {

// Curves as comma-separated values for spreadsheets, Python (numpy, pandas) and the like: a
// header line that names every column with its unit, then one line a point, "." as the decimal
// point whatever the locale. Each curve has a column set in this order:
//   frequency_Hz, level_dB, phase_deg, group_delay_ns
// (phase with the meter's sign: a delay makes it rise; group delay over the given aperture). A
// file of one curve has just these names; with several, each name is preceded by the curve's
// name and ": " ("Кривая 1: level_dB"; "curve N" for one without a name), and a shorter curve's
// cells stay empty below its end.
std::string CsvText(const std::vector<Analysis::TResponseCurve>& curves,
                    int aperture = Analysis::kDefaultGroupDelayAperture);

// The same, written by the rule of every output.
TOutputResult WriteCsvFile(const std::string& path, const std::vector<Analysis::TResponseCurve>& curves,
                           int aperture = Analysis::kDefaultGroupDelayAperture);

// Reads such a file back: a curve for each column set (the group delay is left out, as it is
// derived from the phase), named as its header names it, unnamed in a file of one curve; a curve
// without points is left out. The group delay column may be missing. False with error ("line N: reason") when the file is not
// such a table or a value is not a number within the limits of an imported curve.
bool ReadCsv(std::string_view text, std::vector<Analysis::TResponseCurve>& curves, std::string& error);

} // namespace Vo::Formats
