#pragma once

#include <string>
#include <vector>

namespace Vo {
class TKelvoAPFVar;
}

namespace Vo::Cli {

// What a sweep comes to, as the command line prints it.
struct TResponseSummary {
    double FreqBeg = 0.0;
    double FreqEnd = 0.0;
    double MaxLevel = 0.0;
    double MaxLevelFreq = 0.0;
    double MinLevel = 0.0;
    double MinLevelFreq = 0.0;
    // Where the level crosses 3 dB below its maximum, interpolated between points, ascending.
    std::vector<double> Minus3dB;
    bool TauValid = false;
    double TauNs = 0.0;
};

// From a frequency grid and the levels measured on it (same length, at least one point).
TResponseSummary SummarizeResponse(const std::vector<double>& frequencies, const std::vector<double>& levels);
// From the engine's last sweep, with its group delay.
TResponseSummary SummarizeResponse(const TKelvoAPFVar& engine);

// Indented lines for the terminal.
std::string FormatSummary(const TResponseSummary& summary);

} // namespace Vo::Cli
