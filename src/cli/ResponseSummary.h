#pragma once

#include <optional>
#include <string>

#include "analysis/ResponseAnalysis.h"

namespace Vo {
class TKelvoAPFVar;
}

namespace Vo::Cli {

// What a sweep comes to, as tarven-measure prints it: the analysis of its curve (passband, one
// -N dB point per edge, bandwidth, centre, Q, peak, minimum, group delay), with the sweep's range,
// whether it was calibrated, and the delay of the set-up the engine measured before it.
struct TResponseSummary {
    double StartHz = 0.0;
    double EndHz = 0.0;
    double DropDb = Analysis::kDefaultDropDb;
    std::optional<Analysis::TResponseAnalysis> Findings; // none for a curve that cannot be read
    bool Calibrated = false;
    bool TauValid = false;
    double TauNs = 0.0;
};

// The engine's last sweep, its -N dB points for N = dropDb.
TResponseSummary SummarizeResponse(const TKelvoAPFVar& engine, double dropDb = Analysis::kDefaultDropDb);

// Indented lines for the terminal.
std::string FormatSummary(const TResponseSummary& summary);

// One JSON object on one line, for scripts: start_hz, end_hz, drop_db, passband_db, f_low_hz,
// f_high_hz, bandwidth_hz, center_hz, q, peak_hz, peak_db, min_hz, min_db, depth_db,
// group_delay_ns (the median over the passband), setup_delay_ns and calibrated. A value that is
// absent or cannot be formed is null. Numbers use "." whatever the locale.
std::string SummaryJson(const TResponseSummary& summary);

} // namespace Vo::Cli
