/*
 * Turns the bytes and words that frames stored in a TSimChannelState back into Hz, dB and degrees.
 * It reuses the meter model's frequency and level conversions, so the simulated generator and
 * meter agree. ClearModes resets only the modulation fields, copying them from a
 * default-constructed state.
 */
#include "sim/SimChannelState.h"

#include "sim/MeterModel.h"

namespace Vo::Sim {

namespace {

constexpr double kControllerTimerHz = 88473600.0;
constexpr double kStepClockHz = 100000000.0;
constexpr int kPhaseShift = 18; // a DDS phase word holds the 14-bit phase code at the top

// Only the low 14 bits count: code 4096 is 90°.
double DegreesOfCode(std::uint32_t code) { return (code & 0x3FFF) * (360.0 / 16384.0); }

} // namespace

double TSimChannelState::FrequencyHz() const { return TMeterModel::FrequencyOfWord(FrequencyWord); }

double TSimChannelState::LevelDb() const { return TMeterModel::LevelOfCode(LevelCode); }

double TSimChannelState::PhaseDegrees() const { return DegreesOfCode(PhaseCode); }

double TSimChannelState::CentreValue() const
{
    const std::uint32_t word = (std::uint32_t(Centre[0]) << 24) | (std::uint32_t(Centre[1]) << 16) |
                               (std::uint32_t(Centre[2]) << 8) | Centre[3];
    // For level and phase, the code sits in the word's top 16 bits.
    const auto code = static_cast<std::uint16_t>(word >> 16);
    switch (ModParam) {
    case kpFrequency:
        return TMeterModel::FrequencyOfWord(word);
    case kpLevel:
        return TMeterModel::LevelOfCode(code);
    case kpPhase:
        return DegreesOfCode(code);
    // ModParam still at -1, or any other parameter, reads 0.
    default:
        return 0.0;
    }
}

int TSimChannelState::IntTablePoints() const
{
    // Frequency tables hold 4-byte words; all others hold 2-byte words.
    return static_cast<int>(Table.size() / (ModParam == kpFrequency ? 4 : 2));
}

double TSimChannelState::IntModFrequencyHz() const
{
    // The divider counts up to 0x10000, so 0xFF00 gives 256 ticks. With 100 points that is
    // 88473600 / 25600 = 3456 Hz.
    const int ticks = 0x10000 - Divider;
    const int points = IntTablePoints();
    return Divider == 0 || points == 0 ? 0.0 : kControllerTimerHz / (double(ticks) * points);
}

double TSimChannelState::UpperHz() const { return TMeterModel::FrequencyOfWord(UpperWord); }

int TSimChannelState::DDSParam() const { return (DDSControl & 0x40) != 0 ? kpPhase : kpFrequency; }

int TSimChannelState::DDSTablePoints() const
{
    const TSimSegment& s = Segments[0];
    // A ten-bit count plus one, so 1 to 1024 points: tail bytes 0xFF and 0x03 give 1024.
    return (s.Tail[0] | ((s.Tail[1] & 0x03) << 8)) + 1;
}

bool TSimChannelState::DDSHalfPeriod() const { return Segments[0].Tail[2] == 0x60; }

double TSimChannelState::DDSModFrequencyHz() const
{
    const double steps = double(Segments[0].Rate) * DDSTablePoints();
    if (steps == 0.0)
        return 0.0;
    // Rate 10 with 1000 points takes 10 000 steps, giving 10 kHz, or 5 kHz when the table is half
    // a period.
    return kStepClockHz / steps * (DDSHalfPeriod() ? 0.5 : 1.0);
}

int TSimChannelState::KeySymbols() const
{
    switch (DDSControl & 0x30) {
    case 0x20:
        return 2;
    case 0x30:
        return 4;
    default:
        return 0;
    }
}

double TSimChannelState::KeyValue(int k) const
{
    // at throws for any k outside 0 to 3.
    const std::uint32_t word = SymbolWords.at(static_cast<std::size_t>(k));
    return DDSParam() == kpPhase ? DegreesOfCode(word >> kPhaseShift) : TMeterModel::FrequencyOfWord(word);
}

void TSimChannelState::ClearModes()
{
    // A default-constructed state supplies the reset values. Open, Mode and the three sine words
    // are left unchanged.
    const TSimChannelState cleared;
    Centre = cleared.Centre;
    ModParam = cleared.ModParam;
    Depth = cleared.Depth;
    Divider = cleared.Divider;
    UpperWord = cleared.UpperWord;
    Rise = cleared.Rise;
    Fall = cleared.Fall;
    DDSControl = cleared.DDSControl;
    DDSMode = cleared.DDSMode;
    Segments = cleared.Segments;
    SymbolWords = cleared.SymbolWords;
    SelectedSegment = cleared.SelectedSegment;
    Table.clear();
}

} // namespace Vo::Sim
