#include "analysis/ResponseAnalysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vo::Analysis {

namespace {

constexpr double kMeterStepDb = 0.078125;
// Readings whose filtered level lies this many noise sigmas below the filtered maximum still
// belong to the passband: enough that the maximum's own lift by the noise does not leave out
// half of a flat passband.
constexpr double kPlateauNoises = 3.0;
constexpr double kFitRangeDb = 0.5;      // readings this close to the -N dB level place the crossing
constexpr std::size_t kMaxFitPoints = 8; // each side of the crossing

double Median(std::vector<double> values)
{
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1)
        return upper;
    return (upper + *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle))) / 2.0;
}

// Each reading replaced by the median of itself and its two neighbours; the ends stay.
std::vector<double> MedianOfThree(const std::vector<double>& levels)
{
    std::vector<double> filtered = levels;
    for (std::size_t i = 1; i + 1 < levels.size(); ++i) {
        const double a = levels[i - 1], b = levels[i], c = levels[i + 1];
        filtered[i] = std::max(std::min(a, b), std::min(std::max(a, b), c));
    }
    return filtered;
}

// The readings' own noise, one sigma: from the median size of the second differences, which a
// smooth response leaves near zero and white noise of sigma s makes about 0.67 · sqrt(6) · s.
double NoiseDb(const std::vector<double>& levels)
{
    if (levels.size() < 3)
        return 0.0;
    std::vector<double> second(levels.size() - 2);
    for (std::size_t i = 1; i + 1 < levels.size(); ++i)
        second[i - 1] = std::fabs(levels[i - 1] - 2.0 * levels[i] + levels[i + 1]);
    return 1.4826 * Median(std::move(second)) / std::sqrt(6.0);
}

class TEdgeSearch {
public:
    TEdgeSearch(const TResponseCurve& curve, const std::vector<double>& filtered, double threshold, double noise)
        : FCurve(curve), FFiltered(filtered), FThreshold(threshold), FFitRange(std::max(kFitRangeDb, 4.0 * noise))
    {
    }

    // Walks from point `from` one way (step +1 upwards, -1 downwards) to the first filtered
    // reading below the threshold. lastAbove is the last point before it (or the end of the curve).
    std::optional<double> Walk(std::size_t from, int step, std::size_t& lastAbove) const
    {
        const std::size_t n = FFiltered.size();
        std::size_t i = from;
        for (;;) {
            if ((step < 0 && i == 0) || (step > 0 && i + 1 == n)) {
                lastAbove = i;
                return std::nullopt;
            }
            const std::size_t next = step > 0 ? i + 1 : i - 1;
            if (FFiltered[next] < FThreshold) {
                lastAbove = i;
                return Place(std::min(i, next), step);
            }
            i = next;
        }
    }

private:
    bool NearThreshold(std::size_t i) const { return std::fabs(FCurve.Levels[i] - FThreshold) <= FFitRange; }

    // The crossing between points lo and lo + 1; the level falls along `step`.
    double Place(std::size_t lo, int step) const
    {
        const std::size_t hi = lo + 1;
        std::size_t first = lo;
        std::size_t last = hi;
        while (first > 0 && lo - first < kMaxFitPoints && NearThreshold(first - 1))
            --first;
        while (last + 1 < FFiltered.size() && last - hi < kMaxFitPoints && NearThreshold(last + 1))
            ++last;
        if (const auto fitted = FitCrossing(first, last, step))
            return *fitted;
        const double t = (FFiltered[lo] - FThreshold) / (FFiltered[lo] - FFiltered[hi]);
        const std::vector<double>& f = FCurve.Frequencies;
        return f[lo] + std::clamp(t, 0.0, 1.0) * (f[hi] - f[lo]);
    }

    // Least-squares line through the readings first..last, solved for the threshold; none when it
    // does not fall the expected way or crosses outside those points.
    std::optional<double> FitCrossing(std::size_t first, std::size_t last, int step) const
    {
        if (last - first < 2)
            return std::nullopt;
        const std::vector<double>& f = FCurve.Frequencies;
        const std::vector<double>& level = FCurve.Levels;
        const double origin = (f[first] + f[last]) / 2.0; // keeps the sums well conditioned
        const double count = static_cast<double>(last - first + 1);
        double sx = 0.0, sy = 0.0;
        for (std::size_t i = first; i <= last; ++i) {
            sx += f[i] - origin;
            sy += level[i];
        }
        const double mx = sx / count, my = sy / count;
        double sxx = 0.0, sxy = 0.0;
        for (std::size_t i = first; i <= last; ++i) {
            const double dx = f[i] - origin - mx;
            sxx += dx * dx;
            sxy += dx * (level[i] - my);
        }
        const double slope = sxy / sxx;
        if (!(step > 0 ? slope < 0.0 : slope > 0.0))
            return std::nullopt;
        const double hz = origin + mx + (FThreshold - my) / slope;
        if (!(hz >= f[first] && hz <= f[last]))
            return std::nullopt;
        return hz;
    }

