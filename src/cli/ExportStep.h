#pragma once

#include <string>

#include "cli/MeasureRun.h"

namespace Vo::Cli {

// The step that writes the last sweep for other tools (see --export), the format by the suffix:
// .csv for spreadsheets and Python, .s2p (Touchstone) for circuit simulators.
TMeasureRun::TFinishingStep MakeExportStep(const std::string& fileName);

} // namespace Vo::Cli
