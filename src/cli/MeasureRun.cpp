/*
 * Runs one headless measurement from start to end. Execute calls Run and then Close, whatever Run
 * returned. Run checks every output path and any kept calibration before the device is opened. It
 * then builds the generator in frequency-response mode, connects, and hands control to Measure,
 * which prepares the sweep, loads or makes a calibration, may pause, and sweeps. A stop arrives
 * only as a TStopRequested thrown from StopIfAsked inside a wait tick while FStopAllowed is set;
 * Stopped then writes what the last complete sweep allows. Finish writes the report and runs the
 * finishing steps in order, and the summary is printed only after all of them succeed.
 */
#include "cli/MeasureRun.h"

#include <csignal>
#include <filesystem>
#include <istream>
#include <ostream>

#include "cli/ExitCodes.h"
#include "common/UnitText.h"
#include "common/Cmnroutines.h"
#include "formats/CalibrationFile.h"
#include "formats/InputFile.h"
#include "formats/TextReport.h"
#include "link/FTD2xxDev.h"
#include "model/KelvoAPFVar.h"
#include "model/ValueCodes.h"
#include "sim/SimInstrument.h"

namespace Vo::Cli {

namespace {

std::string Si(double value, const char* unit) { return SiText(value, unit, "%.6g %s"); }

std::string Plain(double value, const char* format) { return FormatPlainText(value, format); }

// What a kept calibration is checked against, so the check and the run set the same sweep.
void SetSweep(TKelvoAPFVar& engine, const TMeasureOptions& options)
{
    // Only range, level and phase are set here; the stand time is left to Prepare.
    engine.SetFreqRange(options.Start, options.End);
    engine.SetOutputLevel(options.Level);
    engine.SetStartPhase(options.Phase);
}

} // namespace

// The default idle dereferences FGen, so it can run only once Run has made the generator; SetIdle
// replaces it.
TMeasureRun::TMeasureRun(TMeasureOptions options, std::ostream& out, std::ostream& err, std::istream& in)
    : FOptions(std::move(options)), FOut(out), FErr(err), FIn(in),
      // Woken by a stop only where a stop is heard: once asked, the descriptor stays readable, and
      // the waits that follow (the reset on the way out) would otherwise not sleep at all.
      FIdle([this] { FSleeper.SleepUntil(FGen->WaitDueMoment(), FStopAllowed ? FStopWakeFd : -1); })
{
}

// Close may already have run from Execute or Stopped; a run that never executed still lets go of
// the session here.
TMeasureRun::~TMeasureRun() { Close(); }

const Sim::TSimInstrument* TMeasureRun::SimulatedInstrument() const
{
    return FSession.SimulatedInstrument();
}

// Only keWaitTick does anything, and every event returns 0. A stop throws out of here, through the
// generator's wait, up to the catch in Run.
int TMeasureRun::OnGeneratorEvent(TKelvo*, int code)
{
    if (code == keWaitTick) {
        // the one place where a wait of the run looks for a stop
        StopIfAsked();
        // With no idle function the tick returns at once, so the wait is not slept.
        if (FIdle)
            FIdle();
    }
    return 0;
}

std::ostream& TMeasureRun::Progress() const
{
    // with --json standard output holds the JSON object and nothing else
    return FOptions.Json ? FErr : FOut;
}

void TMeasureRun::Say(const std::string& line)
{
    // --quiet silences only progress lines; Fail and the calibration warnings always reach FErr.
    if (!FOptions.Quiet)
        Progress() << line << std::endl;
}

void TMeasureRun::PrintSummary()
{
    if (FOptions.Json)
        FOut << SummaryJson(FSummary) << std::flush;
    else
        FOut << "Summary\n" << FormatSummary(FSummary) << std::flush;
}

// Returns code so callers can write return Fail(...); callers that return bool drop it.
int TMeasureRun::Fail(int code, const std::string& message)
{
    FErr << "tarven-measure: " << message << std::endl;
    return code;
}

void TMeasureRun::Close()
{
    // the generator sends its reset while the device is still open, then lets go of the link
    FSession.Close();
    // FGen is null when Run returned before it made the generator.
    if (FGen)
        FGen->AttachLink(nullptr);
}

int TMeasureRun::Execute()
{
    const int code = Run();
    Close();
    return code;
}

bool TMeasureRun::CheckOutputs(std::string& error) const
{
    if (!FOptions.LogDir.empty() && !TDeviceSession::CheckLogFolder(FOptions.LogDir, error))
        return false;
    // A copy, so that the report and the saved calibration can be put in front without changing
    // FOutputs. Each insert goes at the front, so the order becomes --save-calibration, --report,
    // then the added outputs.
    std::vector<TOutput> outputs = FOutputs;
    if (!FOptions.ReportFile.empty())
        outputs.insert(outputs.begin(), {"--report", FOptions.ReportFile});
    if (!FOptions.SaveCalibrationFile.empty())
        outputs.insert(outputs.begin(), {"--save-calibration", FOptions.SaveCalibrationFile});
    // The first path that fails ends the check, and its message starts with the option, for
    // example '--report: ' followed by the reason.
    for (const TOutput& output : outputs) {
        const Formats::TOutputResult checked = Formats::CheckOutputFile(output.Path);
        if (!checked) {
            error = output.Option + ": " + checked.Message();
            return false;
        }
    }
    return true;
}

int TMeasureRun::Run()
{
    std::string error;
    // Both checks run before the session is opened, so a bad path or a bad kept calibration fails
    // without touching the device.
    if (!CheckOutputs(error) || !ReadKeptCalibration(error))
        return Fail(exBadArguments, error);
    if (!FSession.Open(FOptions.Simulate, FOptions.LogDir, error))
        return Fail(exBadArguments, error);
    Sim::TSimInstrument* const simulated = FSession.SimulatedInstrument();
    // With no model given, the simulated device under test is "through". A second model is swapped
    // in later by Measure, after calibration.
    if (simulated && !simulated->SetDut(FOptions.Models.empty() ? "through" : FOptions.Models.front(), &error))
        return Fail(exBadArguments, "--simulate: " + error);

    // as the program starts: frequency-response mode first, so the connection sends its set-up
    FGen = std::make_unique<TKelvo>();
    // A tick source given through SetTickSource is handed to the generator; when it is null, the
    // generator keeps its own.
    if (FTicks)
        FGen->SetTickSource(FTicks);
    FGen->FEventSink = this;
    FGen->SetGenMode(kmAPFVar);
    FGen->AttachLink(&FSession.Link());
    // A failed connection gives exNoDevice, apart from the argument errors above.
    if (!FSession.Connect())
        return Fail(exNoDevice, FSession.NoDeviceMessage());
    Say("Device: " + FSession.Link().GetDescription() + ", serial " + FSession.Link().GetSerialNumber());
    if (simulated)
        Say("Connected: " + simulated->Dut().Describe());

    try {
        // Stops are heard only while Measure runs; during the set-up and in Finish, a signal is
        // not turned into a throw.
        FStopAllowed = true;
        const int code = Measure();
        FStopAllowed = false;
        if (code != exOk)
            return code;
    } catch (const TStopRequested& stop) {
        FStopAllowed = false;
        // Stopped writes what the last complete sweep allows and always returns exStopped.
        return Stopped(stop.Signal);
    }
    // The summary is taken before Finish, so Summary() holds it even when a finishing step fails.
    FSummary = SummarizeResponse(*FGen->APF(), FOptions.DropDb);
    if (!Finish())
        return exFailed;

    PrintSummary();
    // Faults seen by the simulator are reported, but the exit code stays exOk.
    if (simulated && !simulated->ProtocolErrors().empty())
        FErr << "tarven-measure: the simulated instrument saw faults in the stream:\n"
             << simulated->ProtocolErrorText() << std::flush;
    return exOk;
}

bool TMeasureRun::ReadKeptCalibration(std::string& error)
{
    const std::string& file = FOptions.LoadCalibrationFile;
    if (file.empty())
        return true;
    std::string text;
    TKelvoAPFCalibration calibration;
    // checked against the sweep the options ask for, as the engine will hold it, before any frame
    TKelvo scratch;
    TKelvoAPFVar& engine = *scratch.APF();
    SetSweep(engine, FOptions);
    if (!Formats::ReadInputFile(file, text, error)) {
        error = "--load-calibration: " + error;
        return false;
    }
    std::string reason;
    // Reading and fitting share one message prefixed with the file name; the first of the two to
    // fail fills reason.
    if (!Formats::ReadCalibration(text, calibration, reason) || !Formats::CalibrationFits(calibration, engine, reason)) {
        error = "--load-calibration: '" + file + "': " + reason;
        return false;
    }
    // Kept until Measure restores it into the real engine, after Prepare has built the tables.
    FKeptCalibration = calibration;
    return true;
}

bool TMeasureRun::SaveCalibration()
{
    // Fetched before the path test; when the engine holds no calibration, nothing is written and
    // the run goes on.
    const std::optional<TKelvoAPFCalibration> calibration = FGen->APF()->GetCalibration();
    if (FOptions.SaveCalibrationFile.empty() || !calibration)
        return true;
    const Formats::TOutputResult written = Formats::WriteCalibrationFile(FOptions.SaveCalibrationFile, *calibration);
    if (!written) {
        // The code given to Fail is dropped; Measure turns false into exFailed.
        Fail(exFailed, "--save-calibration: " + written.Message());
        return false;
    }
    Say("  kept in " + FOptions.SaveCalibrationFile);
    return true;
}

int TMeasureRun::Measure()
{
    Prepare();
    // Restored only after Prepare, so the engine already holds the asked sweep when
    // RestoreCalibration compares against it.
    if (FKeptCalibration) {
        TKelvoAPFVar& engine = *FGen->APF();
        if (!engine.RestoreCalibration(*FKeptCalibration))
            return Fail(exBadArguments, "--load-calibration: the calibration does not fit the sweep");
        Say("Calibration loaded from " + FOptions.LoadCalibrationFile + ": to " +
            Plain(engine.GetCalibrLevel(), "%g") + " dB" +
            (engine.IsTauValid() ? ", group delay " + Plain(engine.GetTauNs(), "%.3f") + " ns" : std::string()));
    }
    if (std::string error; FOptions.Calibrate && !Calibrate(error))
        return Fail(exFailed, error);
    if (FOptions.Calibrate && !SaveCalibration())
        return exFailed;
    // After calibration, a second model replaces the calibration set-up as the simulated device
    // under test.
    if (Sim::TSimInstrument* const simulated = FSession.SimulatedInstrument(); simulated && FOptions.Models.size() > 1) {
        simulated->SetDut(FOptions.Models[1], nullptr);
        Say("Inserted: " + simulated->Dut().Describe());
    }
    // The pause reads one line from FIn and no wait tick runs meanwhile, so the stop check after
    // it catches a signal that came during the pause.
    if (FOptions.Pause) {
        Progress() << "Insert the device under test and press Enter to measure..." << std::flush;
        std::string line;
        std::getline(FIn, line);
        Progress() << std::endl;
        StopIfAsked();
    }
    if (std::string error; !SweepAll(error))
        return Fail(exFailed, error);
    return exOk;
}

void TMeasureRun::StopIfAsked()
{
    // Does nothing outside Measure, or when no request function was set.
    if (!FStopAllowed || !FStopRequest)
        return;
    // FStopAllowed is cleared before the throw, so the reset's waits on the way out neither stop
    // again nor wake on the still-readable descriptor.
    if (const int signal = FStopRequest()) {
        FStopAllowed = false;
        throw TStopRequested{signal};
    }
}

int TMeasureRun::Stopped(int signal)
{
    const std::string name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "signal " + std::to_string(signal);
    // For example, a stop in the third of five sweeps reads 'in sweep 3 of 5'. A stop during
    // calibration or the pause reads 'before the measuring sweeps', because FSweeping is still 0
    // then.
    const std::string where = FSweepsDone == 0 && FSweeping == 0 ? "before the measuring sweeps"
                                                                 : "in sweep " + std::to_string(FSweeping) + " of " +
                                                                       std::to_string(FOptions.Sweeps);
    // the instrument is reset and the log closed before anything else can go wrong
    Close();
    std::vector<std::string> outputs;
    if (!FOptions.ReportFile.empty())
        outputs.push_back("the report");
    if (!FOptions.PlotFile.empty())
        outputs.push_back("the pictures");
    if (!FOptions.ExportFiles.empty())
        outputs.push_back("the exported curve");
    std::string line = "tarven-measure: stopped by " + name + " " + where;
    // Nothing was asked to be written, so only the stop line is printed.
    if (outputs.empty() && FFinishingSteps.empty()) {
        FErr << line << std::endl;
        return exStopped;
    }
    // Outputs were asked for, but the engine holds no measuring sweep to write.
    if (FSweepsDone == 0) {
        FErr << line << "; no sweep was complete, so nothing was written" << std::endl;
        return exStopped;
    }
    line += "; writing ";
    // Joins three items as 'the report, the pictures and the exported curve': the first gets no
    // separator, the last gets ' and ', and the others get ', '.
    for (std::size_t i = 0; i < outputs.size(); ++i)
        line += (i == 0 ? "" : i + 1 == outputs.size() ? " and " : ", ") + outputs[i];
    // With finishing steps but none of the named outputs, the line says 'what was asked for'.
    FErr << line << (outputs.empty() ? "what was asked for" : "") << " of sweep " << FSweepsDone
         << ", the last complete one" << std::endl;
    FSummary = SummarizeResponse(*FGen->APF(), FOptions.DropDb);
    // The summary prints only if every output was written; the exit code is exStopped either way.
    if (Finish())
        PrintSummary();
    return exStopped;
}

void TMeasureRun::Prepare()
{
    TKelvoAPFVar& engine = *FGen->APF();
    SetSweep(engine, FOptions);
    engine.SetStandTime(FOptions.Time);
    // calibration and measurements run at the same time per point
    engine.SendStandTime();
    Say("Sweep: " + Si(engine.GetFreqBeg(), "Hz") + " to " + Si(engine.GetFreqEnd(), "Hz") + ", " +
        std::to_string(TKelvoAPFVar::kPointCount) + " points, output " + Plain(engine.GetOutLevel(), "%g") +
        " dB, start phase " + Plain(engine.GetStartPhase(), "%g") + " degrees, " + Si(engine.GetStandTime(), "s") +
        " a point");

    // The tables are first built without the group delay. With --tau but no --calibrate, one sweep
    // measures the delay and the tables are rebuilt, taking the delay out only when it is valid.
    // With --calibrate, Calibrate measures the delay instead.
    engine.BuildTables(false);
    if (FOptions.UseTau && !FOptions.Calibrate) {
        Say("Measuring the group delay");
        engine.Measure();
        engine.MeasureTau();
        engine.BuildTables(engine.IsTauValid());
        Say(engine.IsTauValid() ? "  group delay " + Plain(engine.GetTauNs(), "%.3f") + " ns, taken out of the sweep"
                                : "  no group delay could be measured");
    }
}

// Tells a dropped link from a silent instrument by whether the link is still connected, for
// example 'the device went away during sweep 2 of 3'.
std::string TMeasureRun::SweepFailure(const std::string& sweep) const
{
    return FSession.Link().IsConnected() ? "the instrument did not answer " + sweep
                                         : "the device went away during " + sweep;
}

bool TMeasureRun::Calibrate(std::string& error)
{
    // the program's first calibration: the group delay, then the flattening sweep; a sweep that
    // did not come back would calibrate against nothing the set-up said
    TKelvoAPFVar& engine = *FGen->APF();
    Say("Calibrating to " + Plain(FOptions.CalibrationLevel, "%g") + " dB");
    if (!engine.Measure()) {
        error = SweepFailure("the calibration's group delay sweep");
        return false;
    }
    engine.MeasureTau();
    Say(engine.IsTauValid() ? "  group delay " + Plain(engine.GetTauNs(), "%.3f") + " ns"
                            : "  no group delay could be measured");
    engine.BuildTables(true);
    if (!engine.Measure()) {
        error = SweepFailure("the calibration sweep");
        return false;
    }
    // The outcome is read back through IsCalibrated, not from a return value.
    engine.Calibrate(FOptions.CalibrationLevel);
    if (!engine.IsCalibrated()) {
        error = "the calibration did not complete";
        return false;
    }
    Say("  calibrated");
    WarnOfCalibrationLimits(engine);
    return true;
}

void TMeasureRun::WarnOfCalibrationLimits(const TKelvoAPFVar& engine)
{
    // the calibration stays: most of the sweep may be right, and the user decides
    const TCalibrationLimits& limits = engine.GetCalibrationLimits();
    const std::string level = Plain(FOptions.CalibrationLevel, "%g") + " dB";
    // FirstClamped and LastClamped index the frequency grid, so the warning names the span from
    // the first clamped frequency to the last.
    if (limits.ClampedPoints > 0) {
        const auto grid = engine.GetFrequencyGrid();
        FErr << "tarven-measure: warning: the calibration cannot reach " << level << " at "
             << limits.ClampedPoints << (limits.ClampedPoints == 1 ? " point" : " points") << " from "
             << Si(grid[static_cast<std::size_t>(limits.FirstClamped)], "Hz") << " to "
             << Si(grid[static_cast<std::size_t>(limits.LastClamped)], "Hz")
             << ", where the output's level is clamped; it is kept, but those points will not read " << level
             << std::endl;
    }
    if (limits.BelowMeterFloor)
        FErr << "tarven-measure: warning: the calibration level " << level << " is below the meter's floor of "
             << Plain(kMeterFloorDb, "%.2f") << " dB; it is kept, but the sweep cannot read it" << std::endl;
}

bool TMeasureRun::SweepAll(std::string& error)
{
    TKelvoAPFVar& engine = *FGen->APF();
    for (int sweep = 1; sweep <= FOptions.Sweeps; ++sweep) {
        // FSweeping is set before the sweep, so a stop inside it names this sweep; FSweepsDone is
        // set only once the sweep has come back.
        FSweeping = sweep;
        // what did not come back is not this sweep: the engine still holds the one before
        if (!engine.Measure()) {
            error = SweepFailure("sweep " + std::to_string(sweep) + " of " + std::to_string(FOptions.Sweeps));
            return false;
        }
        FSweepsDone = sweep;
        // The per-sweep summary is computed only when it will be printed; a sweep without findings
        // prints no line.
        if (!FOptions.Quiet) {
            const TResponseSummary summary = SummarizeResponse(engine, FOptions.DropDb);
            if (summary.Findings)
                Say("Sweep " + std::to_string(sweep) + "/" + std::to_string(FOptions.Sweeps) + ": level " +
                    Plain(summary.Findings->Minimum.Db, "%.2f") + " to " + Plain(summary.Findings->Peak.Db, "%.2f") +
                    " dB");
        }
    }
    return true;
}

bool TMeasureRun::Finish()
{
    TKelvoAPFVar& engine = *FGen->APF();
    std::string error;
    // The report comes first, then the finishing steps in the order they were added. The first
    // failure skips the rest, and its message goes to FErr.
    if (!FOptions.ReportFile.empty()) {
        const Formats::TOutputResult written = Formats::WriteTextReport(engine, FOptions.ReportFile);
        if (!written) {
            Fail(exFailed, written.Message());
            return false;
        }
        Say("Report: " + FOptions.ReportFile);
    }
    for (const TFinishingStep& step : FFinishingSteps) {
        if (!step(engine, error)) {
            Fail(exFailed, error);
            return false;
        }
    }
    return true;
}

} // namespace Vo::Cli
