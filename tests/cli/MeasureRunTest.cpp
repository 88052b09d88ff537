// tarven-measure from options to report, on the simulated instrument and a fake clock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>

#include "FakeTickSource.h"
#include "OrdinaryUser.h"
#include "ScratchFolder.h"
#include "SplitLines.h"
#include "cli/ExitCodes.h"
#include "cli/MeasureRun.h"
#include "formats/TextReport.h"
#include "model/KelvoAPFVar.h"
#include "sim/SimDriver.h"

using namespace Vo::Cli;

namespace {

// Builds a TMeasureRun on string streams and wires every seam before Execute: the fake tick
// source, an idle callback that counts waits and then runs FOnIdle, and a factory that makes a
// simulated driver for the hardware path and keeps it in FHardware. It also adds the finishing
// steps and outputs queued in FSteps and FOutputs, and the stop request. FRun outlives Run, so
// tests can inspect the summary and the instrument afterwards.
class MeasureRunTest : public ::testing::Test {
protected:
    // Runs with the options; the idle function counts instead of sleeping.
    int Run(const TMeasureOptions& options, const std::string& input = "")
    {
        // This text is what a --pause prompt reads as the user's keys.
        FIn.str(input);
        // Each call replaces the previous run, so a test looping over cases sees only the last
        // run's instrument and summary.
        FRun = std::make_unique<TMeasureRun>(options, FOut, FErr, FIn);
        FRun->SetTickSource(&FTicks);
        FRun->SetIdle([this] {
            ++FIdles;
            if (FOnIdle)
                FOnIdle();
        });
        // Runs without Simulate take their driver from here; keeping the raw pointer lets FOnIdle
        // inject faults into the same driver the run owns, for as long as FRun lives.
        FRun->SetHardwareDriverFactory([this] {
            auto driver = std::make_unique<Vo::Sim::TSimDriver>();
            driver->SetPresent(FHardwarePresent);
            FHardware = driver.get();
            return driver;
        });
        for (auto& step : FSteps)
            FRun->AddFinishingStep(step);
        for (auto& [option, path] : FOutputs)
            FRun->AddOutput(option, path);
        FRun->SetStopRequest(FStop);
        return FRun->Execute();
    }

    // Simulator options with the models split as the parser would split a --simulate value;
    // everything else keeps its default.
    static TMeasureOptions Simulating(const std::string& models)
    {
        TMeasureOptions options;
        options.Simulate = true;
        options.Models = SplitModelList(models);
        return options;
    }

    std::vector<std::string> ReportLines(const std::filesystem::path& file)
    {
        return SplitLines(ScratchFolder::ReadAll(file));
    }

