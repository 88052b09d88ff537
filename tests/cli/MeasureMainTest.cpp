#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "FakeTickSource.h"
#include "ScratchFolder.h"
#include "cli/ExitCodes.h"
#include "cli/MeasureMain.h"
#include "cli/MeasureRun.h"
#include "sim/SimDriver.h"

using namespace Vo::Cli;

namespace {

struct Outcome {
    int exit;
    std::string out;
    std::string err;
};

// The program as the shell runs it, on a fake clock and, for "hardware", a driver that finds nothing.
Outcome RunMain(const std::vector<std::string>& args)
{
    FakeTickSource ticks;
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    const int exit = MeasureMain(args, out, err, in, [&](TMeasureRun& run) {
        run.SetTickSource(&ticks);
        run.SetIdle([] {});
        run.SetHardwareDriverFactory([] {
            auto driver = std::make_unique<Vo::Sim::TSimDriver>();
            driver->SetPresent(false);
            return driver;
        });
    });
    return {exit, out.str(), err.str()};
}

TEST(MeasureMain, ExitCodesTellTheShellWhatHappened)
{
    ScratchFolder dir;
    const std::string report = (dir / "report.txt").string();
    struct Case { std::vector<std::string> args; int exit; const char* says; };
    const Case cases[] = {
        {{"--help"}, exOk, "Usage: tarven-measure"},
        {{"--simulate", "through,lowpass", "--calibrate", "--report", report}, exOk, "Summary"},
        {{"--level", "loud"}, exBadArguments, "tarven-measure: --level: 'loud' is not a number"},
        {{"--simulate", "cable"}, exBadArguments, "unknown model 'cable'"},
        {{"--report", report}, exNoDevice, "tarven-measure: no Kelvo found"},
        {{"--simulate", "--report", (dir / "none" / "r.txt").string()}, exBadArguments, "--report: cannot write"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunMain(c.args);
        EXPECT_EQ(outcome.exit, c.exit) << c.args.front() << "\n" << outcome.err;
        EXPECT_NE((outcome.out + outcome.err).find(c.says), std::string::npos)
            << c.args.front() << " gave:\n" << outcome.out << outcome.err;
        if (c.exit == exBadArguments) {
            EXPECT_EQ(outcome.out, "") << "nothing happens on bad arguments";
        }
    }
}

TEST(MeasureMain, ReportHas1024LinesOfThreeNumbers)
{
    ScratchFolder dir;
    const std::string report = (dir / "report.txt").string();
    ASSERT_EQ(RunMain({"--simulate", "--start", "2Meg", "--end", "20Meg", "--report", report, "--quiet"}).exit, exOk);
    std::istringstream in(ScratchFolder::ReadAll(report));
    int lines = 0;
    double previous = 0.0;
    for (std::string line; std::getline(in, line); ++lines) {
        double f = 0.0, level = 0.0, phase = 0.0;
        char rest = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf\t%lf\t%lf%c", &f, &level, &phase, &rest), 3) << line;
        EXPECT_GT(f, previous);
        previous = f;
    }
    EXPECT_EQ(lines, 1024);
    EXPECT_NEAR(previous, 20e6, 1.0);
}

} // namespace

TEST(MeasureMain, PlotWritesBothGraphsInTheFormatOfTheSuffix)
{
    ScratchFolder dir;
    for (const char* suffix : {"png", "PDF"}) {
        const std::string plot = (dir / (std::string("response.") + suffix)).string();
        const Outcome outcome = RunMain({"--simulate", "lowpass", "--quiet", "--plot", plot});
        ASSERT_EQ(outcome.exit, exOk) << outcome.err;
        EXPECT_TRUE(std::filesystem::exists(dir / (std::string("responseA.") + suffix))) << suffix;
        EXPECT_TRUE(std::filesystem::exists(dir / (std::string("responseP.") + suffix))) << suffix;
    }
}

TEST(MeasureMain, PlotIntoAMissingFolderIsRefusedBeforeMeasuring)
{
    ScratchFolder dir;
    const Outcome outcome = RunMain({"--simulate", "--quiet", "--plot", (dir / "none" / "r.png").string()});
    EXPECT_EQ(outcome.exit, exBadArguments);
    EXPECT_NE(outcome.err.find("cannot write '" + (dir / "none" / "rA.png").string() + "': No such file or directory"),
              std::string::npos)
        << outcome.err;
}


TEST(MeasureMain, QuietKeepsQtsOwnWarningsOffTheTerminal)
{
    ScratchFolder dir;
    // without a runtime folder Qt warns as it starts, and the offscreen platform warns as it draws
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    unsetenv("XDG_RUNTIME_DIR");
    testing::internal::CaptureStderr();
    const Outcome outcome = RunMain({"--simulate", "--quiet", "--plot", (dir / "r.svg").string()});
    const std::string printed = testing::internal::GetCapturedStderr();
    if (!runtime.empty())
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(outcome.exit, exOk) << outcome.err;
    EXPECT_EQ(printed, "");
}
