/*
 * Builds the external-modulation frames for a channel and sends each one through the channel's
 * SendCommand. The parameter code comes from TKelvoIntModulation::ParamCode, so external and
 * internal modulation use the same mapping. SendCarrier sends the channel's current value of the
 * modulated parameter. Apply, SendPair and SendCoupled send depth and parameter code; SendPair and
 * Apply's paired case read the other channel's object through the generator.
 */
#include "model/KelvoExtModulation.h"

#include "model/KelvoIntModulation.h"
#include "model/ValueCodes.h"
#include "model/WordBytes.h"

namespace Vo {

namespace {

enum : std::uint8_t {
    kOpCarrier = 0x29,
    kOpSingle = 0x8B,
    kOpSingleWithPartnerDepth = 0x91,
    kOpPair = 0x8F,
    kOpCoupled = 0xB2,
    kOpPlaceholder = 0xFF, // replaced before sending: these codes are not translated for channel B
};

} // namespace

TKelvoExtModulation::TKelvoExtModulation(TKelvoChannel* channel) : TKelvoChannelBaseCenter(channel) {}
TKelvoExtModulation::~TKelvoExtModulation() = default;

std::uint8_t TKelvoExtModulation::ParamCode() const
{
    return TKelvoIntModulation::ParamCode(FParam);
}

void TKelvoExtModulation::SendCarrier()
{
    const TKelvo& gen = *Gen();
    switch (FParam) {
    case kpFrequency: {
        // Frequency goes out as a 32-bit word in four bytes, most significant first; level and
        // phase codes go out as two bytes, high then low, so level code 16383 (0x3FFF) sends 0x3F,
        // 0xFF.
        const std::uint32_t word = gen.FreqToCode(FChannel->GetFrequency());
        FChannel->SendCommand(
            MakeCommand(0, kOpCarrier, ByteOf(word, 24), ByteOf(word, 16), ByteOf(word, 8), ByteOf(word, 0)));
        break;
    }
    case kpLevel: {
        const std::uint32_t code = LevelToCode(FChannel->GetLevel());
        FChannel->SendCommand(MakeCommand(0, kOpCarrier, ByteOf(code, 8), ByteOf(code, 0)));
        break;
    }
    case kpPhase: {
        const std::uint32_t code = PhaseToCode(FChannel->GetPhase());
        FChannel->SendCommand(MakeCommand(0, kOpCarrier, ByteOf(code, 8), ByteOf(code, 0)));
        break;
    }
    // Any other parameter sends nothing.
    default:
        break;
    }
}

void TKelvoExtModulation::Apply()
{
    TKelvo& gen = *Gen();
    // Both branches below overwrite Code and Data, so the placeholder never leaves this method.
    TKelvoCommand command = MakeCommand(FChannel->GetNumber(), kOpPlaceholder);
    // Only channel number 1 with the kcExtDepthPair bit sends its own depth followed by channel
    // B's. Data is always five bytes, padded with zeros.
    if (FChannel->GetNumber() == 1 && (gen.GetCoupling() & kcExtDepthPair)) {
        command.Code = kOpSingleWithPartnerDepth;
        command.Data = {FDepth, gen.ChannelB()->ExtModulation()->GetDepth(), ParamCode(), 0, 0};
    } else {
        command.Code = kOpSingle;
        command.Data = {FDepth, ParamCode(), 0, 0, 0};
    }
    FChannel->SendCommand(command);
}

void TKelvoExtModulation::SendPair()
{
    TKelvo& gen = *Gen();
    const TKelvoExtModulation& a = *gen.ChannelA()->ExtModulation();
    const TKelvoExtModulation& b = *gen.ChannelB()->ExtModulation();
    // Both operands are read from the generator, not this object, so the frame is the same
    // whichever channel's object sends it.
    FChannel->SendCommand(MakeCommand(0, kOpPair, a.FDepth, a.ParamCode(), b.FDepth, b.ParamCode()));
}

void TKelvoExtModulation::SendCoupled()
{
    FChannel->SendCommand(MakeCommand(0, kOpCoupled, FDepth, ParamCode()));
}

} // namespace Vo
