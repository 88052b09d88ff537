#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "link/VoLink.h"
#include "platform/TickCount.h"

namespace Vo {

class TKelvo;
class TKelvoChannel;
class TKelvoChannelA;
class TKelvoChannelB;
class TKelvoAPFVar;

// One six-byte command frame: opcode (already translated for channel B) and five parameter bytes.
struct TKelvoCommand {
    std::uint8_t Code = 0;
    std::array<std::uint8_t, 5> Data{};
    std::uint8_t Length = 6;
    int Channel = 0; // 0 generator-level, 1 channel A, 2 channel B

    // The bytes written to the device: Code, then Data.
    std::array<std::uint8_t, 6> Bytes() const
    {
        return {Code, Data[0], Data[1], Data[2], Data[3], Data[4]};
    }
};

// Builds a frame; for channel 2 the opcode gets channel B's increment (8-bit arithmetic).
TKelvoCommand MakeCommand(int channel, std::uint8_t code, std::uint8_t d0 = 0, std::uint8_t d1 = 0,
                          std::uint8_t d2 = 0, std::uint8_t d3 = 0, std::uint8_t d4 = 0,
                          std::uint8_t length = 6);

enum TKelvoEventCode : int {
    keWaitTick = 0,
    kePending = 1,
    keModeChanged = 2,
    keOutputChanged = 3,
    keTuningLevelWarning = 4,
    keApplied = 5,
    keGenModeChanged = 6,
    keCalibrated = 8,
    keMeasured = 9,
    keConnected = 10,
    keDisconnecting = 11,
    keDisconnected = 12,
};

// The generator's event sink. On keWaitTick the sink may ask the generator when the wait under way
// ends (TKelvo::WaitDue) and sleep until then or until it has something to do.
class IKelvoEvent {
public:
    virtual int OnGeneratorEvent(TKelvo* gen, int code) = 0;

protected:
    ~IKelvoEvent() = default;
};

enum TKelvoMode : int {
    kmGenerator = 0,
    kmAPFVar = 1, // frequency-response meter
};

// How the apply pass couples the two channels (FCoupling).
enum TKelvoCouplingFlag : std::uint8_t {
    kcIntModulation = 1, // one coupled start 0xB0 instead of two dual starts
    kcExtModulation = 2, // one coupled frame 0xB2
    kcExtDepthPair = 4,  // channel A's single frame 0x91 also carries channel B's depth
};

// The generator: owns both channels and the frequency-response engine, writes frames and blocks
// through its link and reports to one event sink.
class TKelvo : public Link::IVoLinkEvent {
public:
    TKelvo();
    virtual ~TKelvo();
    TKelvo(const TKelvo&) = delete;
    TKelvo& operator=(const TKelvo&) = delete;

    int OnLinkEvent(Link::IVoLink* link, int code) override;

    int RaiseEvent(int code);
    // Writes the frame, then waits FCommandWait ms raising keWaitTick; returns the ms waited.
    unsigned SendCommand(const TKelvoCommand& command);
    // True when the transfer failed; false when it went through or there is no connected link.
    bool WriteBlock(const void* data, std::uint32_t count);
    bool ReadBlock(void* buffer, std::uint32_t count);

    Link::IVoLink* GetLink() const { return FLink; }
    Link::IVoLink* GetConnectedLink() const;
    bool IsLinkConnected() const;
    void AttachLink(Link::IVoLink* link);

    TKelvoMode GetMode() const { return FMode; }
    void SetGenMode(TKelvoMode mode);

    void ApplyAll();
    void OnSettingsChanged();
    void SendReset();
    void SendAPFSetup();
    void SendUpdate(bool flag);

    std::uint32_t FreqToCode(double hz) const;

    TKelvoChannelA* ChannelA() const { return FChannelA.get(); }
    TKelvoChannelB* ChannelB() const { return FChannelB.get(); }
    TKelvoAPFVar* APF() const { return FAPF.get(); }