    ScratchFolder FDir;
    FakeTickSource FTicks;
    std::ostringstream FOut;
    std::ostringstream FErr;
    std::istringstream FIn;
    unsigned FIdles = 0;
    std::function<void()> FOnIdle; // runs inside every wait, after counting it
    bool FHardwarePresent = true;
    Vo::Sim::TSimDriver* FHardware = nullptr; // the driver of the hardware path, once it is made
    std::vector<TMeasureRun::TFinishingStep> FSteps;
    std::vector<std::pair<std::string, std::string>> FOutputs;
    std::function<int()> FStop;
    std::unique_ptr<TMeasureRun> FRun;
};

TEST_F(MeasureRunTest, CalibratesOnThroughThenMeasuresTheLowpass)
{
    TMeasureOptions options = Simulating("through,lowpass:fc=30Meg");
    options.Calibrate = true;
    options.Sweeps = 2;
    options.ReportFile = (FDir / "out.txt").string();
    options.LogDir = FDir.Path().string();

    ASSERT_EQ(Run(options), exOk) << FErr.str();
    EXPECT_EQ(FErr.str(), "");
    EXPECT_GT(FIdles, 2000u); // every wait ran through the idle function

    const auto lines = ReportLines(FDir / "out.txt");
    // One line per frequency point, 1024 in all; the first starts at the 1 MHz default start, and
    // its second column begins with a minus sign.
    ASSERT_EQ(lines.size(), 1024u);
    EXPECT_EQ(lines[0].substr(0, 7), "1e+06\t-");

    const TResponseSummary& summary = FRun->Summary();
    ASSERT_TRUE(summary.Findings);
    // A lowpass has only an upper edge; it must lie within 1% of the 30 MHz fc, and the passband
    // must sit at the -6 dB that the calibration set.
    EXPECT_FALSE(summary.Findings->LowerEdgeHz);
    ASSERT_TRUE(summary.Findings->UpperEdgeHz);
    EXPECT_NEAR(*summary.Findings->UpperEdgeHz, 30e6, 0.01 * 30e6);
    EXPECT_NEAR(summary.Findings->PassbandDb, -6.0, 0.1);
    EXPECT_TRUE(summary.Calibrated);
    ASSERT_TRUE(summary.TauValid);
    EXPECT_NEAR(summary.TauNs, 5.0, 0.15); // the through cable's own

    const std::string out = FOut.str();
    // Progress lines are matched by fragment, so changes to the progress wording fail here.
    for (const char* says : {"Device: Kelvo simulator", "Calibrating to -6 dB", "  group delay ",
                             "Inserted: lowpass: fc=30 MHz", "Sweep 1/2: level", "Sweep 2/2: level",
                             "Summary\n  range          1 MHz to 160 MHz", "  -3 dB above    "})
        EXPECT_NE(out.find(says), std::string::npos) << says << " missing from:\n" << out;

    const auto* instrument = FRun->SimulatedInstrument();
    ASSERT_NE(instrument, nullptr);
    EXPECT_TRUE(instrument->ProtocolErrors().empty()) << instrument->ProtocolErrorText();
    // Four sweeps: two for the calibration (group delay, then level, as the fault cases name them)
    // and the two measuring sweeps.
    EXPECT_EQ(instrument->SweepCount(), 4u);
    EXPECT_EQ(instrument->StandCode(), 144);
    EXPECT_EQ(instrument->Opcodes().back(), 0xF0); // reset on the way out
}

TEST_F(MeasureRunTest, ACalibrationOutOfReachIsKeptAndSaysWhere)
{
    struct Case { const char* name; double level; std::string warning; };
    const Case cases[] = {
        {"within reach", -6.0, ""},
        {"full output is not enough for a lossy cable", 0.0,
         "tarven-measure: warning: the calibration cannot reach 0 dB at 1024 points from 1 MHz to 160 MHz, where "
         "the output's level is clamped; it is kept, but those points will not read 0 dB\n"},
        {"below what the meter reads", -80.0,
         "tarven-measure: warning: the calibration level -80 dB is below the meter's floor of -79.92 dB; it is "
         "kept, but the sweep cannot read it\n"},
    };
    // The cases share the fixture, so each clears both streams first. A level out of reach still
    // exits ok, warns on stderr and leaves the generator calibrated.
    for (const Case& c : cases) {
        FErr.str("");
        FOut.str("");
        TMeasureOptions options = Simulating("through");
        options.Calibrate = true;
        options.CalibrationLevel = c.level;
        EXPECT_EQ(Run(options), exOk) << c.name;
        EXPECT_EQ(FErr.str(), c.warning) << c.name;
        EXPECT_NE(FOut.str().find("  calibrated"), std::string::npos) << c.name;
        EXPECT_TRUE(FRun->Generator()->APF()->IsCalibrated()) << c.name;
    }
}

// A sweep that does not come back is not taken for the one before it: the run fails there, says
// which sweep and why, and writes nothing.
TEST_F(MeasureRunTest, ASweepThatDoesNotComeBackFailsTheRunAndSaysWhich)
{
    using TIoFault = Vo::Sim::TSimDriver::TIoFault;
    struct Case {
        unsigned sweep; // counted from the first of the calibration
        TIoFault fault;
        const char* says;
    };
    const Case cases[] = {
        {1, TIoFault::Short, "tarven-measure: the instrument did not answer the calibration's group delay sweep\n"},
        {2, TIoFault::Short, "tarven-measure: the instrument did not answer the calibration sweep\n"},
        {2, TIoFault::Gone, "tarven-measure: the device went away during the calibration sweep\n"},
        {4, TIoFault::Short, "tarven-measure: the instrument did not answer sweep 2 of 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        FErr.str("");
        FOut.str("");
        // The count reaches the case's sweep while that sweep runs, so setting the fault inside a
        // wait makes it hit that very sweep.
        FOnIdle = [this, &c] {
            if (FHardware->Instrument().SweepCount() == c.sweep)
                FHardware->SetIoFault(c.fault);
        };
        // Without Simulate the hardware path is taken, so FHardware is the driver the faults go
        // to.
        TMeasureOptions options;
        options.Calibrate = true;
        options.Sweeps = 2;
        options.ReportFile = (FDir / "out.txt").string();
        EXPECT_EQ(Run(options), exFailed);
        EXPECT_EQ(FErr.str(), c.says);
        // No report file and no summary: a failed sweep leaves nothing half written.
        EXPECT_FALSE(std::filesystem::exists(FDir / "out.txt"));
        EXPECT_EQ(FOut.str().find("Summary"), std::string::npos);
    }
}

TEST_F(MeasureRunTest, LogFolderGetsTheDaysLog)
{
    TMeasureOptions options = Simulating("through");
    options.LogDir = FDir.Path().string();
    ASSERT_EQ(Run(options), exOk) << FErr.str();
    std::size_t logs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FDir.Path())) {
        ++logs;
        // The only file must carry the 'log-' prefix, the connection record and a 4096-byte read.
        EXPECT_EQ(entry.path().filename().string().rfind("log-", 0), 0u);
        const std::string log = ScratchFolder::ReadAll(entry.path());
        EXPECT_NE(log.find(" [FTD2xx Connected]"), std::string::npos);
        EXPECT_NE(log.find(" [ << Read: 4096 byte(s) ]"), std::string::npos);
    }
    EXPECT_EQ(logs, 1u);
}

