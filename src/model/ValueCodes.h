#pragma once

#include <cstdint>

// Conversions between the model's physical values and the instrument's codes. The frequency
// conversion belongs to TKelvo, since it depends on the generator's clock.
namespace Vo {

constexpr std::uint32_t kMaxLevelCode = 16383;       // full scale, 0 dB
constexpr std::uint32_t kPhaseCodesPerTurn = 16384;  // synthesiser phase
constexpr std::uint32_t kMeterPhaseCodesPerTurn = 4096;
constexpr std::uint32_t kMaxMeterLevelCode = 1023;   // 0 dB at the meter
constexpr double kMeterFloorDb = -1023 * 0.078125;    // the least level the meter reads, code 0

// 10^n · floor(x / 10^n + 0.5): halves go up, towards plus infinity.
double RoundHalfUp(double x, std::int8_t n);

// A whole double truncated towards zero into 64 bits, of which the low 32 are kept (a negative
// value keeps its two's-complement bits). Values beyond 64 bits saturate and NaN gives 0, so
// that no input reaches undefined behaviour.
std::uint32_t CodeFromDouble(double value);
// The same truncation, for values that are then range-checked or clamped by the caller.
std::int64_t Int64FromDouble(double value);

// Amplitude code of a level in percent of full scale, clamped to 0..16383: a level below
// about -90.3 dB would otherwise wrap to full scale on the wire.
std::uint32_t LevelToCode(double percent);
// Whether LevelToCode has to clamp: the output cannot give that level.
bool IsLevelCodeClamped(double percent);
std::uint32_t PhaseToCode(double degrees);
double PhaseFromCode(std::uint32_t code);
double PercentToDb(double percent);
double DbToPercent(double db);
// Meter codes above the meter's range read as its top, 0 dB.
double LevelFromMeterCode(std::uint32_t code);

} // namespace Vo
