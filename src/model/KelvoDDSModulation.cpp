/*
 * Drives a channel's DDS modulation in one of two ways chosen by FKeying. Keying sends a control
 * frame, one segment frame of hold time per symbol, then each symbol's frequency or phase word.
 * Table modulation chooses a point count and step rate from the modulation frequency, sets up the
 * owned TKVMathFunction with an offset and amplitude taken from the channel and the deviation, and
 * uploads the built table. Both paths send their uploads between SendUpdate(false) and
 * SendUpdate(true), except keying with FAltEnd set, which ends on the kOpAltEnd frame instead. The
 * function's build flags are fixed once in the constructor; ApplyTable changes only the half
 * period, offset, amplitude and count.
 */
#include "model/KelvoDDSModulation.h"

#include <cmath>

#include "model/ValueCodes.h"
#include "model/WordBytes.h"

namespace Vo {

namespace {

enum : std::uint8_t {
    kOpControl = 0x00,
    kOpSegment = 0x07, // 0x07..0x0A: one per symbol
    kOpBlockHeader = 0x30,
    kOpSegmentSelect = 0x40,
    kOpAltEnd = 0xE6,
};

enum : std::uint8_t {
    kModeKeying = 0x0E,
    kModeTable = 0x02,
};

constexpr double kStepClockHz = 100000000.0;
constexpr std::uint32_t kFirstPoints = 1024;
constexpr int kPhaseShift = 18; // the phase code fills the top 14 bits of the word
constexpr std::uint32_t kKeyTimeUnit = 20;

// Per symbol: the two bytes after the time in its segment frame.
constexpr std::uint8_t kSegmentTail[TKelvoDDSModulation::kSymbols][2] = {
    {0x01, 0x00}, {0x03, 0x08}, {0x05, 0x10}, {0x07, 0x18}};

bool ValidSymbol(int k)
{
    return k >= 0 && k < TKelvoDDSModulation::kSymbols;
}

// Step rate nearest to `ticks`, inside what the segment frame can carry.
std::uint32_t RateFor(double ticks)
{
    // The result is clamped to 1..kMaxRate. For example, 0.3 ticks rounds to 0 and becomes 1, and
    // 70000 becomes 65535.
    const std::int64_t rate = Int64FromDouble(RoundHalfUp(ticks, 0));
    if (rate < 1)
        return 1;
    return rate > TKelvoDDSModulation::kMaxRate ? TKelvoDDSModulation::kMaxRate : static_cast<std::uint32_t>(rate);
}

} // namespace

TKelvoDDSModulation::TKelvoDDSModulation(TKelvoChannel* channel)
    : TKelvoChannelBaseCenter(channel), FFunction(std::make_unique<TKVMathFunction>())
{
    // Auto-build is off, so UploadTable must call Build itself before reading the table.
    FFunction->SetAutoBuild(false);
    FFunction->SetHalfPeriod(FHalfPeriod);
    FFunction->SetLittleEndian(false);
    FFunction->SetForward(false);
    FFunction->SetWide(1);
}

TKelvoDDSModulation::~TKelvoDDSModulation() = default;

bool TKelvoDDSModulation::SetKeying(int keying)
{
    // The check relies on the keying values running 0..2 in enum order.
    if (keying < kkTwoSymbols || keying > kkTable)
        return false;
    FKeying = keying;
    return true;
}

bool TKelvoDDSModulation::SetParam(int param)
{
    if (param != kpFrequency && param != kpPhase)
        return false;
    FParam = param;
    return true;
}

bool TKelvoDDSModulation::SetKeyFreq(int k, double hz)
{
    if (!ValidSymbol(k))
        return false;
    // The value itself is not range-checked here; only the index is. SetKeyPhase and SetKeyTime
    // work the same way.
    FKeyFreq[static_cast<std::size_t>(k)] = hz;
    return true;
}

bool TKelvoDDSModulation::SetKeyPhase(int k, double deg)
{
    if (!ValidSymbol(k))
        return false;
    FKeyPhase[static_cast<std::size_t>(k)] = deg;
    return true;
}

bool TKelvoDDSModulation::SetKeyTime(int k, std::uint32_t time)
{
    if (!ValidSymbol(k))
        return false;
    FKeyTime[static_cast<std::size_t>(k)] = time;
    return true;
}

bool TKelvoDDSModulation::SetMinPoints(std::uint16_t points)
{
    if (points < 1 || points > kFirstPoints)
        return false;
    FMinPoints = points;
    return true;
}

std::uint8_t TKelvoDDSModulation::ControlByte() const
{
    return FParam == kpPhase ? 0xC6 : 0x86;
}

void TKelvoDDSModulation::SendControl(std::uint8_t ctl, std::uint8_t mode)
{
    // Channel 2 gets different bytes in the second and fourth positions of the control frame.
    const bool channelB = FChannel->GetNumber() == 2;
    FChannel->SendChannelCommand(kOpControl, ctl, channelB ? 0x80 : 0x00, mode, channelB ? 0x42 : 0x40);
}

void TKelvoDDSModulation::Apply()
{
    if (FKeying == kkTwoSymbols || FKeying == kkFourSymbols)
        ApplyKeying();
    if (FKeying == kkTable)
        ApplyTable();
}

void TKelvoDDSModulation::ApplyKeying()
{
    const int symbols = FKeying == kkFourSymbols ? 4 : 2;
    std::uint8_t ctl = ControlByte();
    SendControl(ctl, kModeKeying);
    for (int k = 0; k < symbols; ++k) {
        // Integer division by 20: a time of 1000 gives 50, and any time under 20 gives 0. Only the
        // low 16 bits of r are sent, low byte first.
        const std::uint32_t r = FKeyTime[static_cast<std::size_t>(k)] / kKeyTimeUnit;
        FChannel->SendChannelCommand(static_cast<std::uint8_t>(kOpSegment + k), ByteOf(r, 0), ByteOf(r, 8),
                                     kSegmentTail[k][0], kSegmentTail[k][1]);
    }
    Gen()->SendUpdate(false);
    for (int k = 0; k < symbols; ++k)
        UploadSymbol(k);

    // The symbol-count bits are added after the upload, for the closing control frame only.
    ctl |= symbols == 4 ? 0x30 : 0x20;
    if (FAltEnd) {
        FChannel->SendChannelCommand(kOpAltEnd);
        // This path returns without the final control frame and without SendUpdate(true).
        return;
    }
    SendControl(ctl, kModeKeying);
    Gen()->SendUpdate(true);
}

void TKelvoDDSModulation::UploadSymbol(int k)
{
    if (!ValidSymbol(k))
        return;
    const auto index = static_cast<std::size_t>(k);
    // Selects the segment from k's two bits: k = 2 sends (1, 0), and k = 3 sends (1, 1).
    FChannel->SendChannelCommand(kOpSegmentSelect, static_cast<std::uint8_t>((k & 2) / 2),
                                 static_cast<std::uint8_t>(k & 1));
    // A phase symbol's word is its phase code shifted into the top 14 bits; a frequency symbol
    // uses the generator's frequency word.
    const std::uint32_t word = FParam == kpPhase ? PhaseToCode(FKeyPhase[index]) << kPhaseShift
                                                 : Gen()->FreqToCode(FKeyFreq[index]);
    FChannel->SendChannelCommand(kOpBlockHeader, 0x00, 0x08);
    // The same word appears twice in the 8-byte block, most significant byte first each time.
    const std::uint8_t block[8] = {ByteOf(word, 24), ByteOf(word, 16), ByteOf(word, 8), ByteOf(word, 0),
                                   ByteOf(word, 24), ByteOf(word, 16), ByteOf(word, 8), ByteOf(word, 0)};
    Gen()->WriteBlock(block, sizeof block);
}

void TKelvoDDSModulation::ComputeGeometry()
{
    // For example, 1000 Hz gives 100000 ticks, or 50000 when FHalfPeriod is set.
    double period = kStepClockHz / FModFrequency;
    if (FHalfPeriod)
        period *= 0.5;

    // The rate is kept inside 1..65535, so every product below fits 32 bits.
    const auto error = [period](std::uint32_t points, std::uint32_t rate) {
        return std::fabs(static_cast<double>(points * rate) - period);
    };
    std::uint32_t points = kFirstPoints;
    std::uint32_t rate = RateFor(period / kFirstPoints);
    // With a period of 100000 ticks, 1024 points need 97.66 ticks and so a rate of 98, giving
    // 100352 (an error of 352). The search later finds 1000 × 100 with no error, and 800 × 125
    // ties with it, so 1000 points are kept.
    double best = error(points, rate);
    // Downwards, and only a strictly smaller error wins: ties keep the larger table.
    for (std::uint32_t i = kFirstPoints - 1; i >= FMinPoints; --i) {
        const std::uint32_t ri = RateFor(period / i);
        const double ei = error(i, ri);
        if (ei < best) {
            points = i;
            rate = ri;
            best = ei;
        }
    }
    FPoints = static_cast<std::uint16_t>(points);
    FRate = rate;
}

void TKelvoDDSModulation::ApplyTable()
{
    ComputeGeometry();
    // A half-period table is only asked for when the function is a sine; otherwise the function's
    // half-period flag is cleared.
    const bool half = FFunction->IsSine() && FHalfPeriod;
    FFunction->SetHalfPeriod(half);

    const TKelvo& gen = *Gen();
    if (FParam == kpPhase) {
        FFunction->SetOffset(PhaseToCode(FChannel->GetPhase()) << kPhaseShift);
        FFunction->SetAmplitude(PhaseToCode(FPhaseDeviation) << kPhaseShift);
    } else {
        FFunction->SetOffset(gen.FreqToCode(FChannel->GetFrequency()));
        FFunction->SetAmplitude(gen.FreqToCode(FFreqDeviation));
    }
    FFunction->SetCount(FPoints);

    SendControl(ControlByte(), kModeTable);
    FChannel->SendChannelCommand(kOpSegmentSelect);
    const std::uint32_t last = FPoints - 1u;
    // The rate goes low byte first. The last index, at most 1023 because FPoints ≤ 1024, fits 10
    // bits, so only 2 bits of its high byte are kept.
    FChannel->SendChannelCommand(kOpSegment, ByteOf(FRate, 0), ByteOf(FRate, 8), ByteOf(last, 0),
                                 ByteOf(last, 8) & 0x03, half ? 0x60 : 0x80);
    Gen()->SendUpdate(false);
    UploadTable();
    Gen()->SendUpdate(true);
}

void TKelvoDDSModulation::UploadTable()
{
    FFunction->Build();
    const auto size = static_cast<std::uint32_t>(FFunction->Size());
    // The size header is sent even for an empty table, high byte first; the block itself is only
    // written when there is data.
    FChannel->SendChannelCommand(kOpBlockHeader, ByteOf(size, 8), ByteOf(size, 0));
    if (size > 0)
        Gen()->WriteBlock(FFunction->Table(), size);
}

} // namespace Vo
