#pragma once

#include <cstdint>
#include <random>

namespace Vo::Sim {

class TDutModel;

// The receiving side of the instrument: turns the generator's output at one sweep point, passed
// through a device under test, into the meter's level and phase codes, with the noise of a real
// meter. The noise comes from a fixed seed, so runs repeat.
class TMeterModel {
public:
    static constexpr std::uint32_t kSeed = 20240611;
    static constexpr std::size_t kPoints = 1024;
    static constexpr std::size_t kTableBytes = 4096;

    struct TReading {
        std::uint16_t LevelCode;
        std::uint16_t PhaseCode;
    };

    explicit TMeterModel(std::uint32_t seed = kSeed);

    // 1 is the meter's own noise, 0 none at all (exact codes for tests), larger is worse.
    void SetNoiseScale(double scale) { FNoiseScale = scale; }
    double NoiseScale() const { return FNoiseScale; }
    void Reseed(std::uint32_t seed = kSeed) { FRandom.seed(seed); }

    // One point: tuning word at the 400 MHz clock, level code, 16-bit phase word. standCode is
    // the time per point (units of 2.56 µs); a longer time averages the noise down.
    TReading Measure(std::uint32_t frequencyWord, std::uint16_t levelCode, std::uint16_t phaseWord,
                     const TDutModel& dut, std::uint16_t standCode);

    // A whole sweep: the two uploaded tables in, the 4096-byte result table out.
    void Sweep(const std::uint8_t* frequencyTable, const std::uint8_t* levelPhaseTable, const TDutModel& dut,
               std::uint16_t standCode, std::uint8_t* results);

    // The meter's codes of a level and a phase, without noise.
    static std::uint16_t LevelToMeterCode(double db);     // clamp(round(1023 + dB·12.8), 0, 1023)
    static std::uint16_t PhaseToMeterCode(double turns);  // round(4096·turn) mod 4096

    static double FrequencyOfWord(std::uint32_t word);    // Hz at the 400 MHz clock
    static double LevelOfCode(std::uint16_t levelCode);   // dB, saturating at full scale

private:
    double Gaussian();

    std::mt19937 FRandom;
    double FNoiseScale = 1.0;
};

} // namespace Vo::Sim