    const TResponseCurve& FCurve;
    const std::vector<double>& FFiltered;
    double FThreshold;
    double FFitRange;
};

// The least-squares line through the readings of the given points, read at hz; their mean when
// they all stand at one frequency.
double LineAt(const TResponseCurve& curve, const std::vector<std::size_t>& points, double hz)
{
    const std::vector<double>& f = curve.Frequencies;
    const std::vector<double>& level = curve.Levels;
    const double count = static_cast<double>(points.size());
    double mx = 0.0, my = 0.0;
    for (std::size_t i : points) {
        mx += f[i];
        my += level[i];
    }
    mx /= count;
    my /= count;
    double sxx = 0.0, sxy = 0.0;
    for (std::size_t i : points) {
        sxx += (f[i] - mx) * (f[i] - mx);
        sxy += (f[i] - mx) * (level[i] - my);
    }
    if (!(sxx > 0.0))
        return my;
    return my + sxy / sxx * (hz - mx);
}

TCurvePoint PointOf(const TResponseCurve& curve, std::size_t i) { return {i, curve.Frequencies[i], curve.Levels[i]}; }

} // namespace

std::optional<TResponseAnalysis> AnalyzeResponse(const TResponseCurve& curve, double dropDb, int aperture)
{
    if (curve.IsEmpty() || !IsWellFormed(curve))
        return std::nullopt;
    const std::vector<double>& levels = curve.Levels;

    TResponseAnalysis result;
    result.DropDb = dropDb;
    const auto [lowest, highest] = std::minmax_element(levels.begin(), levels.end());
    result.Peak = PointOf(curve, static_cast<std::size_t>(highest - levels.begin()));
    result.Minimum = PointOf(curve, static_cast<std::size_t>(lowest - levels.begin()));

    const std::vector<double> filtered = MedianOfThree(levels);
    const double noise = NoiseDb(levels);
    const auto top = std::max_element(filtered.begin(), filtered.end());
    result.PassbandIndex = static_cast<std::size_t>(top - filtered.begin());
    const double plateau = *top - std::max(kPlateauNoises * noise, kMeterStepDb / 2.0);
    std::vector<std::size_t> passband;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (filtered[i] >= plateau)
            passband.push_back(i);
    result.PassbandDb = LineAt(curve, passband, curve.Frequencies[result.PassbandIndex]);
    result.DepthDb = result.PassbandDb - result.Minimum.Db;

    result.PassbandFirst = result.PassbandLast = result.PassbandIndex;
    if (dropDb > 0.0 && std::isfinite(dropDb)) {
        const TEdgeSearch search(curve, filtered, result.PassbandDb - dropDb, noise);
        result.LowerEdgeHz = search.Walk(result.PassbandIndex, -1, result.PassbandFirst);
        result.UpperEdgeHz = search.Walk(result.PassbandIndex, +1, result.PassbandLast);
    }
    if (result.LowerEdgeHz && result.UpperEdgeHz) {
        result.BandwidthHz = *result.UpperEdgeHz - *result.LowerEdgeHz;
        result.CenterHz = std::sqrt(*result.LowerEdgeHz * *result.UpperEdgeHz);
        if (*result.BandwidthHz > 0.0)
            result.Q = *result.CenterHz / *result.BandwidthHz;
    }

    const std::vector<double> delays = GroupDelayNs(curve, aperture);
    if (!delays.empty()) {
        const auto first = delays.begin() + static_cast<std::ptrdiff_t>(result.PassbandFirst);
        const auto last = delays.begin() + static_cast<std::ptrdiff_t>(result.PassbandLast);
        result.GroupDelayNs = Median(std::vector<double>(first, last + 1));
    }
    return result;
}

} // namespace Vo::Analysis
