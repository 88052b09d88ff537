#pragma once

#include <cstdint>
#include <vector>

#include "model/KelvoChannel.h"

namespace Vo::Sim {

// What the frames have set on one output of the simulated instrument.
struct TSimChannelState {
    bool Open = false;
    TKelvoChannelMode Mode = cmSine;
    std::uint32_t FrequencyWord = 0;
    std::uint16_t LevelCode = 0;
    std::uint16_t PhaseCode = 0;
    std::vector<std::uint8_t> Table; // last modulation table uploaded for this channel

    double FrequencyHz() const;
    double LevelDb() const;     // 20·log10((L + 1) / 16384)
    double PhaseDegrees() const;
};

} // namespace Vo::Sim