TEST_F(MeasureRunTest, QuietPrintsOnlyTheSummary)
{
    TMeasureOptions options = Simulating("through");
    options.Quiet = true;
    ASSERT_EQ(Run(options), exOk) << FErr.str();
    // With Quiet, the summary is the very start of stdout.
    EXPECT_EQ(FOut.str().rfind("Summary\n", 0), 0u) << FOut.str();
}

TEST_F(MeasureRunTest, PauseWaitsForEnterBetweenCalibrationAndMeasurement)
{
    TMeasureOptions options = Simulating("through,notch");
    options.Calibrate = true;
    options.Pause = true;
    ASSERT_EQ(Run(options, "\n"), exOk) << FErr.str();
    const std::string out = FOut.str();
    // The order of these three markers proves the prompt came after calibration and before the
    // first measuring sweep; the single newline in the input answers it.
    const auto calibrated = out.find("calibrated");
    const auto prompt = out.find("press Enter");
    const auto sweep = out.find("Sweep 1/1");
    ASSERT_NE(prompt, std::string::npos) << out;
    EXPECT_LT(calibrated, prompt);
    EXPECT_LT(prompt, sweep);
    ASSERT_TRUE(FRun->Summary().Findings);
    // A depth above 20 dB shows that the sweep after the prompt measured the notch.
    EXPECT_GT(FRun->Summary().Findings->DepthDb, 20.0) << "the notch was measured";
}

TEST_F(MeasureRunTest, UseTauTakesTheDelayOutWithoutCalibrating)
{
    TMeasureOptions options = Simulating("through:delay=20n");
    options.UseTau = true;
    options.ReportFile = (FDir / "out.txt").string();
    ASSERT_EQ(Run(options), exOk) << FErr.str();
    // The delay found must be within 0.6 ns of the model's delay=20n.
    EXPECT_NEAR(FRun->Summary().TauNs, 20.0, 0.6);
    // the phase no longer turns with frequency: first and last point agree
    const auto lines = ReportLines(FDir / "out.txt");
    // The phase is the last tab-separated column of a report line.
    auto phase = [](const std::string& line) { return std::stod(line.substr(line.rfind('\t') + 1)); };
    // std::remainder folds the difference into -180 to 180 degrees, so ends a whole turn apart
    // still count as agreeing.
    EXPECT_NEAR(std::remainder(phase(lines.front()) - phase(lines.back()), 360.0), 0.0, 5.0);
}

TEST_F(MeasureRunTest, NoDeviceExitsWith3AndWritesNoReport)
{
    // The factory's driver reports no device, so the run must end with exNoDevice before any
    // report exists.
    FHardwarePresent = false;
    TMeasureOptions options;
    options.ReportFile = (FDir / "out.txt").string();
    EXPECT_EQ(Run(options), exNoDevice);
    EXPECT_NE(FErr.str().find("no Kelvo found"), std::string::npos) << FErr.str();
    EXPECT_FALSE(std::filesystem::exists(FDir / "out.txt"));
}

