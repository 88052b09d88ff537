#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/KelvoChannel.h"

namespace Vo::Sim {

// A ramp of the frequency sweep: the word step P added every Q steps of the ramp clock.
struct TSimRamp {
    std::uint8_t Q = 0;
    std::uint32_t P = 0;
};

// One segment of the synthesiser's modulation memory as a segment frame set it: a step rate (or
// a keying time in steps of 20) and the three bytes after it.
struct TSimSegment {
    std::uint16_t Rate = 0;
    std::array<std::uint8_t, 3> Tail{};
};

// What the frames have set on one output of the simulated instrument, kept as the frames carry
// it; the functions below read it back as values.
struct TSimChannelState {
    bool Open = false;
    TKelvoChannelMode Mode = cmSine;
    std::uint32_t FrequencyWord = 0;
    std::uint16_t LevelCode = 0;
    std::uint16_t PhaseCode = 0;
    std::vector<std::uint8_t> Table; // last modulation table uploaded for this channel

    // Tuning and external modulation: the centre or carrier frame (0x29 / 0x2A), the parameter
    // and the depth. The parameter is a TKelvoParam, -1 until a frame names one.
    std::array<std::uint8_t, 4> Centre{};
    int ModParam = -1;
    std::uint8_t Depth = 0;
    // Internal modulation: the divider word of the start frame.
    std::uint16_t Divider = 0;
    // Linear sweep: the upper frequency and the two ramps.
    std::uint32_t UpperWord = 0;
    TSimRamp Rise;
    TSimRamp Fall;
    // DDS modulation: the control frame's first byte and mode byte (0x02 table, 0x0E keying), the
    // segments and the symbol words uploaded into them.
    std::uint8_t DDSControl = 0;
    std::uint8_t DDSMode = 0;
    std::array<TSimSegment, 4> Segments{};
    std::array<std::uint32_t, 4> SymbolWords{};
    int SelectedSegment = 0;

    double FrequencyHz() const;
    double LevelDb() const;     // 20·log10((L + 1) / 16384)
    double PhaseDegrees() const;

    // The centre or carrier in Hz, dB or degrees by ModParam.
    double CentreValue() const;
    // Internal modulation: points of the table (words of ModParam's size) and the modulation
    // frequency they take at the divider's pace; 0 without a table or a divider.
    int IntTablePoints() const;
    double IntModFrequencyHz() const;
    double UpperHz() const;
    // DDS modulation: phase (kpPhase) or frequency (kpFrequency) by the control byte.
    int DDSParam() const;
    bool IsKeying() const { return DDSMode == 0x0E; }
    // Table modulation: points, step rate, whether the table is half a period, and the modulation
    // frequency they give at the 100 MHz step clock.
    int DDSTablePoints() const;
    bool DDSHalfPeriod() const;
    double DDSModFrequencyHz() const;
    // Keying: 2 or 4 symbols once the closing control frame came, else 0; a symbol's time (the
    // keying time as the host gives it, a multiple of 20) and value in Hz or degrees.
    int KeySymbols() const;
    std::uint32_t KeyTime(int k) const { return Segments.at(static_cast<std::size_t>(k)).Rate * 20u; }
    double KeyValue(int k) const;

    // A reset leaves the sine words and forgets what the modes had set.
    void ClearModes();
};

} // namespace Vo::Sim
