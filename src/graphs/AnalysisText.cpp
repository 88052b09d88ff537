/*
 * Turns a response analysis into one readable line. LooksLikeNotch decides whether the curve is a
 * notch, and AnalysisLineText then prints either the notch frequency and depth or the band edges
 * with the width, centre and Q that the analysis has values for.
 */
#include "graphs/AnalysisText.h"

#include <algorithm>

#include "common/Cmnroutines.h"
#include "graphs/ReadingNumbers.h"

namespace {
const std::string kGap = "   ";

std::string Edge(const std::optional<double>& hz) { return hz ? FrequencyText(*hz) : "—"; }
} // namespace

bool LooksLikeNotch(const Vo::Analysis::TResponseAnalysis& analysis, const Vo::Analysis::TResponseCurve& curve)
{
    const std::size_t n = curve.Size();
    // Fewer than three points or a non-positive drop can never be read as a notch.
    if (n < 3 || analysis.DropDb <= 0.0)
        return false;
    // Not within the first or last fiftieth of the sweep: a dip at an end is a slope.
    const std::size_t margin = std::max<std::size_t>(1, n / 50);
    // For example, with 1000 points the margin is 20, so a minimum at index 10 or at index 985
    // counts as a slope.
    const std::size_t at = analysis.Minimum.Index;
    if (at < margin || at + margin >= n)
        return false;
    // With a passband of -0.2 dB and a 3 dB drop, both curve ends must lie at or above -3.2 dB.
    const double back = analysis.PassbandDb - analysis.DropDb;
    return analysis.DepthDb >= 2.0 * analysis.DropDb && curve.Levels.front() >= back && curve.Levels.back() >= back;
}

std::string AnalysisLineText(const Vo::Analysis::TResponseAnalysis& analysis,
                             const Vo::Analysis::TResponseCurve& curve)
{
    std::string text = "Полоса " + FixedText(analysis.PassbandDb, 2) + " дБ";
    if (LooksLikeNotch(analysis, curve))
        return text + kGap + "режекция " + FrequencyText(analysis.Minimum.Hz) + ", глубина " +
               FixedText(analysis.DepthDb, 1) + " дБ";
    // The drop is printed negated with %g, so a 3 dB drop reads "-3 дБ".
    text += kGap + FormatPlainText(-analysis.DropDb, "%g") + " дБ: " + Edge(analysis.LowerEdgeHz) + " … " +
            Edge(analysis.UpperEdgeHz);
    if (analysis.BandwidthHz)
        text += kGap + "ширина " + FrequencyText(*analysis.BandwidthHz);
    if (analysis.CenterHz)
        text += kGap + "центр " + FrequencyText(*analysis.CenterHz);
    if (analysis.Q)
        text += kGap + "Q " + FormatPlainText(*analysis.Q, "%.3g");
    return text;
}
