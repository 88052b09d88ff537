/*
 * Implements the generator. It builds frames and translates channel B's opcodes, writes frames and
 * blocks through the attached link, and reacts to link events. Setting changes arrive at
 * OnSettingsChanged, which either runs the apply pass at once or marks the settings pending. The
 * pass resets the device and then sends the open channels mode by mode in a fixed order, with
 * coupling deciding single, dual or coupled frames. Every frame is followed by a timed wait during
 * which keWaitTick goes to the sink, and TWaitScope publishes when that wait ends.
 */
#include "model/Kelvo.h"

#include "model/DividerOverflowError.h"
#include "model/KelvoAPFVar.h"
#include "model/KelvoChannel.h"
#include "model/KelvoIntModulation.h"
#include "model/ValueCodes.h"

namespace Vo {

namespace {

// Channel B's opcode is channel A's plus this increment; 0 for codes shared by both channels.
constexpr std::array<std::uint8_t, 256> MakeChannelBIncrements()
{
    // Codes that are not listed keep an increment of 0. For example, channel B sends 0x00 as 0x10,
    // 0x20 as 0x21, 0x81 as 0xE1 and 0xF1 as 0xF9.
    std::array<std::uint8_t, 256> inc{};
    for (std::uint8_t code : {0x00, 0x02, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x40})
        inc[code] = 0x10;
    for (std::uint8_t code : {0x20, 0x29, 0x30})
        inc[code] = 0x01;
    for (std::uint8_t code : {0x81, 0x82, 0x84})
        inc[code] = 0x60;
    for (std::uint8_t code : {0x87, 0x88, 0x8B, 0x97})
        inc[code] = 0x02;
    for (std::uint8_t code : {0xF1, 0xF2})
        inc[code] = 0x08;
    return inc;
}

constexpr std::array<std::uint8_t, 256> kChannelBIncrement = MakeChannelBIncrements();

enum : std::uint8_t {
    kOpReset = 0xF0,
    kOpAPFSetup = 0xAE,
    kOpUpdateOn = 0x7F,
    kOpUpdateOff = 0x80,
};

} // namespace

TKelvoCommand MakeCommand(int channel, std::uint8_t code, std::uint8_t d0, std::uint8_t d1, std::uint8_t d2,
                          std::uint8_t d3, std::uint8_t d4, std::uint8_t length)
{
    TKelvoCommand command;
    command.Channel = channel;
    // Only channel 2 is translated; generator-level frames and channel A's frames keep the code as
    // given.
    command.Code = channel == 2 ? static_cast<std::uint8_t>(code + kChannelBIncrement[code]) : code;
    command.Data = {d0, d1, d2, d3, d4};
    command.Length = length;
    return command;
}

TKelvo::TKelvo() : FTicks(&DefaultTickSource())
{
    FChannelA = std::make_unique<TKelvoChannelA>(this);
    FChannelB = std::make_unique<TKelvoChannelB>(this);
    FChannelA->SetPartner(FChannelB.get());
    FChannelB->SetPartner(FChannelA.get());
    FClock = FRefClock * FClockMultiplier;
    FAPF = std::make_unique<TKelvoAPFVar>(this);
}

TKelvo::~TKelvo()
{
    FAPF.reset();
    FChannelB.reset();
    FChannelA.reset();
}

int TKelvo::RaiseEvent(int code)
{
    return FEventSink ? FEventSink->OnGeneratorEvent(this, code) : -1;
}

unsigned TKelvo::SendCommand(const TKelvoCommand& command)
{
    const auto bytes = command.Bytes();
    // A length beyond the six frame bytes is cut to six.
    const std::uint32_t length = command.Length < bytes.size() ? command.Length : bytes.size();
    WriteBlock(bytes.data(), length);

    const std::uint32_t t0 = FTicks->Now();
    const TWaitScope waiting(*this, t0 + static_cast<std::uint32_t>(FCommandWait));
    for (;;) {
        // The loop ends by the clock alone; the sink events only fill the time. The value returned
        // can exceed FCommandWait, for example 21 after a wait of 20.
        const std::uint32_t waited = TicksSince(t0, FTicks->Now());
        if (waited >= static_cast<std::uint32_t>(FCommandWait))
            return waited;
        RaiseEvent(keWaitTick);
    }
}

std::optional<std::chrono::steady_clock::time_point> TKelvo::WaitDueMoment() const
{
    // Outside a wait this is empty; inside one, the tick source's MomentOf decides.
    return FWaitDue ? FTicks->MomentOf(*FWaitDue) : std::nullopt;
}

bool TKelvo::WriteBlock(const void* data, std::uint32_t count)
{
    Link::IVoLink* link = GetConnectedLink();
    if (!link)
        return false;
    // Any result other than lrOk counts as a failure and returns true.
    return link->Write(data, count, nullptr, 0) != Link::lrOk;
}

bool TKelvo::ReadBlock(void* buffer, std::uint32_t count)
{
    Link::IVoLink* link = GetConnectedLink();
    if (!link)
        return false;
    return link->Read(buffer, count, nullptr) != Link::lrOk;
}

Link::IVoLink* TKelvo::GetConnectedLink() const
{
    return IsLinkConnected() ? FLink : nullptr;
}

bool TKelvo::IsLinkConnected() const
{
    return FLink && FLink->IsConnected();
}

void TKelvo::AttachLink(Link::IVoLink* link)
{
    // The previous link loses its sink so that its events no longer reach this generator;
    // attaching the same link again keeps it.
    if (FLink && FLink != link)
        FLink->SetEventSink(nullptr);
    FLink = link;
    if (link) {
        link->SetEventSink(this);
        // A link that was already connected gets the connect sequence here at once.
        if (link->IsConnected())
            DoConnected();
    }
}

void TKelvo::DoConnected()
{
    SendReset();
    if (FMode == kmAPFVar)
        SendAPFSetup();
    RaiseEvent(keConnected);
}

int TKelvo::OnLinkEvent(Link::IVoLink*, int code)
{
    switch (code) {
    case Link::leConnected:
        DoConnected();
        break;
    case Link::leDisconnecting:
        // From here on, OnSettingsChanged only marks settings pending instead of sending them.
        FAutoApply = false;
        SendReset(); // the device is still open
        RaiseEvent(keDisconnecting);
        break;
    case Link::leDisconnected:
        RaiseEvent(keDisconnected);
        break;
    default:
        break;
    }
    return 0;
}

void TKelvo::SetGenMode(TKelvoMode mode)
{
    // Choosing the mode already in force sends nothing; a real change resets the device before any
    // APF setup.
    if (mode == FMode)
        return;
    FMode = mode;
    SendReset();
    if (mode == kmAPFVar)
        SendAPFSetup();
    RaiseEvent(keGenModeChanged);
}

namespace {

struct TChannelPair {
    TKelvoChannel* first = nullptr;
    TKelvoChannel* second = nullptr;
};

// The channels that take part in a mode step: both (A first), one, or none.
TChannelPair SelectChannels(TKelvoChannel* a, TKelvoChannel* b, int mode)
{
    // A channel takes part only when it is open and in this mode. For example, with only B open in
    // sine mode the result is {B, null}.
    const bool useA = a->IsOpen() && a->GetMode() == mode;
    const bool useB = b->IsOpen() && b->GetMode() == mode;
    if (useA)
        return {a, useB ? b : nullptr};
    if (useB)
        return {b, nullptr};
    return {};
}

} // namespace

void TKelvo::CheckApply() const
{
    const auto im = SelectChannels(FChannelA.get(), FChannelB.get(), cmIntModulation);
    if (!im.first)
        return;
    // a coupled start times one table for the first channel only, as the pass sends it
    const bool coupled = (FCoupling & kcIntModulation) != 0;
    // The argument is true when the first channel is alone or coupled, matching ApplyAll's single
    // and coupled starts. The second channel is checked only for the dual start.
    im.first->IntModulation()->CheckTiming(!im.second || coupled);
    if (im.second && !coupled)
        im.second->IntModulation()->CheckTiming(false);
}

void TKelvo::ChangeCoupling(std::uint8_t flags)
{
    if (flags == FCoupling)
        return;
    const std::uint8_t before = FCoupling;
    FCoupling = flags;
    // With both channels closed the new coupling is only stored, and the next apply pass uses it.
    if (!FChannelA->IsOpen() && !FChannelB->IsOpen())
        return;
    try {
        OnSettingsChanged();
    } catch (const TDividerOverflowError&) {
        FCoupling = before; // what the instrument still runs
        throw;
    }
}

void TKelvo::ApplyAll()
{
    // The pass returns here without clearing FPending, so settings stay pending in APF mode or
    // without a link.
    if (FMode != kmGenerator || !IsLinkConnected())
        return;
    // Checking before the reset means that a divider error leaves before any frame is sent.
    if (FCheckBeforeApply)
        CheckApply();

    SendReset();
    TKelvoChannel* const a = FChannelA.get();
    TKelvoChannel* const b = FChannelB.get();

    if (const auto sine = SelectChannels(a, b, cmSine); sine.first) {
        sine.first->ApplySine();
        if (sine.second)
            sine.second->ApplySine();
        // A single update frame follows the sine channels, whether one or two were sent.
        SendUpdate(true);
    }

    if (const auto im = SelectChannels(a, b, cmIntModulation); im.first) {
        if (!im.second) {
            im.first->ApplyIntModSingle();
        } else if (FCoupling & kcIntModulation) {
            // The coupled start gives both channels their sine settings first, then one coupled
            // start from the first channel.
            im.first->ApplySine();
            im.second->ApplySine();
            im.first->StartIntModCoupled();
        } else {
            im.first->ApplyIntModDual();
            im.second->ApplyIntModDual();
            im.first->SendIntModPairGo();
        }
    }

    {
        const bool ddsA = a->IsOpen() && a->GetMode() == cmDDSModulation;
        const bool ddsB = b->IsOpen() && b->GetMode() == cmDDSModulation; // decided before A is sent
        if (ddsA)
            a->ApplyDDSModulation();
        if (ddsB)
            b->ApplyDDSModulation();
    }

    // Only the first selected channel's tuning is sent; A's when both are in tuning.
    if (const auto tuning = SelectChannels(a, b, cmTuning); tuning.first)
        tuning.first->ApplyTuning();

    if (const auto em = SelectChannels(a, b, cmExtModulation); em.first) {
        if (!em.second) {
            em.first->ApplyExtModSingle();
        } else if (FCoupling & kcExtModulation) {
            // In coupled external modulation the second channel gets plain sine settings and only
            // the first sends a carrier before the coupled frame.
            em.second->ApplySine();
            em.first->ApplyExtModCarrier();
            em.first->SendExtModCoupled();
        } else {
            em.first->ApplyExtModCarrier();
            em.second->ApplyExtModCarrier();
            em.first->SendExtModPair();
        }
    }

    if (const auto lfm = SelectChannels(a, b, cmLFM); lfm.first) {
        if (lfm.second) {
            // true goes only to the last channel sent: with both channels, A gets false and B gets
            // true; a lone channel gets true.
            lfm.first->ApplyLFM(false);
            lfm.second->ApplyLFM(true);
        } else {
            lfm.first->ApplyLFM(true);
        }
    }

    // If any step throws, this is skipped: settings stay pending and keApplied is not raised.
    FPending = false;
    RaiseEvent(keApplied);
}

void TKelvo::OnSettingsChanged()
{
    if (FAutoApply) {
        ApplyAll();
    } else if (!FPending) {
        FPending = true;
        RaiseEvent(kePending);
    }
}

void TKelvo::SendReset()
{
    SendCommand(MakeCommand(0, kOpReset));
}

void TKelvo::SendAPFSetup()
{
    SendCommand(MakeCommand(0, kOpAPFSetup, 0xFC, 0x20));
}

void TKelvo::SendUpdate(bool flag)
{
    SendCommand(MakeCommand(0, flag ? kOpUpdateOn : kOpUpdateOff));
}

std::uint32_t TKelvo::FreqToCode(double hz) const
{
    // 4294.967296 is 2^32 / 10^6, and FClock is in MHz, so the code is hz × 2^32 / clock in Hz.
    // For example, with the 400 MHz clock (25 × 16), 1 MHz gives 10737418.24, rounded to 10737418.
    return CodeFromDouble(RoundHalfUp(hz * (4294.967296 / FClock), 0));
}

} // namespace Vo
