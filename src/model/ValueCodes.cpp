/*
 * Converts between physical values and instrument codes as free functions with no shared state.
 * Every double-to-integer step goes through Int64FromDouble, so NaN reads as 0 and out-of-range
 * values saturate. Level codes are clamped to kMaxLevelCode, and IsLevelCodeClamped reports when
 * that happens.
 */
#include "model/ValueCodes.h"

#include <cmath>
#include <limits>

namespace Vo {

double RoundHalfUp(double x, std::int8_t n)
{
    // With n = 0, 2.5 rounds to 3 and -2.5 rounds to -2; n = -2 rounds to hundredths.
    const double b = std::pow(10.0, static_cast<double>(n));
    double y = x / b;
    y = y + 0.5;
    return b * std::floor(y);
}

std::int64_t Int64FromDouble(double value)
{
    using Limits = std::numeric_limits<std::int64_t>;
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kTwo63 = 9223372036854775808.0;
    // Values at or above 2^63 saturate to the maximum; a value just below it casts directly.
    if (value >= kTwo63)
        return Limits::max();
    if (value < -kTwo63)
        return Limits::min();
    return static_cast<std::int64_t>(value);
}

std::uint32_t CodeFromDouble(double value)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(Int64FromDouble(value)));
}

namespace {

// A level of 100 % gives 16384 - 1 = 16383, full scale, and 50 % gives 8191.
std::int64_t UnclampedLevelCode(double percent) { return Int64FromDouble(RoundHalfUp(percent * 163.84 - 1.0, 0)); }

} // namespace

bool IsLevelCodeClamped(double percent)
{
    const std::int64_t code = UnclampedLevelCode(percent);
    // Uses the same unclamped code as LevelToCode, so the two functions always agree.
    return code < 0 || code > static_cast<std::int64_t>(kMaxLevelCode);
}

std::uint32_t LevelToCode(double percent)
{
    const std::int64_t code = UnclampedLevelCode(percent);
    if (code < 0)
        return 0;
    if (code > static_cast<std::int64_t>(kMaxLevelCode))
        return kMaxLevelCode;
    return static_cast<std::uint32_t>(code);
}

std::uint32_t PhaseToCode(double degrees)
{
    // Uses 16384/360 codes per degree, so 90° gives 4096.
    return CodeFromDouble(RoundHalfUp(degrees * 45.51111111111111, 0));
}

double PhaseFromCode(std::uint32_t code)
{
    double d = code * 0.0219726563;
    if (d >= 360.0)
        d -= 1080.0;
    return d;
}

double PercentToDb(double percent)
{
    // 50 % gives about -6.02 dB, and 0 % gives minus infinity.
    return static_cast<double>(20.0L * std::log10(static_cast<long double>(percent) * 0.01L));
}

double DbToPercent(double db)
{
    // 1.12201845430196 is 10^(1/20), so this inverts PercentToDb: -6.02 dB gives about 50 %.
    return std::pow(1.12201845430196, db) * 100.0;
}

double LevelFromMeterCode(std::uint32_t code)
{
    if (code > kMaxMeterLevelCode)
        code = kMaxMeterLevelCode;
    // Code 1023 reads 0 dB and code 0 reads -79.921875 dB.
    return static_cast<double>(kMaxMeterLevelCode - code) * -0.078125;
}

} // namespace Vo
