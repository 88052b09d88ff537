/*
 * Checks, builds and samples measured response curves. IsWellFormed enforces the column rules that
 * LevelAt and PhaseAt depend on, and both then use SegmentAt to find the pair of points around a
 * frequency. ValueAt does the same interpolation for any column, without that check. PhaseAt
 * differs only in passing each step between neighbours through WrapDegrees.
 */
#include "analysis/ResponseCurve.h"

#include <algorithm>
#include <cmath>

#include "model/KelvoAPFVar.h"

namespace Vo::Analysis {

namespace {

// Sets the reason only when the caller gave somewhere to put it, and always returns false so that
// a check can return it directly.
bool Fail(std::string* why, std::string text)
{
    if (why)
        *why = std::move(text);
    return false;
}

// Index i of the segment [i, i + 1] that holds hz and the fraction of the way along it; none
// outside the range.
struct TSegment {
    std::size_t Index;
    double Fraction;
};

// Needs ascending frequencies, and the negated range test also turns away a NaN hz. Example: f =
// {10, 20, 40} and hz = 30: lower_bound gives 2, so i = 1 and Fraction = (30 - 20) / (40 - 20) =
// 0.5. With hz = 40, i = 1 and Fraction is 1.
std::optional<TSegment> SegmentAt(const std::vector<double>& f, double hz)
{
    if (f.empty() || !(hz >= f.front() && hz <= f.back()))
        return std::nullopt;
    if (f.size() == 1)
        return TSegment{0, 0.0};
    const std::size_t upper = static_cast<std::size_t>(std::lower_bound(f.begin(), f.end(), hz) - f.begin());
    // upper is 0 only when hz equals the first frequency, and the clamp to size - 2 keeps i + 1
    // inside the vector.
    const std::size_t i = upper == 0 ? 0 : std::min(upper - 1, f.size() - 2);
    return TSegment{i, (hz - f[i]) / (f[i + 1] - f[i])};
}

} // namespace

bool IsWellFormed(const TResponseCurve& curve, std::string* why)
{
    const std::size_t n = curve.Frequencies.size();
    if (curve.Levels.size() != n || curve.Phases.size() != n)
        return Fail(why, "the frequency, level and phase columns differ in length");
    for (std::size_t i = 0; i < n; ++i) {
        const double f = curve.Frequencies[i];
        if (!std::isfinite(f) || !std::isfinite(curve.Levels[i]) || !std::isfinite(curve.Phases[i]))
            return Fail(why, "point " + std::to_string(i + 1) + " is not a finite number");
        if (f < 0.0)
            return Fail(why, "point " + std::to_string(i + 1) + " has a negative frequency");
        // Equal neighbours fail too, which keeps SegmentAt from dividing by zero.
        if (i > 0 && !(f > curve.Frequencies[i - 1]))
            return Fail(why, "the frequencies do not ascend at point " + std::to_string(i + 1));
    }
    return true;
}

TResponseCurve CurveFromEngine(const TKelvoAPFVar& engine, std::string name)
{
    const auto grid = engine.GetFrequencyGrid();
    TResponseCurve curve;
    curve.Name = std::move(name);
    curve.Frequencies.assign(grid.begin(), grid.end());
    curve.Levels.resize(grid.size());
    curve.Phases.resize(grid.size());
    for (int i = 0; i < TKelvoAPFVar::kPointCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        engine.GetResultPoint(i, curve.Levels[at], curve.Phases[at]);
    }
    return curve;
}

std::optional<double> ValueAt(const std::vector<double>& frequencies, const std::vector<double>& values, double hz)
{
    if (values.size() != frequencies.size())
        return std::nullopt;
    const auto segment = SegmentAt(frequencies, hz);
    if (!segment)
        return std::nullopt;
    if (values.size() == 1)
        return values.front();
    return values[segment->Index] + segment->Fraction * (values[segment->Index + 1] - values[segment->Index]);
}

std::optional<double> LevelAt(const TResponseCurve& curve, double hz)
{
    if (!IsWellFormed(curve))
        return std::nullopt;
    return ValueAt(curve.Frequencies, curve.Levels, hz);
}

std::optional<double> PhaseAt(const TResponseCurve& curve, double hz)
{
    if (!IsWellFormed(curve))
        return std::nullopt;
    const auto segment = SegmentAt(curve.Frequencies, hz);
    if (!segment)
        return std::nullopt;
    const std::vector<double>& phase = curve.Phases;
    if (phase.size() == 1)
        return phase.front();
    // Example: 170 then -170 degrees, halfway: the step wraps from -340 to 20, giving 180 rather
    // than 0. The sum is not wrapped again, so it can leave (-180, 180].
    return phase[segment->Index] + segment->Fraction * WrapDegrees(phase[segment->Index + 1] - phase[segment->Index]);
}

double WrapDegrees(double degrees)
{
    // fmod keeps the sign of its input, which leaves (-360, 360), and one shift of 360 finishes
    // the job: 350 gives -10, -180 gives 180 and 540 gives 180.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped > 180.0)
        wrapped -= 360.0;
    else if (wrapped <= -180.0)
        wrapped += 360.0;
    return wrapped;
}

} // namespace Vo::Analysis