TEST_F(MeasureRunTest, RealHardwarePathRunsOnWhateverDriverItIsGiven)
{
    TMeasureOptions options;
    options.Calibrate = true;
    ASSERT_EQ(Run(options), exOk) << FErr.str();
    // A run built from the factory is not counted as simulated even though its driver is the
    // simulator, which still names itself in the device line.
    EXPECT_EQ(FRun->SimulatedInstrument(), nullptr);
    EXPECT_NE(FOut.str().find("Device: Kelvo simulator"), std::string::npos);
}

TEST_F(MeasureRunTest, FailuresStopTheRunBeforeTheSummary)
{
    struct Case { const char* name; std::string report; std::string logDir; bool stepFails; int exit; const char* says; };
    const Case cases[] = {
        {"finishing step fails", "", "", true, exFailed, "picture failed"},
    };
    for (const Case& c : cases) {
        FErr.str("");
        FSteps.clear();
        if (c.stepFails)
            FSteps.push_back([](Vo::TKelvoAPFVar& engine, std::string& error) {
                EXPECT_TRUE(engine.IsMeasured());
                error = "picture failed";
                return false;
            });
        TMeasureOptions options = Simulating("through");
        options.ReportFile = c.report;
        options.LogDir = c.logDir;
        EXPECT_EQ(Run(options), c.exit) << c.name;
        EXPECT_NE(FErr.str().find(c.says), std::string::npos) << c.name << " gave: " << FErr.str();
        EXPECT_EQ(FOut.str().find("Summary"), std::string::npos) << c.name;
        FOut.str("");
    }
}

TEST_F(MeasureRunTest, AnOutputThatCannotBeWrittenStopsTheRunBeforeTheDeviceIsOpened)
{
    // A plain file, to be refused as a log folder, and a 5000-character name that the file system
    // rejects as too long.
    const std::string file = (FDir / "file").string();
    std::ofstream(file) << "x";
    const std::string longName = (FDir / std::string(5000, 'n')).string();
    struct Case { std::string report; std::string plot; std::string logDir; std::string says; };
    const Case cases[] = {
        {(FDir / "no" / "out.txt").string(), "", "",
         "--report: cannot write '" + (FDir / "no" / "out.txt").string() + "': No such file or directory"},
        {FDir.Path().string(), "", "", "--report: cannot write '" + FDir.Path().string() + "': Is a directory"},
        {longName, "", "", "--report: cannot write '" + longName + "': File name too long"},
        {"", (FDir / "no" / "rA.png").string(), "", "--plot: cannot write '" + (FDir / "no" / "rA.png").string()},
        {"", "", (FDir / "no").string(), "--log: cannot use '" + (FDir / "no").string() + "': No such file"},
        {"", "", file, "--log: '" + file + "' is not a folder"},
        {"", "", longName, "--log: cannot use '" + longName + "': File name too long"},
    };
    for (const Case& c : cases) {
        FErr.str("");
        FOutputs.clear();
        if (!c.plot.empty())
            FOutputs.emplace_back("--plot", c.plot);
        TMeasureOptions options = Simulating("through");
        options.ReportFile = c.report;
        options.LogDir = c.logDir;
        EXPECT_EQ(Run(options), exBadArguments) << c.says;
        // Each message must open stderr, with the system's error text after the path.
        EXPECT_EQ(FErr.str().rfind("tarven-measure: " + c.says, 0), 0u) << FErr.str();
        // Together with exBadArguments and an empty stdout, this shows the outputs are checked
        // before any device is opened.
        EXPECT_EQ(FRun->SimulatedInstrument(), nullptr) << "nothing was opened for " << c.says;
        EXPECT_EQ(FOut.str(), "");
    }
}

