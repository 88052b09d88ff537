#include "cli/ResponseSummary.h"

#include <algorithm>

#include "common/UnitText.h"
#include "common/Cmnroutines.h"
#include "model/KelvoAPFVar.h"

namespace Vo::Cli {

namespace {

std::string Hz(double value) { return SiText(value, "Hz", "%.6g %s"); }

std::string Db(double value) { return FormatPlainText(value, "%.2f") + " dB"; }

} // namespace

TResponseSummary SummarizeResponse(const std::vector<double>& frequencies, const std::vector<double>& levels)
{
    TResponseSummary summary;
    const std::size_t n = std::min(frequencies.size(), levels.size());
    if (n == 0)
        return summary;
    summary.FreqBeg = frequencies.front();
    summary.FreqEnd = frequencies[n - 1];
    const auto end = levels.begin() + static_cast<std::ptrdiff_t>(n);
    const std::size_t top = std::max_element(levels.begin(), end) - levels.begin();
    const std::size_t bottom = std::min_element(levels.begin(), end) - levels.begin();
    summary.MaxLevel = levels[top];
    summary.MaxLevelFreq = frequencies[top];
    summary.MinLevel = levels[bottom];
    summary.MinLevelFreq = frequencies[bottom];

    const double threshold = summary.MaxLevel - 3.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const bool above = levels[i] >= threshold;
        if (above == (levels[i + 1] >= threshold))
            continue;
        const double t = (levels[i] - threshold) / (levels[i] - levels[i + 1]);
        summary.Minus3dB.push_back(frequencies[i] + t * (frequencies[i + 1] - frequencies[i]));
    }
    return summary;
}

TResponseSummary SummarizeResponse(const TKelvoAPFVar& engine)
{
    const auto grid = engine.GetFrequencyGrid();
    std::vector<double> levels(grid.size());
    for (int i = 0; i < TKelvoAPFVar::kPointCount; ++i) {
        double phase = 0.0;
        engine.GetResultPoint(i, levels[static_cast<std::size_t>(i)], phase);
    }
    TResponseSummary summary = SummarizeResponse(std::vector<double>(grid.begin(), grid.end()), levels);
    summary.TauValid = engine.IsTauValid();
    summary.TauNs = engine.GetTauNs();
    return summary;
}

std::string FormatSummary(const TResponseSummary& summary)
{
    std::string text;
    text += "  range        " + Hz(summary.FreqBeg) + " to " + Hz(summary.FreqEnd) + "\n";
    text += "  level max    " + Db(summary.MaxLevel) + " at " + Hz(summary.MaxLevelFreq) + "\n";
    text += "  level min    " + Db(summary.MinLevel) + " at " + Hz(summary.MinLevelFreq) + "\n";
    text += "  -3 dB at     ";
    if (summary.Minus3dB.empty())
        text += "none in the range";
    for (std::size_t i = 0; i < summary.Minus3dB.size(); ++i)
        text += (i ? ", " : "") + Hz(summary.Minus3dB[i]);
    text += "\n  group delay  " + (summary.TauValid ? FormatPlainText(summary.TauNs, "%.3f") + " ns" : "not measured");
    return text + "\n";
}

} // namespace Vo::Cli
