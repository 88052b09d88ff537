#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/DeviceSession.h"
#include "cli/DueSleeper.h"
#include "cli/MeasureOptions.h"
#include "cli/ResponseSummary.h"
#include "model/Kelvo.h"
#include "model/KelvoAPFCalibration.h"

namespace Vo::Cli {

// One headless measurement: opens the device, prepares and optionally calibrates the sweep as
// the program's commands do, runs the sweeps, then the finishing steps (the report, and whatever
// else is added, such as pictures) and prints a summary. Waits run on the tick source; every
// wait tick runs the idle function, which sleeps until the wait is due unless replaced.
class TMeasureRun : private IKelvoEvent {
public:
    // Runs after the last sweep; false with error set fails the run.
    using TFinishingStep = std::function<bool(TKelvoAPFVar& engine, std::string& error)>;

    TMeasureRun(TMeasureOptions options, std::ostream& out, std::ostream& err, std::istream& in);
    ~TMeasureRun();
    TMeasureRun(const TMeasureRun&) = delete;
    TMeasureRun& operator=(const TMeasureRun&) = delete;

    // The driver of real hardware; the USB bridge on libftdi1 unless replaced.
    void SetHardwareDriverFactory(TDeviceSession::TDriverFactory factory)
    {
        FSession.SetHardwareDriverFactory(std::move(factory));
    }
    void SetTickSource(ITickSource* ticks) { FTicks = ticks; }
    void SetIdle(std::function<void()> idle) { FIdle = std::move(idle); }
    // Asked at every wait while measuring: a signal number stops the run there (0 goes on). The
    // instrument is then reset and let go, the log closed, and the report and pictures hold the
    // last complete sweep; Execute returns exStopped. `wakeFd`, when >= 0, turns readable once a
    // stop is asked, and ends a wait's sleep then, not at the wait's end.
    void SetStopRequest(std::function<int()> request, int wakeFd = -1)
    {
        FStopRequest = std::move(request);
        FStopWakeFd = wakeFd;
    }
    // Steps run in the order added, after the report.
    void AddFinishingStep(TFinishingStep step) { FFinishingSteps.push_back(std::move(step)); }
    // A file a finishing step will write, given with option: checked before the first frame, so
    // that a mistyped path fails at once and not after hours of sweeps.
    void AddOutput(std::string option, std::string path) { FOutputs.push_back({std::move(option), std::move(path)}); }

    // Returns the exit code (TExitCode).
    int Execute();

    // What the run left behind, for a closer look.
    const TResponseSummary& Summary() const { return FSummary; }
    const Sim::TSimInstrument* SimulatedInstrument() const;
    const TKelvo* Generator() const { return FGen.get(); }

private:
    int OnGeneratorEvent(TKelvo* gen, int code) override;

    // Thrown from a wait to leave the sweep under way; its results never reach the engine.
    struct TStopRequested {
        int Signal;
    };

    int Run();
    int Measure();
    void StopIfAsked();
    int Stopped(int signal);
    bool CheckOutputs(std::string& error) const;
    bool ReadKeptCalibration(std::string& error);
    bool SaveCalibration();
    void Prepare();
    // Why a sweep that did not come back failed, for the error message.
    std::string SweepFailure(const std::string& sweep) const;
    bool Calibrate(std::string& error);
    void WarnOfCalibrationLimits(const TKelvoAPFVar& engine);
    bool SweepAll(std::string& error);
    bool Finish();
    std::ostream& Progress() const;
    void Say(const std::string& line);
    void PrintSummary();
    int Fail(int code, const std::string& message);
    void Close();

    TMeasureOptions FOptions;
    std::ostream& FOut;
    std::ostream& FErr;
    std::istream& FIn;
    ITickSource* FTicks = nullptr;
    std::function<void()> FIdle;
    TDueSleeper FSleeper;
    std::function<int()> FStopRequest;
    int FStopWakeFd = -1;
    bool FStopAllowed = false;
    int FSweeping = 0;   // the measuring sweep under way, from 1
    int FSweepsDone = 0; // measuring sweeps read back
    std::vector<TFinishingStep> FFinishingSteps;
    struct TOutput {
        std::string Option;
        std::string Path;
    };
    std::vector<TOutput> FOutputs;
    std::optional<TKelvoAPFCalibration> FKeptCalibration; // --load-calibration, read and checked

    TDeviceSession FSession;
    std::unique_ptr<TKelvo> FGen;
    TResponseSummary FSummary;
};

} // namespace Vo::Cli
