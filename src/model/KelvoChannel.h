#pragma once

#include <memory>

#include "model/Kelvo.h"

namespace Vo {

class TKelvoTuner;
class TKelvoIntModulation;
class TKelvoExtModulation;
class TKelvoLFM;
class TKelvoDDSModulation;

enum TKelvoChannelMode : int {
    cmSine = 0,
    cmTuning = 1,
    cmIntModulation = 2,
    cmExtModulation = 3,
    cmLFM = 4,
    cmDDSModulation = 5,
};

// The sine parameter a mode object acts on.
enum TKelvoParam : int {
    kpFrequency = 0,
    kpLevel = 1,
    kpPhase = 2,
};

// Ranges the setters accept.
constexpr double kMinFrequency = 400000.0;   // Hz
constexpr double kMaxFrequency = 200000000.0;

// One output of the instrument: open state, mode, sine values, and one object per special mode.
class TKelvoChannel : public TKelvoBaseCenter {
public:
    explicit TKelvoChannel(TKelvo* gen);
    ~TKelvoChannel() override;

    virtual int GetNumber() const = 0;

    bool SetFrequency(double hz);
    bool SetLevel(double percent);
    bool SetPhase(double deg);
    void SetMode(int mode);
    void SetOpen(bool open);

    double GetFrequency() const { return FFrequency; }
    double GetLevel() const { return FLevel; }
    double GetPhase() const { return FPhase; }
    int GetMode() const { return FMode; }
    bool IsOpen() const { return FOpen; }
    TKelvoChannel* Partner() const { return FPartner; }
    void SetPartner(TKelvoChannel* partner) { FPartner = partner; }

    TKelvoTuner* Tuner() const { return FTuner.get(); }
    TKelvoIntModulation* IntModulation() const { return FIntModulation.get(); }
    TKelvoExtModulation* ExtModulation() const { return FExtModulation.get(); }
    TKelvoLFM* LFM() const { return FLFM.get(); }
    TKelvoDDSModulation* DDSModulation() const { return FDDSModulation.get(); }

    // Frames of the channel.
    void SendOutputOn(bool on);
    void SendFrequency();
    void SendLevel();
    void SendPhase();
    void ApplySine();

    // Mode steps of the apply pass.
    void ApplyTuning();
    void ApplyIntModSingle();
    void ApplyIntModDual();
    void StartIntModCoupled();
    void SendIntModPairGo();
    void ApplyExtModSingle();
    void ApplyExtModCarrier();
    void SendExtModPair();
    void SendExtModCoupled();
    void ApplyLFM(bool last);
    void ApplyDDSModulation();

    // Sends a frame with this channel's number (opcodes translated for channel B).
    unsigned SendChannelCommand(std::uint8_t code, std::uint8_t d0 = 0, std::uint8_t d1 = 0,
                                std::uint8_t d2 = 0, std::uint8_t d3 = 0, std::uint8_t d4 = 0);

private:
    void StoreMode(int mode);
    void StoreOpen(bool open);
    void ClosePartnerOnConflict();

    TKelvoChannel* FPartner = nullptr; // the other channel of the generator
    bool FOpen = false;
    double FFrequency = 1000000.0; // Hz
    double FLevel = 100.0;         // percent of full scale
    double FPhase = 0.0;           // degrees
    int FMode = cmSine;
    std::unique_ptr<TKelvoTuner> FTuner;
    std::unique_ptr<TKelvoIntModulation> FIntModulation;
    std::unique_ptr<TKelvoExtModulation> FExtModulation;
    std::unique_ptr<TKelvoLFM> FLFM;
    std::unique_ptr<TKelvoDDSModulation> FDDSModulation;
};

class TKelvoChannelA final : public TKelvoChannel {
public:
    using TKelvoChannel::TKelvoChannel;
    int GetNumber() const override { return 1; }
};

class TKelvoChannelB final : public TKelvoChannel {
public:
    using TKelvoChannel::TKelvoChannel;
    int GetNumber() const override { return 2; }
};

// Base of the mode objects: keeps the owning channel.
class TKelvoChannelBaseCenter {
public:
    explicit TKelvoChannelBaseCenter(TKelvoChannel* channel) : FChannel(channel) {}
    virtual ~TKelvoChannelBaseCenter() = default;

    int RaiseEvent(int code) { return FChannel->RaiseEvent(code); }
    TKelvoChannel* Channel() const { return FChannel; }
    TKelvo* Gen() const { return FChannel->Gen(); }

protected:
    TKelvoChannel* FChannel; // not owned
};

} // namespace Vo
