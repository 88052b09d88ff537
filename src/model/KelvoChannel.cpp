/*
 * Holds one output's sine settings and mode, and sends them to the instrument as frames carrying
 * the channel's number. Each setter refuses an unchanged or out-of-range value, stores an accepted
 * one and tells the generator through OnSettingsChanged. Opening a channel, or changing the mode
 * of an open one, can close the partner channel when their two modes conflict. Each apply step
 * sends the sine frames first (output on, frequency, level, phase) and then hands over to the mode
 * object, except StartIntModCoupled, SendIntModPairGo and the external-modulation pair and coupled
 * sends, which skip the sine frames.
 */
#include "model/KelvoChannel.h"

#include "model/KelvoDDSModulation.h"
#include "model/KelvoExtModulation.h"
#include "model/KelvoIntModulation.h"
#include "model/KelvoLFM.h"
#include "model/KelvoTuner.h"
#include "model/ValueCodes.h"

namespace Vo {

namespace {

enum : std::uint8_t {
    kOpOutputOn = 0xF1,
    kOpOutputOff = 0xF2,
    kOpFrequency = 0x04,
    kOpLevel = 0x02,
    kOpPhase = 0x05,
    kOpIntModPairGo = 0x9A,
    kOpIntModSingleStart = 0x87,
    kOpIntModDualStart = 0x97,
    kOpIntModCoupledStart = 0xB0,
};

// Shifts and truncates to the low 8 bits, so a shift of 24 gives the top byte of a 32-bit word and
// 0 the bottom one.
constexpr std::uint8_t Byte(std::uint32_t value, int shift) { return static_cast<std::uint8_t>(value >> shift); }

// The partner's modes that a channel entering `mode` closes.
bool ClosesPartner(int mode, int partnerMode)
{
    // The table is not symmetric: entering cmTuning closes a partner in cmTuning, but entering
    // cmIntModulation leaves a partner in cmIntModulation open. Entering cmLFM closes a partner in
    // cmTuning, cmIntModulation or cmExtModulation. Entering cmSine or cmDDSModulation never
    // closes the partner.
    switch (mode) {
    case cmTuning:
        return partnerMode == cmTuning || partnerMode == cmIntModulation || partnerMode == cmExtModulation ||
               partnerMode == cmLFM;
    case cmIntModulation:
        return partnerMode == cmTuning || partnerMode == cmExtModulation || partnerMode == cmLFM ||
               partnerMode == cmDDSModulation;
    case cmExtModulation:
        return partnerMode == cmTuning || partnerMode == cmIntModulation || partnerMode == cmLFM;
    case cmLFM:
        return partnerMode != cmSine && partnerMode != cmLFM && partnerMode != cmDDSModulation;
    default:
        return false;
    }
}

} // namespace

TKelvoChannel::TKelvoChannel(TKelvo* gen) : TKelvoBaseCenter(gen)
{
    // Each mode object keeps this channel as a raw pointer, so none of them may outlive it.
    FTuner = std::make_unique<TKelvoTuner>(this);
    FIntModulation = std::make_unique<TKelvoIntModulation>(this);
    FExtModulation = std::make_unique<TKelvoExtModulation>(this);
    FLFM = std::make_unique<TKelvoLFM>(this);
    FDDSModulation = std::make_unique<TKelvoDDSModulation>(this);
}

TKelvoChannel::~TKelvoChannel()
{
    // The mode objects are destroyed in reverse order of construction while the channel they point
    // to is still whole.
    FDDSModulation.reset();
    FLFM.reset();
    FExtModulation.reset();
    FIntModulation.reset();
    FTuner.reset();
}

// A NaN compares false both ways, so it fails every range check below.
bool TKelvoChannel::SetFrequency(double hz)
{
    // Setting the current value again counts as a refusal, so the generator is not told of a
    // change that did not happen.
    if (hz == FFrequency || !(hz >= kMinFrequency && hz <= kMaxFrequency))
        return false;
    FFrequency = hz;
    FGen->OnSettingsChanged();
    return true;
}

bool TKelvoChannel::SetLevel(double percent)
{
    // The lower bound is exclusive: 0 % is refused and 100 % accepted.
    if (percent == FLevel || !(percent > 0.0 && percent <= 100.0))
        return false;
    FLevel = percent;
    FGen->OnSettingsChanged();
    return true;
}

bool TKelvoChannel::SetPhase(double deg)
{
    // 360 is refused, so the phase stays within one turn, 0 up to but not including 360 degrees.
    if (deg == FPhase || !(deg >= 0.0 && deg < 360.0))
        return false;
    FPhase = deg;
    FGen->OnSettingsChanged();
    return true;
}

void TKelvoChannel::SetMode(int mode)
{
    // A closed channel's new mode is stored and raises keModeChanged, but the generator is only
    // told when the output is open.
    if (mode == FMode)
        return;
    StoreMode(mode);
    ClosePartnerOnConflict();
    if (FOpen)
        FGen->OnSettingsChanged();
}

void TKelvoChannel::SetOpen(bool open)
{
    if (open == FOpen)
        return;
    StoreOpen(open);
    // Closing a channel never closes the partner, because the conflict check requires this channel
    // to be open.
    ClosePartnerOnConflict();
    FGen->OnSettingsChanged();
}

void TKelvoChannel::StoreMode(int mode)
{
    FMode = mode;
    RaiseEvent(keModeChanged);
}

void TKelvoChannel::StoreOpen(bool open)
{
    FOpen = open;
    RaiseEvent(keOutputChanged);
}

void TKelvoChannel::ClosePartnerOnConflict()
{
    if (FOpen && FPartner && ClosesPartner(FMode, FPartner->FMode))
        FPartner->StoreOpen(false);
}

unsigned TKelvoChannel::SendChannelCommand(std::uint8_t code, std::uint8_t d0, std::uint8_t d1, std::uint8_t d2,
                                           std::uint8_t d3, std::uint8_t d4)
{
    return SendCommand(MakeCommand(GetNumber(), code, d0, d1, d2, d3, d4));
}

void TKelvoChannel::SendOutputOn(bool on)
{
    SendChannelCommand(on ? kOpOutputOn : kOpOutputOff);
}

void TKelvoChannel::SendFrequency()
{
    const std::uint32_t word = FGen->FreqToCode(FFrequency);
    // The 32-bit frequency word goes most significant byte first.
    SendChannelCommand(kOpFrequency, Byte(word, 24), Byte(word, 16), Byte(word, 8), Byte(word, 0));
}

void TKelvoChannel::SendLevel()
{
    // Only the low 16 bits of the code are sent, high byte first; SendPhase does the same.
    const std::uint32_t code = LevelToCode(FLevel);
    SendChannelCommand(kOpLevel, Byte(code, 8), Byte(code, 0));
}

void TKelvoChannel::SendPhase()
{
    const std::uint32_t code = PhaseToCode(FPhase);
    SendChannelCommand(kOpPhase, Byte(code, 8), Byte(code, 0));
}

void TKelvoChannel::ApplySine()
{
    SendOutputOn(true);
    SendFrequency();
    SendLevel();
    SendPhase();
}

void TKelvoChannel::ApplyTuning()
{
    FTuner->Apply();
}

void TKelvoChannel::ApplyIntModSingle()
{
    ApplySine();
    FIntModulation->Prepare(true);
    FIntModulation->Upload(true);
    FIntModulation->Start(kOpIntModSingleStart);
}

void TKelvoChannel::ApplyIntModDual()
{
    ApplySine();
    FIntModulation->Prepare(false);
    FIntModulation->Upload(false);
    FIntModulation->Start(kOpIntModDualStart);
}

void TKelvoChannel::StartIntModCoupled()
{
    // Unlike ApplyIntModSingle, no sine frames are sent first.
    FIntModulation->Prepare(true);
    FIntModulation->Upload(true);
    FIntModulation->Start(kOpIntModCoupledStart);
}

void TKelvoChannel::SendIntModPairGo()
{
    SendChannelCommand(kOpIntModPairGo);
}

void TKelvoChannel::ApplyExtModSingle()
{
    ApplySine();
    FExtModulation->SendCarrier();
    FExtModulation->Apply();
}

void TKelvoChannel::ApplyExtModCarrier()
{
    ApplySine();
    FExtModulation->SendCarrier();
}

void TKelvoChannel::SendExtModPair()
{
    FExtModulation->SendPair();
}

void TKelvoChannel::SendExtModCoupled()
{
    FExtModulation->SendCoupled();
}

void TKelvoChannel::ApplyLFM(bool last)
{
    ApplySine();
    FLFM->Apply(last);
}

void TKelvoChannel::ApplyDDSModulation()
{
    ApplySine();
    FDDSModulation->Apply();
}

} // namespace Vo
