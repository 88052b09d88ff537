#include "graphs/MarkerTexts.h"

#include <cmath>

#include "analysis/Slope.h"
#include "common/Cmnroutines.h"

namespace {
std::string Frequency(double hz) { return FormatEngText(hz, "%.4g %s", "%.4g"); }

// With the given decimals; what rounds to zero reads "0,00", never "-0,00".
std::string Fixed(double value, int decimals)
{
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0.0;
    const std::string format = "%." + std::to_string(decimals) + "f";
    return FormatPlainText(value, format.c_str());
}
} // namespace

std::string LevelMarkerText(double hz, double db) { return Frequency(hz) + "\n" + Fixed(db, 2) + " дБ"; }

std::string PhaseMarkerText(double hz, double degrees, std::optional<double> groupDelayNs)
{
    std::string text = Frequency(hz) + "\n" + Fixed(degrees, 1) + "°";
    if (groupDelayNs)
        text += "\n" + Fixed(*groupDelayNs, 2) + " нс";
    return text;
}

namespace {
const char* const kNothing = "—";
const char* const kGap = "  ";

std::string LevelReading(const TStripCursor& c)
{
    return c.Placed ? Frequency(c.Hz) + kGap + Fixed(c.Value, 2) + " дБ" : kNothing;
}

std::string PhaseReading(const TStripCursor& c)
{
    if (!c.Placed)
        return kNothing;
    std::string text = Frequency(c.Hz) + kGap + Fixed(c.Value, 1) + "°";
    if (c.GroupDelayNs)
        text += kGap + Fixed(*c.GroupDelayNs, 2) + " нс";
    return text;
}
} // namespace

TStripTexts LevelStripTexts(const TStripCursor& left, const TStripCursor& right)
{
    TStripTexts texts{LevelReading(left), LevelReading(right), {}, {}};
    if (!left.Placed || !right.Placed)
        return texts;
    texts.Delta = "Δ " + Frequency(right.Hz - left.Hz) + kGap + Fixed(right.Value - left.Value, 2) + " дБ";
    if (const auto slope = Vo::Analysis::SlopeBetween(left.Hz, left.Value, right.Hz, right.Value))
        texts.Slope = Fixed(slope->DbPerOctave, 2) + " дБ/окт" + kGap + Fixed(slope->DbPerDecade, 2) + " дБ/дек";
    return texts;
}

TStripTexts PhaseStripTexts(const TStripCursor& left, const TStripCursor& right)
{
    TStripTexts texts{PhaseReading(left), PhaseReading(right), {}, {}};
    if (left.Placed && right.Placed)
        texts.Delta = "Δ " + Frequency(right.Hz - left.Hz) + kGap + Fixed(right.Value - left.Value, 1) + "°";
    return texts;
}