TEST_F(MeasureRunTest, AFolderAnOrdinaryUserMayNotEnterIsRefusedWithExit2)
{
    // as "--log /root/x" is for anybody but root
    std::filesystem::create_directories(FDir / "private" / "x");
    // Only the owner may enter 'private', while the scratch folder itself is opened to all, so an
    // ordinary user gets as far as 'private' and no further.
    std::filesystem::permissions(FDir / "private", std::filesystem::perms::owner_all);
    std::filesystem::permissions(FDir.Path(), std::filesystem::perms::all);
    const std::string folder = (FDir / "private" / "x").string();
    // Both the log folder and a report inside it must be refused with exBadArguments and
    // Permission denied; the lambda folds both results into one bool.
    EXPECT_TRUE(AsOrdinaryUser([&] {
        TMeasureOptions options = Simulating("through");
        options.LogDir = folder;
        const bool logRefused = Run(options) == exBadArguments &&
                                FErr.str() == "tarven-measure: --log: cannot use '" + folder + "': Permission denied\n";
        options.LogDir.clear();
        options.ReportFile = folder + "/r.txt";
        FErr.str("");
        const bool reportRefused = Run(options) == exBadArguments &&
                                   FErr.str().find("Permission denied") != std::string::npos;
        return logRefused && reportRefused;
    }));
}

TEST_F(MeasureRunTest, AStopResetsTheDeviceClosesTheLogAndWritesTheLastCompleteSweep)
{
    TMeasureOptions options = Simulating("through,lowpass:fc=30Meg");
    options.Calibrate = true;
    options.Sweeps = 100;
    options.ReportFile = (FDir / "out.txt").string();
    options.PlotFile = (FDir / "p.png").string(); // drawn by the step below
    options.LogDir = (FDir / "logs").string();
    std::filesystem::create_directory(FDir / "logs");
    unsigned sweepsAtStep = 0;
    // Records the sweep count when the finishing steps run, to show they still run after a stop.
    FSteps.push_back([&](Vo::TKelvoAPFVar&, std::string&) {
        sweepsAtStep = FRun->SimulatedInstrument()->SweepCount();
        return true;
    });
    // SIGTERM arrives while the instrument runs the third measuring sweep (after two of calibration)
    std::string reportOfTwo;
    // Answers go on until the instrument has begun its fifth sweep, the third measuring one after
    // two of calibration. Then it snapshots the text report of what the engine holds, which is
    // sweep 2, and asks to stop with SIGTERM.
    FStop = [this, &reportOfTwo] {
        if (FRun->SimulatedInstrument()->SweepCount() < 5)
            return 0;
        reportOfTwo = Vo::Formats::TextReport(*FRun->Generator()->APF());
        return SIGTERM;
    };
    ASSERT_EQ(Run(options), exStopped) << FErr.str();
    EXPECT_EQ(FErr.str(), "tarven-measure: stopped by SIGTERM in sweep 3 of 100; writing the report and the "
                          "pictures of sweep 2, the last complete one\n");
    // The written report equals that snapshot, so the interrupted sweep left the last complete
    // data untouched.
    EXPECT_TRUE(ScratchFolder::ReadAll(FDir / "out.txt") == reportOfTwo);
    EXPECT_EQ(sweepsAtStep, 5u) << "the pictures were drawn too, after the stop";
    EXPECT_NE(FOut.str().find("Summary\n"), std::string::npos);

    const auto* instrument = FRun->SimulatedInstrument();
    // Still five sweeps after the step ran, so the stop let no further sweep begin.
    EXPECT_EQ(instrument->SweepCount(), 5u) << "no sweep started after the stop";
    EXPECT_EQ(instrument->Opcodes().back(), 0xF0) << "the device was reset";
    EXPECT_TRUE(instrument->ProtocolErrors().empty()) << instrument->ProtocolErrorText();
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(FDir / "logs"))
        log = ScratchFolder::ReadAll(entry.path());
    // The disconnect record followed by 'Log closed' shows the log was shut after the device; a
    // failure prints the last 400 characters of the log.
    const auto disconnected = log.find("[FTD2xx Disconnected]");
    ASSERT_NE(disconnected, std::string::npos) << log.substr(log.size() > 400 ? log.size() - 400 : 0);
    EXPECT_NE(log.find("Log closed", disconnected), std::string::npos);
}

