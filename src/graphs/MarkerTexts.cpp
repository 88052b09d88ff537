/*
 * Builds the texts of cursor labels and read-out strips from frequencies, values and an optional
 * group delay. A label puts the frequency and each value on lines of their own, while a strip
 * reading separates them with two blanks. A cursor never placed reads a dash, and the difference
 * and slope parts stay empty unless both cursors are placed.
 */
#include "graphs/MarkerTexts.h"

#include "analysis/Slope.h"
#include "graphs/ReadingNumbers.h"

std::string LevelMarkerText(double hz, double db) { return FrequencyText(hz) + "\n" + FixedText(db, 2) + " дБ"; }

std::string PhaseMarkerText(double hz, double degrees, std::optional<double> groupDelayNs)
{
    std::string text = FrequencyText(hz) + "\n" + FixedText(degrees, 1) + "°";
    // The group delay line is added only when a delay was given.
    if (groupDelayNs)
        text += "\n" + FixedText(*groupDelayNs, 2) + " нс";
    return text;
}

namespace {
const char* const kNothing = "—";
const char* const kGap = "  ";

std::string LevelReading(const TStripCursor& c)
{
    return c.Placed ? FrequencyText(c.Hz) + kGap + FixedText(c.Value, 2) + " дБ" : kNothing;
}

std::string PhaseReading(const TStripCursor& c)
{
    if (!c.Placed)
        return kNothing;
    std::string text = FrequencyText(c.Hz) + kGap + FixedText(c.Value, 1) + "°";
    if (c.GroupDelayNs)
        text += kGap + FixedText(*c.GroupDelayNs, 2) + " нс";
    return text;
}
} // namespace

TStripTexts LevelStripTexts(const TStripCursor& left, const TStripCursor& right)
{
    // Delta and Slope start empty and stay so when either cursor is unplaced.
    TStripTexts texts{LevelReading(left), LevelReading(right), {}, {}};
    if (!left.Placed || !right.Placed)
        return texts;
    // Right minus left: -5 dB at 10 MHz and -11 dB at 20 MHz give a difference of 10 MHz and -6.00
    // dB.
    texts.Delta = "Δ " + FrequencyText(right.Hz - left.Hz) + kGap + FixedText(right.Value - left.Value, 2) + " дБ";
    // The slope part appears only when SlopeBetween returns a value; otherwise it stays empty.
    if (const auto slope = Vo::Analysis::SlopeBetween(left.Hz, left.Value, right.Hz, right.Value))
        texts.Slope = FixedText(slope->DbPerOctave, 2) + " дБ/окт" + kGap + FixedText(slope->DbPerDecade, 2) + " дБ/дек";
    return texts;
}

TStripTexts PhaseStripTexts(const TStripCursor& left, const TStripCursor& right)
{
    TStripTexts texts{PhaseReading(left), PhaseReading(right), {}, {}};
    // The phase strip has no slope part.
    if (left.Placed && right.Placed)
        texts.Delta = "Δ " + FrequencyText(right.Hz - left.Hz) + kGap + FixedText(right.Value - left.Value, 1) + "°";
    return texts;
}
