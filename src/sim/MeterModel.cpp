/*
 * Simulates the instrument's meter. For each sweep point it takes a tuning word, a level code and
 * a phase word, passes the signal through a device model, and produces the meter's level code (0
 * to 1023) and phase code (0 to 4095), adding seeded Gaussian noise. Sweep unpacks the two
 * uploaded big-endian tables point by point, calls Measure, and packs each reading. FRandom
 * persists across calls, so the noise at any point depends on every draw made since construction
 * or the last Reseed.
 */
#include "sim/MeterModel.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "sim/DutModel.h"

namespace Vo::Sim {

namespace {

constexpr double kClockHz = 400e6;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kLevelNoiseDb = 0.01;      // meter's own level noise, one sigma
constexpr double kPhaseNoiseTurns = 0.05 / 360.0;
constexpr double kNoiseKneeDb = -60.0;      // below this the phase noise grows quickly
constexpr double kMaxLevelNoiseGrowth = 100.0; // a level far below the floor still reads the floor
constexpr std::uint16_t kShortestStandCode = 144;

std::uint32_t ReadBE32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint16_t ReadBE16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

} // namespace

TMeterModel::TMeterModel(std::uint32_t seed) : FRandom(seed) {}

// There are 2^32 counts per clock: word 2^31 gives 200 MHz.
double TMeterModel::FrequencyOfWord(std::uint32_t word) { return word * (kClockHz / 4294967296.0); }

double TMeterModel::LevelOfCode(std::uint16_t levelCode)
{
    // the amplitude register saturates at full scale
    const unsigned code = std::min<unsigned>(levelCode, 16383);
    // Code 16383 reads 0 dB and code 0 about -84.3 dB; larger codes saturate at full scale.
    return 20.0 * std::log10((code + 1) / 16384.0);
}

std::uint16_t TMeterModel::LevelToMeterCode(double db)
{
    if (std::isnan(db))
        return 0;
    // 12.8 codes per dB below the top: 0 dB gives 1023 and -10 dB gives 895. Below about -79.9 dB
    // the clamp gives 0.
    const double code = std::round(1023.0 + db * 12.8);
    return static_cast<std::uint16_t>(std::clamp(code, 0.0, 1023.0));
}

std::uint16_t TMeterModel::PhaseToMeterCode(double turns)
{
    if (!std::isfinite(turns))
        return 0;
    // The value is wrapped into [0,1): -0.25 becomes 0.75, code 3072. A fraction that rounds to
    // 4096 is masked back to 0.
    double fraction = turns - std::floor(turns);
    long code = std::lround(fraction * 4096.0);
    return static_cast<std::uint16_t>(code & 0xFFF);
}

double TMeterModel::Gaussian()
{
    // Box-Muller on the engine's raw output, so the sequence is the same with every library
    const double scale = 1.0 / 4294967296.0;
    // The +0.5 keeps u1 strictly above 0, so log(u1) is finite. Each call consumes two engine
    // outputs.
    const double u1 = (FRandom() + 0.5) * scale;
    const double u2 = (FRandom() + 0.5) * scale;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(kTwoPi * u2);
}

TMeterModel::TReading TMeterModel::Measure(std::uint32_t frequencyWord, std::uint16_t levelCode,
                                           std::uint16_t phaseWord, const TDutModel& dut, std::uint16_t standCode)
{
    const double hz = FrequencyOfWord(frequencyWord);
    const std::complex<double> h = dut.Response(hz);
    const double magnitude = std::abs(h);

    // A zero response reads -400 dB, which LevelToMeterCode clamps to code 0.
    double db = LevelOfCode(levelCode) + (magnitude > 0.0 ? 20.0 * std::log10(magnitude) : -400.0);
    // the phase word is the synthesiser's 14-bit register; the meter sees the lag of the device
    double turns = (phaseWord & 0x3FFF) / 16384.0 - std::arg(h) / kTwoPi + 0.25;

    if (FNoiseScale > 0.0) {
        // Stand codes up to 144 give 1; a stand code of 576 halves the noise.
        const double averaging = std::sqrt(double(kShortestStandCode) / std::max(standCode, kShortestStandCode));
        // At -80 dB, 20 dB below the knee, growth is 100: level noise is ×10 and phase noise ×100.
        // Level growth stops at ×100 from -100 dB down, and the phase sigma is capped at one turn.
        // With a noise scale of 0 nothing is drawn, so the engine's sequence is left untouched.
        const double below = std::max(0.0, kNoiseKneeDb - db);
        const double growth = std::pow(10.0, below / 10.0);
        db += Gaussian() * kLevelNoiseDb * FNoiseScale * averaging * std::min(std::sqrt(growth), kMaxLevelNoiseGrowth);
        turns += Gaussian() * std::min(1.0, kPhaseNoiseTurns * FNoiseScale * averaging * growth);
    }
    return {LevelToMeterCode(db), PhaseToMeterCode(turns)};
}

void TMeterModel::Sweep(const std::uint8_t* frequencyTable, const std::uint8_t* levelPhaseTable,
                        const TDutModel& dut, std::uint16_t standCode, std::uint8_t* results)
{
    // Each buffer holds kPoints × 4 = 4096 bytes. Each point reads a big-endian frequency word and
    // a level/phase pair, then writes its level code and phase code, both big-endian.
    for (std::size_t i = 0; i < kPoints; ++i) {
        const std::uint8_t* lp = levelPhaseTable + 4 * i;
        const TReading reading =
            Measure(ReadBE32(frequencyTable + 4 * i), ReadBE16(lp), ReadBE16(lp + 2), dut, standCode);
        std::uint8_t* out = results + 4 * i;
        out[0] = static_cast<std::uint8_t>(reading.LevelCode >> 8);
        out[1] = static_cast<std::uint8_t>(reading.LevelCode);
        out[2] = static_cast<std::uint8_t>(reading.PhaseCode >> 8);
        out[3] = static_cast<std::uint8_t>(reading.PhaseCode);
    }
}

} // namespace Vo::Sim