TEST_F(MeasureRunTest, AStopBeforeAnySweepIsCompleteWritesNothingAndSaysSo)
{
    TMeasureOptions options = Simulating("through");
    options.Calibrate = true;
    options.ReportFile = (FDir / "out.txt").string();
    // A stop asked for at the first check, with calibration on, comes before any measuring sweep,
    // so nothing is written and the device is still reset.
    FStop = [] { return SIGINT; };
    ASSERT_EQ(Run(options), exStopped);
    EXPECT_EQ(FErr.str(), "tarven-measure: stopped by SIGINT before the measuring sweeps; no sweep was complete, "
                          "so nothing was written\n");
    EXPECT_FALSE(std::filesystem::exists(FDir / "out.txt"));
    EXPECT_EQ(FRun->SimulatedInstrument()->Opcodes().back(), 0xF0);
}

TEST_F(MeasureRunTest, FinishingStepsRunAfterTheLastSweepAndTheReport)
{
    TMeasureOptions options = Simulating("through");
    options.Sweeps = 3;
    options.ReportFile = (FDir / "out.txt").string();
    unsigned sweepsSeen = 0;
    bool reportThere = false;
    FSteps.push_back([&](Vo::TKelvoAPFVar&, std::string&) {
        sweepsSeen = FRun->SimulatedInstrument()->SweepCount();
        reportThere = std::filesystem::exists(FDir / "out.txt");
        return true;
    });
    ASSERT_EQ(Run(options), exOk) << FErr.str();
    // When the step runs, all three sweeps are done and the report file already exists.
    EXPECT_EQ(sweepsSeen, 3u);
    EXPECT_TRUE(reportThere);
}

// A clock that moves 1 ms a reading and gives no moment to sleep until, but once told, a moment
// a minute ahead: a sleep that nothing but its time ends would show.
class FarMomentTicks final : public Vo::ITickSource {
public:
    // Each reading advances one tick. MomentOf normally has no wall-clock time to offer, but after
    // GiveAFarMomentOnce it offers one a minute ahead, just once.
    std::uint32_t Now() override { return FNow++; }
    std::optional<std::chrono::steady_clock::time_point> MomentOf(std::uint32_t) const override
    {
        if (!FFarOnce)
            return std::nullopt;
        FFarOnce = false;
        return std::chrono::steady_clock::now() + std::chrono::minutes(1);
    }
    void GiveAFarMomentOnce() { FFarOnce = true; }

private:
    std::uint32_t FNow = 0;
    // Mutable because the const MomentOf must clear the one-shot flag.
    mutable bool FFarOnce = false;
};

TEST(MeasureRunSleep, AStopThatComesJustBeforeAWaitSleepsEndsTheSleepAtOnce)
{
    int wake[2];
    // The read end goes to the run as its wake descriptor; a byte written to the write end stands
    // for what a signal handler would write.
    ASSERT_EQ(pipe2(wake, O_CLOEXEC | O_NONBLOCK), 0);
    TMeasureOptions options;
    options.Simulate = true;
    options.Models = SplitModelList("through");
    options.Sweeps = 3;
    std::ostringstream out, err;
    std::istringstream in;
    TMeasureRun run(options, out, err, in); // with its own idle: the sleeper
    FarMomentTicks ticks;
    run.SetTickSource(&ticks);
    // The signal lands between the wait's look for a stop and its sleep: the look says go on, and
    // by the time the sleep begins the handler has written the pipe.
    bool signalled = false;
    // The first call once two sweeps have begun writes the wake byte and arms the far moment, but
    // still answers 0 so the wait goes on to sleep. Every later call answers SIGINT.
    run.SetStopRequest(
        [&] {
            if (signalled)
                return SIGINT;
            if (run.SimulatedInstrument()->SweepCount() < 2)
                return 0;
            signalled = true;
            const char byte = 1;
            EXPECT_EQ(write(wake[1], &byte, 1), 1);
            ticks.GiveAFarMomentOnce();
            return 0;
        },
        wake[0]);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run.Execute(), exStopped) << err.str();
    // Ending well under the minute shows the sleep woke on the pipe, not on its far deadline.
    EXPECT_LT(std::chrono::steady_clock::now(), start + std::chrono::minutes(1));
    EXPECT_NE(err.str().find("stopped by SIGINT in sweep 2 of 3"), std::string::npos) << err.str();
    // Both pipe ends belong to the test and are closed only after the run has finished with them.
    close(wake[0]);
    close(wake[1]);
}

} // namespace
