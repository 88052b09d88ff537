#include "graphs/CurveDifference.h"

using Vo::Analysis::TResponseCurve;

TResponseCurve CurveDifference(const TResponseCurve& first, const TResponseCurve& second)
{
    TResponseCurve difference;
    difference.Name = first.Name + " − " + second.Name;
    if (!Vo::Analysis::IsWellFormed(first) || !Vo::Analysis::IsWellFormed(second) || second.IsEmpty())
        return difference;
    // Both ascend: one walk along the second curve serves every point of the first, so curves of
    // a million points each take no longer than reading them.
    const std::vector<double>& f = second.Frequencies;
    std::size_t k = 0; // the segment f[k]..f[k + 1] of the second curve
    for (std::size_t i = 0; i < first.Size(); ++i) {
        const double hz = first.Frequencies[i];
        if (hz < f.front() || hz > f.back())
            continue;
        while (k + 2 < f.size() && f[k + 1] < hz)
            ++k;
        double level = second.Levels[k];
        double phase = second.Phases[k];
        if (f.size() > 1) {
            const double t = (hz - f[k]) / (f[k + 1] - f[k]);
            level += t * (second.Levels[k + 1] - level);
            phase += t * Vo::Analysis::WrapDegrees(second.Phases[k + 1] - phase);
        }
        difference.Frequencies.push_back(hz);
        difference.Levels.push_back(first.Levels[i] - level);
        difference.Phases.push_back(Vo::Analysis::WrapDegrees(first.Phases[i] - phase));
    }
    return difference;
}
