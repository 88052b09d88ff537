#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "cli/DeviceSession.h"
#include "cli/DueSleeper.h"
#include "gen/GenOptions.h"
#include "model/Kelvo.h"

namespace Vo::Gen {

// One run of tarven-gen: sets both channels on a generator with no device yet, so that every
// value is checked before the instrument hears of it; then opens the device, sends one apply pass
// (the window's own, for the same settings) and lets go of the device without the reset, so the
// outputs keep running. Waits run on the tick source; every wait tick runs the idle function,
// which sleeps until the wait is due unless replaced.
class TGenRun : private IKelvoEvent {
public:
    TGenRun(TGenOptions options, std::ostream& out, std::ostream& err);
    ~TGenRun();
    TGenRun(const TGenRun&) = delete;
    TGenRun& operator=(const TGenRun&) = delete;

    void SetHardwareDriverFactory(Cli::TDeviceSession::TDriverFactory factory)
    {
        FSession.SetHardwareDriverFactory(std::move(factory));
    }
    void SetTickSource(ITickSource* ticks) { FTicks = ticks; }
    void SetIdle(std::function<void()> idle) { FIdle = std::move(idle); }

    // Returns the exit code (TExitCode).
    int Execute();

    // What the run left behind, for a closer look.
    const Sim::TSimInstrument* SimulatedInstrument() const { return FSession.SimulatedInstrument(); }
    const TKelvo& Generator() const { return FGen; }

private:
    int OnGeneratorEvent(TKelvo* gen, int code) override;

    int Run();
    bool SetChannels(std::string& error);
    bool CheckTiming(std::string& error) const;
    int Fail(int code, const std::string& message);

    TGenOptions FOptions;
    std::ostream& FOut;
    std::ostream& FErr;
    ITickSource* FTicks = nullptr;
    std::function<void()> FIdle;
    Cli::TDueSleeper FSleeper;
    Cli::TDeviceSession FSession;
    TKelvo FGen;
};

} // namespace Vo::Gen
