#include "model/KelvoLFM.h"

#include <cmath>

#include "model/ValueCodes.h"
#include "model/WordBytes.h"

namespace Vo {

namespace {

enum : std::uint8_t {
    kOpControl = 0x00,
    kOpUpperFrequency = 0x06,
    kOpFall = 0x07,
    kOpRise = 0x08,
    kOpStart = 0x83,
    kOpRiseDwell = 0x85,
    kOpFallDwell = 0x86,
};

constexpr double kWordScale = 1073741824.0; // 2^30
constexpr double kTimeScale = 10000000.0;   // 10^7
constexpr double kMaxDenominator = 255.0;
constexpr double kMaxQuotient = 4294967295.0;
constexpr double kMaxStep = 4294967295.0; // the ramp frame carries 32 bits of P

// Half of the two times, their sum wrapping at 32 bits as the instrument's counter does.
std::uint32_t HalfSum(std::uint32_t a, std::uint32_t b)
{
    return static_cast<std::uint32_t>(a + b) / 2;
}

} // namespace

TRational BestRational(double x, double y, double limP, double limQ)
{
    TRational result;
    double p1 = 1.0, q1 = 0.0, p2 = 0.0, q2 = 1.0;
    // A non-finite value would never reach 0 and the loop would not end.
    while (x != 0.0 && y != 0.0 && std::isfinite(x) && std::isfinite(y)) {
        // A quotient outside 32 bits would be cut to meaningless low bits, and the expansion
        // could then swap the same two values for ever: the fraction ends before it.
        const double a = std::trunc(x / y);
        if (!(a >= 0.0 && a <= kMaxQuotient))
            break;
        const double remainder = x - y * a;
        x = y;
        y = remainder;
        const double p = p1 * a + p2;
        const double q = q1 * a + q2;
        if ((limP != 0.0 && p > limP) || (limQ != 0.0 && q > limQ))
            break;
        p2 = p1;
        q2 = q1;
        p1 = p;
        q1 = q;
        result = {p, q};
    }
    return result;
}

TKelvoLFM::TKelvoLFM(TKelvoChannel* channel)
    : TKelvoChannelBaseCenter(channel), FUpperFreq(channel->GetFrequency())
{
}

TKelvoLFM::~TKelvoLFM() = default;

void TKelvoLFM::SendRamp(std::uint8_t code, double span, std::uint32_t time)
{
    const TRational r = BestRational(span * kWordScale, time * kTimeScale, kMaxStep, kMaxDenominator);
    const std::uint32_t q = CodeFromDouble(r.Q);
    const std::uint32_t p = CodeFromDouble(r.P);
    FChannel->SendChannelCommand(code, ByteOf(q, 0), ByteOf(p, 24), ByteOf(p, 16), ByteOf(p, 8), ByteOf(p, 0));
}

void TKelvoLFM::Apply(bool last)
{
    const bool channelB = FChannel->GetNumber() == 2;
    FChannel->SendChannelCommand(kOpControl, 0x06, 0xA0, 0x02, channelB ? 0x42 : 0x40);

    // An upper frequency below the lower one has no ramp: send that of a zero span.
    const double span = std::fmax(FUpperFreq - FChannel->GetFrequency(), 0.0);
    SendRamp(kOpRise, span, FT0);
    SendRamp(kOpFall, span, FT2);

    const std::uint32_t upper = Gen()->FreqToCode(FUpperFreq);
    FChannel->SendChannelCommand(kOpUpperFrequency, ByteOf(upper, 24), ByteOf(upper, 16), ByteOf(upper, 8),
                                 ByteOf(upper, 0));
    Gen()->SendUpdate(false);

    if (!last)
        return;
    const std::uint32_t rise = HalfSum(FT0, FT1);
    FChannel->SendChannelCommand(kOpRiseDwell, ByteOf(rise, 16), ByteOf(rise, 8), ByteOf(rise, 0));
    const std::uint32_t fall = HalfSum(FT2, FT3);
    FChannel->SendChannelCommand(kOpFallDwell, ByteOf(fall, 16), ByteOf(fall, 8), ByteOf(fall, 0));
    FChannel->SendChannelCommand(kOpStart);
}

} // namespace Vo
