#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Vo {
class TKelvoAPFVar;
}

namespace Vo::Analysis {

// One measured response as the graphs, the files and the analysis hold it: point i is
// Frequencies[i] Hz, Levels[i] dB and Phases[i] degrees. Phases follow the meter's sign: a delay
// (or a filter's lag) makes the phase rise with frequency. A stored curve has a name.
struct TResponseCurve {
    std::string Name;
    std::vector<double> Frequencies;
    std::vector<double> Levels;
    std::vector<double> Phases;

    std::size_t Size() const { return Frequencies.size(); }
    bool IsEmpty() const { return Frequencies.empty(); }
};

// What every function of the analysis expects of a curve: the three columns of one length, every
// value finite, frequencies at or above 0 Hz and strictly ascending. False with why set (when
// given) otherwise; an empty curve is well formed.
bool IsWellFormed(const TResponseCurve& curve, std::string* why = nullptr);

// The engine's last sweep on its frequency grid, named as given.
TResponseCurve CurveFromEngine(const TKelvoAPFVar& engine, std::string name = {});

// Level and phase at any frequency of the curve's range, interpolated linearly between the two
// points around it (the phase along the shorter way round, so a wrap between them does not
// sweep through the circle). Nothing outside the range or for a curve that is not well formed.
std::optional<double> LevelAt(const TResponseCurve& curve, double hz);
std::optional<double> PhaseAt(const TResponseCurve& curve, double hz);

// The same for any column given on the curve's frequencies (values.size() == frequencies.size(),
// frequencies ascending), such as the group delay of each point.
std::optional<double> ValueAt(const std::vector<double>& frequencies, const std::vector<double>& values, double hz);

// A phase difference brought into (-180, 180] degrees.
double WrapDegrees(double degrees);

} // namespace Vo::Analysis
