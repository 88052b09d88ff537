/*
 * Sends one channel's tuning setup. Apply sends the channel's sine frames through ApplySine, then
 * a 0x29 centre frame with the tuned parameter's current value, then a depth frame whose opcode
 * selects the parameter. For level tuning, a level above LevelLimit raises keTuningLevelWarning
 * when FWarn is set, and the frames are sent either way.
 */
#include "model/KelvoTuner.h"

#include "model/ValueCodes.h"
#include "model/WordBytes.h"

namespace Vo {

namespace {

enum : std::uint8_t {
    kOpCentre = 0x29,
    kOpFrequencyDepth = 0x81,
    kOpLevelDepth = 0x82,
    kOpPhaseDepth = 0x84,
};

} // namespace

TKelvoTuner::TKelvoTuner(TKelvoChannel* channel) : TKelvoChannelBaseCenter(channel) {}
TKelvoTuner::~TKelvoTuner() = default;

double TKelvoTuner::LevelLimit() const
{
    // The shift count wraps modulo 32, as the instrument's controller computes it; unsigned, so
    // depths above 21 give a tiny step rather than a negative one.
    const unsigned shift = (21u - FDepth) & 31u;
    // Depth 20 gives shift 1 and a limit of 50. Depth 0 gives 100 - 100/2^21 ≈ 99.99995. Depth 21
    // gives 0. Depth 22 wraps to shift 31 and a limit just under 100.
    return 100.0 - 100.0 / static_cast<double>(std::uint32_t{1} << shift);
}

void TKelvoTuner::Apply()
{
    // The warning does not stop the frames below.
    if (FParam == kpLevel && FChannel->GetLevel() > LevelLimit() && FWarn)
        RaiseEvent(keTuningLevelWarning);

    // The sine frames must reach the instrument before the centre and depth frames.
    FChannel->ApplySine();

    switch (FParam) {
    case kpFrequency: {
        // The frequency centre is a four-byte word; level and phase centres are two bytes.
        const std::uint32_t word = Gen()->FreqToCode(FChannel->GetFrequency());
        FChannel->SendChannelCommand(kOpCentre, ByteOf(word, 24), ByteOf(word, 16), ByteOf(word, 8),
                                     ByteOf(word, 0));
        FChannel->SendChannelCommand(kOpFrequencyDepth, FDepth);
        break;
    }
    case kpLevel: {
        const std::uint32_t code = LevelToCode(FChannel->GetLevel());
        FChannel->SendChannelCommand(kOpCentre, ByteOf(code, 8), ByteOf(code, 0));
        FChannel->SendChannelCommand(kOpLevelDepth, FDepth);
        break;
    }
    case kpPhase: {
        const std::uint32_t code = PhaseToCode(FChannel->GetPhase());
        FChannel->SendChannelCommand(kOpCentre, ByteOf(code, 8), ByteOf(code, 0));
        FChannel->SendChannelCommand(kOpPhaseDepth, FDepth);
        break;
    }
    default:
        break;
    }
}

} // namespace Vo
