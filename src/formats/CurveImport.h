#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/ResponseCurve.h"

namespace Vo::Formats {

// Curves from files, to be stored beside the measured ones: the program's text report, its CSV,
// or a Touchstone file of any tool (.s2p: S21; .s1p: S11). Touchstone files are known by their
// suffix; other files by their first line (a CSV's names its columns, a report's holds numbers).
struct TCurveImport {
    // Named after the file (its name without folder and suffix); a CSV of several curves gives
    // one each, "FILE: CURVE".
    std::vector<Analysis::TResponseCurve> Curves;
    // Why nothing was read: "FILE, line N: reason"; empty when the curves were read.
    std::string Error;

    bool Ok() const { return Error.empty(); }
};

TCurveImport ImportCurveFile(const std::string& path);

// The same for text already read; fileName gives the kind of file and the curves' names.
TCurveImport ImportCurveText(std::string_view text, const std::string& fileName);

} // namespace Vo::Formats
