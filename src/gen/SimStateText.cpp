/*
 * Builds the text tarven-gen prints about a simulated instrument. SimStateText walks channels 1
 * and 2 and writes a summary line from ModeName and the Hz and Fixed formatters. It then asks
 * ModeLine for a line of mode values and leaves it out when empty, and ends with the protocol
 * errors.
 */
#include "gen/SimStateText.h"

#include <cstdio>

#include "common/CLocaleScope.h"
#include "common/UnitText.h"
#include "model/KelvoChannel.h"
#include "model/ValueCodes.h"
#include "sim/SimInstrument.h"

namespace Vo::Gen {

namespace {

using Sim::TSimChannelState;

// A frequency word resolves 0.093 Hz: to a tenth of a hertz, 1 MHz reads "1 MHz".
std::string Hz(double value) { return SiText(RoundHalfUp(value, -1), "Hz", "%.7g %s"); }

// Formats one number with a printf pattern; text longer than 47 characters is cut short by
// snprintf rather than overflowing the buffer.
std::string Fixed(double value, const char* format)
{
    // The guard stays alive until snprintf has finished, so the formatting runs inside the scope
    // it sets up.
    const TCLocaleScope cLocale;
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Any parameter code other than the three known ones reads "nothing", so an unset modulation
// target still gives a readable line.
std::string ParamName(int param)
{
    switch (param) {
    case kpFrequency:
        return "frequency";
    case kpLevel:
        return "level";
    case kpPhase:
        return "phase";
    default:
        return "nothing";
    }
}

// Frequency goes through Hz with its tenth-of-a-hertz rounding, level and phase take two decimals,
// and an unknown code prints "-".
std::string ParamValue(int param, double value)
{
    switch (param) {
    case kpFrequency:
        return Hz(value);
    case kpLevel:
        return Fixed(value, "%.2f dB");
    case kpPhase:
        return Fixed(value, "%.2f degrees");
    default:
        return "-";
    }
}

// Returns an empty string for modes without extra values, and SimStateText then prints no second
// line for that channel.
std::string ModeLine(const TSimChannelState& s, const Sim::TSimInstrument& instrument)
{
    switch (s.Mode) {
    case cmTuning:
        return "tuning of the " + ParamName(s.ModParam) + ", depth " + std::to_string(s.Depth) + ", about " +
               ParamValue(s.ModParam, s.CentreValue());
    case cmExtModulation:
        return "external modulation of the " + ParamName(s.ModParam) + ", depth " + std::to_string(s.Depth) +
               ", carrier " + ParamValue(s.ModParam, s.CentreValue());
    case cmIntModulation: {
        // %04X pads the divider to at least four hex digits, so 0x1A reads "001A"; snprintf stops
        // at seven characters.
        char divider[8];
        std::snprintf(divider, sizeof divider, "%04X", s.Divider);
        return "internal modulation of the " + ParamName(s.ModParam) + " at " +
               SiText(s.IntModFrequencyHz(), "Hz", "%.5g %s") + ", " + std::to_string(s.IntTablePoints()) +
               " points, divider " + divider;
    }
    // The dwell counts come from the instrument rather than the channel state, so the sweep lines
    // of both channels show the same pair.
    case cmLFM:
        return "sweep up to " + Hz(s.UpperHz()) + ", rise " + std::to_string(s.Rise.P) + "/" +
               std::to_string(s.Rise.Q) + ", fall " + std::to_string(s.Fall.P) + "/" + std::to_string(s.Fall.Q) +
               ", dwell " + std::to_string(instrument.SweepDwellUp()) + "/" +
               std::to_string(instrument.SweepDwellDown());
    case cmDDSModulation:
        if (s.IsKeying()) {
            std::string line = "keying of " + std::to_string(s.KeySymbols()) + " " + ParamName(s.DDSParam()) +
                               " symbols:";
            // Four-symbol keying lists four value and time pairs; any other symbol count lists
            // only the first two.
            for (int k = 0; k < (s.KeySymbols() == 4 ? 4 : 2); ++k)
                line += (k == 0 ? " " : ", ") + ParamValue(s.DDSParam(), s.KeyValue(k)) + " for " +
                        std::to_string(s.KeyTime(k));
            return line;
        }
        return "table modulation of the " + ParamName(s.DDSParam()) + " at " +
               SiText(s.DDSModFrequencyHz(), "Hz", "%.6g %s") + ", " + std::to_string(s.DDSTablePoints()) +
               " points at step " + std::to_string(s.Segments[0].Rate) + (s.DDSHalfPeriod() ? ", half period" : "");
    default:
        return "";
    }
}

// Gives one word per mode; DDS modulation splits into keying and table modulation, and any mode
// not listed reads "sine".
const char* ModeName(const TSimChannelState& s)
{
    switch (s.Mode) {
    case cmTuning:
        return "tuning";
    case cmIntModulation:
        return "intmod";
    case cmExtModulation:
        return "extmod";
    case cmLFM:
        return "sweep";
    case cmDDSModulation:
        return s.IsKeying() ? "keying" : "ddsmod";
    default:
        return "sine";
    }
}

} // namespace

std::string SimStateText(const Sim::TSimInstrument& instrument)
{
    std::string text;
    for (int number = 1; number <= 2; ++number) {
        const TSimChannelState& s = instrument.Channel(number);
        text += std::string("  ") + (number == 1 ? "A" : "B") + ": " + (s.Open ? "open" : "closed") + ", " +
                ModeName(s) + ", " + Hz(s.FrequencyHz()) + ", " + Fixed(s.LevelDb(), "%.2f dB") + ", " +
                Fixed(s.PhaseDegrees(), "%.2f degrees") + "\n";
        const std::string mode = ModeLine(s, instrument);
        if (!mode.empty())
            text += "     " + mode + "\n";
    }
    // With errors present, only their count and the text of the latest one are printed.
    const auto& errors = instrument.ProtocolErrors();
    text += errors.empty() ? std::string("  protocol errors: none\n")
                           : "  protocol errors: " + std::to_string(errors.size()) + ", the last: " + errors.back().Text + "\n";
    return text;
}

} // namespace Vo::Gen
