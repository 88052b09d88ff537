/*
 * Implements the setters, sampling and table build of TKVMathFunction. Every setter goes through
 * Assign, so only a real change reaches Changed, which rebuilds while auto-build is on. Build
 * samples Value at each point, rounds it half up to a whole number and turns it into a code, and
 * Store lays that code out as a 2- or 4-byte word in the chosen byte order and point order.
 */
#include "model/KVMathFunction.h"

#include <climits>
#include <cmath>

#include "model/ValueCodes.h"
#include "model/WordBytes.h"

namespace Vo {

namespace {

constexpr double kPi = 3.141592653589793;
// WordSize is at most 4, so WordSize() * FCount stays within an int for any count up to this
// limit.
constexpr int kMaxCount = INT_MAX / 4; // FSize stays an int at 4-byte words

// Returns true only when the value differs, so setting the value already held triggers no rebuild.
template <typename T>
bool Assign(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void TKVMathFunction::Changed()
{
    if (FAutoBuild)
        Build();
}

void TKVMathFunction::SetCount(int count)
{
    if (count >= 0 && count <= kMaxCount && Assign(FCount, count))
        Changed();
}

void TKVMathFunction::SetWide(int wide)
{
    if (Assign(FWide, wide))
        Changed();
}

void TKVMathFunction::SetOffset(double offset)
{
    if (Assign(FOffset, offset))
        Changed();
}

void TKVMathFunction::SetAmplitude(double amplitude)
{
    if (Assign(FAmplitude, amplitude))
        Changed();
}

void TKVMathFunction::SetLittleEndian(bool littleEndian)
{
    if (Assign(FLittleEndian, littleEndian))
        Changed();
}

void TKVMathFunction::SetForward(bool forward)
{
    if (Assign(FForward, forward))
        Changed();
}

void TKVMathFunction::SetHalfPeriod(bool halfPeriod)
{
    if (Assign(FHalfPeriod, halfPeriod))
        Changed();
}

void TKVMathFunction::SetShape(int shape)
{
    if (shape >= fsSine && shape <= fsSquare && Assign(FShape, shape))
        Changed();
}

void TKVMathFunction::SetDuty(double duty)
{
    if (Assign(FDuty, duty))
        Changed();
}

void TKVMathFunction::SetAutoBuild(bool autoBuild)
{
    // Switching auto-build off builds nothing; switching it on builds at once and picks up every
    // change made while it was off.
    if (Assign(FAutoBuild, autoBuild) && autoBuild)
        Build();
}

double TKVMathFunction::Value(int i) const
{
    const double n = FCount;
    const double x = i;
    switch (FShape) {
    case fsTriangle: {
        // f is the position within the period, 0 up to 1, and t rises to 1 at f = FDuty and falls
        // back. For example, with n = 100 and duty 0.5, x = 25 gives t = 0.5 (the offset), x = 50
        // gives t = 1 (offset plus amplitude) and x = 75 gives t = 0.5 again.
        const double f = x / n - std::floor(x / n);
        const double t = f < FDuty ? f / FDuty : (FDuty - f) / (1.0 - FDuty) + 1.0;
        return (FOffset - FAmplitude) + 2.0 * FAmplitude * t;
    }
    case fsSquare:
        // The first round(n × duty) points are high and the rest are low. For example, n = 10 and
        // duty 0.5 give five points at offset plus amplitude and five at offset minus amplitude.
        return x < RoundHalfUp(n * FDuty, 0) ? FOffset + FAmplitude : FOffset - FAmplitude;
    default: {
        // With a half period the points span 0 up to π·(n−1)/n instead of a full turn.
        const double m = FHalfPeriod ? 1.0 : 2.0;
        return std::sin((m * kPi) * x / n) * FAmplitude + FOffset;
    }
    }
}

void TKVMathFunction::Store(std::uint32_t code, int i)
{
    const int w = WordSize();
    std::uint8_t* p = FTable.data() + w * (FForward ? i : FCount - 1 - i);
    if (FLittleEndian) {
        // For a 4-byte word, little-endian takes the bytes at shifts 0, 8, 16 and 24, and the
        // other order takes them at 24, 16, 8 and 0.
        for (int k = 0; k < w; ++k)
            p[k] = ByteOf(code, 8 * k);
    } else {
        for (int k = 0; k < w; ++k)
            p[k] = ByteOf(code, 8 * (w - 1 - k));
    }
}

void TKVMathFunction::Build()
{
    // A zero count leaves no table, so Table() returns null and Size() returns 0.
    FTable.clear();
    FSize = 0;
    if (FCount == 0)
        return;
    FSize = WordSize() * FCount;
    FTable.assign(static_cast<std::size_t>(FSize), 0);
    for (int i = 0; i < FCount; ++i)
        Store(CodeFromDouble(RoundHalfUp(Value(i), 0)), i);
}

} // namespace Vo