    bool IsPending() const { return FPending; }
    bool IsAutoApply() const { return FAutoApply; }
    std::uint8_t GetCoupling() const { return FCoupling; }
    void SetCoupling(std::uint8_t flags) { FCoupling = flags; }
    // The operator's change of the coupling: stored, then applied when a channel is open.
    void ChangeCoupling(std::uint8_t flags);

    // Throws TDividerOverflowError when the apply pass could not time the internal modulation
    // of the channels that would take part in it.
    void CheckApply() const;
    // Off: a divider error leaves the apply pass where it happens, after the frames before it.
    // On: the pass checks first and sends nothing at all when it would fail, so the instrument
    // keeps its last complete settings.
    void SetCheckBeforeApply(bool check) { FCheckBeforeApply = check; }
    bool IsCheckBeforeApply() const { return FCheckBeforeApply; }
    double GetClock() const { return FClock; }
    int GetCommandWait() const { return FCommandWait; }

    // Where every wait reads the time; the steady clock unless a test gives its own.
    ITickSource& TickSource() const { return *FTicks; }
    void SetTickSource(ITickSource* source) { FTicks = source ? source : &DefaultTickSource(); }

    // The tick at which the wait under way (after a frame, or the engine's sweep) ends; empty
    // outside a wait. Every wait still reads the clock each round and ends by it alone, so a sink
    // that sleeps until this moment saves rounds and one that wakes early costs only a round.
    std::optional<std::uint32_t> WaitDue() const { return FWaitDue; }
    // The same moment on the steady clock; empty outside a wait and on a clock that real time does
    // not drive.
    std::optional<std::chrono::steady_clock::time_point> WaitDueMoment() const;

    // Makes `due` the answer of WaitDue while it lives. A wait that a handler starts inside another
    // hides the outer one until it ends.
    class TWaitScope {
    public:
        TWaitScope(TKelvo& gen, std::uint32_t due) : FGen(gen), FOuter(gen.FWaitDue) { FGen.FWaitDue = due; }
        ~TWaitScope() { FGen.FWaitDue = FOuter; }
        TWaitScope(const TWaitScope&) = delete;
        TWaitScope& operator=(const TWaitScope&) = delete;

    private:
        TKelvo& FGen;
        const std::optional<std::uint32_t> FOuter;
    };

    IKelvoEvent* FEventSink = nullptr; // not owned; set by the owner

private:
    void DoConnected();

    TKelvoMode FMode = kmGenerator;
    bool FPending = false;
    bool FAutoApply = true;
    double FRefClock = 25.0;    // MHz
    int FClockMultiplier = 16;
    double FClock = 0.0;        // MHz, FRefClock × FClockMultiplier
    std::unique_ptr<TKelvoChannelA> FChannelA;
    std::unique_ptr<TKelvoChannelB> FChannelB;
    std::unique_ptr<TKelvoAPFVar> FAPF;
    Link::IVoLink* FLink = nullptr; // not owned
    std::uint8_t FCoupling = 0;
    int FCommandWait = 20;      // ms after every frame
    bool FCheckBeforeApply = false;
    ITickSource* FTicks;
    std::optional<std::uint32_t> FWaitDue;
};

// Base of the objects that belong to one generator: the channels and the engine.
class TKelvoBaseCenter {
public:
    explicit TKelvoBaseCenter(TKelvo* gen) : FGen(gen) {}
    virtual ~TKelvoBaseCenter() = default;

    unsigned SendCommand(const TKelvoCommand& command) { return FGen->SendCommand(command); }
    int RaiseEvent(int code) { return FGen->RaiseEvent(code); }
    TKelvo* GetConnectedGen() const { return FGen && FGen->IsLinkConnected() ? FGen : nullptr; }
    TKelvo* Gen() const { return FGen; }

protected:
    TKelvo* FGen; // not owned
};

} // namespace Vo
