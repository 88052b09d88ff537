/*
 * Sizes, builds, sends and times the internal-modulation table of one channel. Prepare picks the
 * point count with PointsFor, sets FTableBytes and builds the table in the owned TKVMathFunction
 * around the channel's current value. Upload sends the header and that table, then sets FDivider,
 * and Start sends FDivider, so the calls must run Prepare, Upload, Start. The static timing
 * helpers let callers test a modulation frequency before anything is sent.
 */
#include "model/KelvoIntModulation.h"

#include <climits>
#include <cmath>

#include "model/DividerOverflowError.h"
#include "model/ValueCodes.h"
#include "model/WordBytes.h"

namespace Vo {

namespace {

enum : std::uint8_t {
    kOpTableHeader = 0x20,
};

// Dual mode halves this memory, so each channel gets 4096 bytes and channel B's half starts at
// 0x1000.
constexpr int kTableMemory = 8192;         // bytes, all of it for one channel
constexpr std::uint32_t kChannelBHalf = 0x1000; // channel B's half in a dual start
constexpr std::int64_t kDividerBase = 0x10000;
// The shortest point is 0x10000 - 0xFF80 = 128 ticks for one channel and 0x10000 - 0xFF00 = 256
// ticks for two.
constexpr std::int64_t kSingleDividerMax = 0xFF80;
constexpr std::int64_t kDualDividerMax = 0xFF00;

// Keeps the floored point count within int: a negative count gives 0, and a count above INT_MAX
// gives INT_MAX.
int ClampToCount(std::int64_t value)
{
    if (value < 0)
        return 0;
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

} // namespace

TKelvoIntModulation::TKelvoIntModulation(TKelvoChannel* channel)
    : TKelvoChannelBaseCenter(channel), FFunction(std::make_unique<TKVMathFunction>())
{
    // Prepare calls Build itself after setting offset, amplitude and count.
    FFunction->SetAutoBuild(false);
    FFunction->SetHalfPeriod(false);
    FFunction->SetLittleEndian(false);
    FFunction->SetForward(true);
    FFunction->SetWide(0);
}

TKelvoIntModulation::~TKelvoIntModulation() = default;

std::uint8_t TKelvoIntModulation::ParamCode(int param)
{
    switch (param) {
    case kpFrequency:
        return 3;
    case kpLevel:
        return 1;
    case kpPhase:
        return 2;
    default:
        return 0;
    }
}

int TKelvoIntModulation::MaxPoints(double fmod, bool single, bool freq)
{
    // The ticks per point are 512 for frequency words and 288 for codes, doubled when two channels
    // share. For example, at 1000 Hz, single, frequency: floor(88473600 / 512000) = 172 points.
    double k = freq ? 512.0 : 288.0;
    if (!single)
        k *= 2.0;
    // A zero fmod gives infinity, which saturates to INT_MAX; a negative fmod gives 0.
    return ClampToCount(Int64FromDouble(std::floor(kTimerHz / (k * fmod))));
}

unsigned TKelvoIntModulation::ComputeDivider(double fmod, bool single, bool freq, int count)
{
    if (count == 0)
        count = MaxPoints(fmod, single, freq);
    // Not one point fits the period: no divider can time the table.
    if (count == 0)
        throw TDividerOverflowError();
    // Example: 172 points at 1000 Hz gives t = ceil(514.38) = 515, so the divider is 65536 - 515 =
    // 65021, which is within 0xFF80.
    const std::int64_t t = Int64FromDouble(std::ceil(kTimerHz / (static_cast<double>(count) * fmod)));
    // A point longer than 65536 ticks has no divider, however the word would wrap.
    const std::int64_t divider = kDividerBase - t;
    if (divider < 0 || divider > (single ? kSingleDividerMax : kDualDividerMax))
        throw TDividerOverflowError();
    return static_cast<unsigned>(divider);
}

int TKelvoIntModulation::PointsFor(double fmod, bool single, bool freq)
{
    // Frequency tables use 4 bytes a point and code tables 2, so one channel holds at most 2048 or
    // 4096 points. At 1 Hz, MaxPoints is 172800, so the count is capped at 2048.
    const int memory = single ? kTableMemory : kTableMemory / 2;
    const int points = memory / (freq ? 4 : 2);
    const int m = MaxPoints(fmod, single, freq);
    return m < points ? m : points;
}

bool TKelvoIntModulation::CanTime(double fmod, bool single, bool freq)
{
    // Rejects zero, negative and NaN frequencies before any division.
    if (!(fmod > 0.0))
        return false;
    try {
        ComputeDivider(fmod, single, freq, PointsFor(fmod, single, freq));
        return true;
    } catch (const TDividerOverflowError&) {
        return false;
    }
}

void TKelvoIntModulation::CheckTiming(bool single) const
{
    ComputeDivider(FModFrequency, single, FParam == kpFrequency, PlannedPoints(single));
}

double TKelvoIntModulation::LowestModFrequency(bool single, bool freq)
{
    // the whole memory at the longest point the divider can time
    const int points = (single ? kTableMemory : kTableMemory / 2) / (freq ? 4 : 2);
    // Single with frequency words: 88473600 / (2048 * 65536) ≈ 0.659 Hz.
    return kTimerHz / (static_cast<double>(points) * static_cast<double>(kDividerBase));
}

double TKelvoIntModulation::HighestModFrequency(bool single, bool freq)
{
    // one point of the shortest time a table point may last
    const double k = (freq ? 512.0 : 288.0) * (single ? 1.0 : 2.0);
    // Single with frequency words: 172800 Hz, where the table has one point and the divider is
    // 65536 - 512.
    return kTimerHz / k;
}

void TKelvoIntModulation::Prepare(bool single)
{
    const bool freq = FParam == kpFrequency;
    const int w = freq ? 4 : 2;
    // SetWide follows the same choice of word size as w.
    FFunction->SetWide(freq ? 1 : 0);
    FPointCount = PlannedPoints(single);
    FTableBytes = w * FPointCount;

    const TKelvo& gen = *Gen();
    switch (FParam) {
    case kpFrequency:
        // The offset is the channel's present value and the amplitude is the deviation, both in
        // instrument codes.
        FFunction->SetOffset(gen.FreqToCode(FChannel->GetFrequency()));
        FFunction->SetAmplitude(gen.FreqToCode(FFreqDeviation));
        break;
    case kpLevel:
        FFunction->SetOffset(LevelToCode(FChannel->GetLevel()));
        // The AM amplitude is FAMDepth percent of the channel's level: 50 % depth at 80 % level
        // gives the code of 40 %.
        FFunction->SetAmplitude(LevelToCode(FAMDepth * FChannel->GetLevel() * 0.01));
        break;
    case kpPhase:
        FFunction->SetOffset(PhaseToCode(FChannel->GetPhase()));
        FFunction->SetAmplitude(PhaseToCode(FPhaseDeviation));
        break;
    default:
        break;
    }
    FFunction->SetCount(FPointCount);
    FFunction->Build();
}

void TKelvoIntModulation::Upload(bool single)
{
    const int number = FChannel->GetNumber();
    const std::uint32_t addr = !single && number == 2 ? kChannelBHalf : 0;
    const auto bytes = static_cast<std::uint32_t>(FTableBytes);
    // The channel 2 header carries the start and end address, and any other channel sends only the
    // length. For example, dual mode with 172 frequency points gives 688 bytes, ending at 0x12B0.
    if (number == 2) {
        const std::uint32_t end = addr + bytes;
        FChannel->SendChannelCommand(kOpTableHeader, ByteOf(addr, 8), ByteOf(addr, 0), ByteOf(end, 8),
                                     ByteOf(end, 0));
    } else {
        FChannel->SendChannelCommand(kOpTableHeader, ByteOf(bytes, 8), ByteOf(bytes, 0));
    }
    // An empty table sends no block.
    if (FFunction->Size() > 0)
        Gen()->WriteBlock(FFunction->Table(), static_cast<std::uint32_t>(FFunction->Size()));
    // Uses Prepare's FPointCount, the same count CheckTiming uses while FModFrequency is
    // unchanged.
    FDivider = ComputeDivider(FModFrequency, single, FParam == kpFrequency, FPointCount);
}

void TKelvoIntModulation::Start(std::uint8_t code)
{
    // The start frame carries the divider high byte, the divider low byte, the constant 8 and the
    // parameter code.
    FChannel->SendChannelCommand(code, ByteOf(FDivider, 8), ByteOf(FDivider, 0), 8, ParamCode(FParam));
}

} // namespace Vo
