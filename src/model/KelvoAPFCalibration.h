#pragma once

#include <array>
#include <cstdint>

namespace Vo {

// What a calibration of the frequency-response engine consists of, to be kept and given back
// (TKelvoAPFVar::GetCalibration, RestoreCalibration): the sweep it was made for, the level it
// calibrated to, the group delay taken out before it, and the corrected level and phase words.
struct TKelvoAPFCalibration {
    static constexpr int kPointCount = 1024;

    // The sweep parameters; a calibration fits only a sweep with the same range, output level
    // and start phase, the changes that discard it in the engine.
    double FreqBeg = 0.0;    // Hz
    double FreqEnd = 0.0;    // Hz
    double OutLevel = 0.0;   // dB
    double StartPhase = 0.0; // degrees
    // Time per point when it was made, in units of 2.56 µs; a record only, since the engine keeps
    // a calibration when the time per point changes.
    std::uint16_t StandCode = 0;

    double CalibrLevel = 0.0; // dB, the level every point of the set-up then reads
    double Tau = 0.0;         // group delay in phase-code units per hertz, as the engine keeps it
    bool TauValid = false;

    // Per point: the corrected level code and phase word that the engine uploads.
    std::array<std::uint16_t, kPointCount> LevelCodes{};
    std::array<std::uint16_t, kPointCount> PhaseWords{};
};

} // namespace Vo
