// tarven-measure keeping a calibration for the next run, and writing the sweep for other tools.
#include <gtest/gtest.h>

#include <sstream>

#include "FakeTickSource.h"
#include "ScratchFolder.h"
#include "analysis/ResponseAnalysis.h"
#include "RunMain.h"
#include "cli/ExitCodes.h"
#include "cli/MeasureMain.h"
#include "cli/MeasureRun.h"
#include "formats/CurveImport.h"
#include "formats/OutputFile.h"
#include "sim/SimDriver.h"

using namespace Vo::Cli;

namespace {

using Testing::Outcome;
using Testing::RunMain;

// On a failed import, this records a test failure and returns an empty curve, so later checks fail
// rather than touching front() of an empty list.
Vo::Analysis::TResponseCurve Imported(const std::string& file)
{
    const Vo::Formats::TCurveImport imported = Vo::Formats::ImportCurveFile(file);
    EXPECT_TRUE(imported.Ok()) << imported.Error;
    return imported.Ok() ? imported.Curves.front() : Vo::Analysis::TResponseCurve{};
}

class CalibrationAndExportTest : public ::testing::Test {
protected:
    // Today's calibration on the set-up's cables, kept in a file.
    void SetUp() override
    {
        // Each test starts from its own setup.cal, made by calibrating on a through connection
        // over 1..150 MHz and saving it.
        const Outcome calibrated =
            RunMain({"--simulate", "through", "--end", "150Meg", "--calibrate", "--save-calibration", File("setup.cal")});
        ASSERT_EQ(calibrated.exit, exOk) << calibrated.err;
        EXPECT_NE(calibrated.out.find("  kept in " + File("setup.cal")), std::string::npos) << calibrated.out;
    }

    // A path inside this fixture's scratch folder.
    std::string File(const std::string& name) const { return (FDir / name).string(); }

    ScratchFolder FDir;
};

TEST_F(CalibrationAndExportTest, TheNextRunLoadsTheCalibrationAndALowpassShowsItsOwnResponse)
{
    // No --calibrate here, so the -6 dB reference and the set-up's group delay must come from the
    // loaded file.
    const Outcome measured = RunMain({"--simulate", "lowpass:fc=30Meg", "--end", "150Meg", "--load-calibration",
                                      File("setup.cal"), "--export", File("lowpass.csv"), "--export",
                                      File("lowpass.s2p")});
    ASSERT_EQ(measured.exit, exOk) << measured.err;
    EXPECT_NE(measured.out.find("Calibration loaded from " + File("setup.cal") + ": to -6 dB, group delay "),
              std::string::npos)
        << measured.out;

    const auto fromCsv = Imported(File("lowpass.csv"));
    const auto analysis = Vo::Analysis::AnalyzeResponse(fromCsv);
    ASSERT_TRUE(analysis && analysis->UpperEdgeHz);
    EXPECT_NEAR(analysis->PassbandDb, -6.0, 0.08);
    EXPECT_NEAR(*analysis->UpperEdgeHz / 30e6, 1.0, 0.01);
    EXPECT_FALSE(analysis->LowerEdgeHz);

    // the Touchstone file holds the same sweep
    const auto fromTouchstone = Imported(File("lowpass.s2p"));
    ASSERT_EQ(fromTouchstone.Size(), fromCsv.Size());
    for (std::size_t i = 0; i < fromCsv.Size(); ++i) {
        ASSERT_NEAR(fromTouchstone.Levels[i], fromCsv.Levels[i], 1e-6) << i;
        // Phases are compared through WrapDegrees, so the two files may hold the same angle a
        // whole turn apart.
        ASSERT_NEAR(Vo::Analysis::WrapDegrees(fromTouchstone.Phases[i] - fromCsv.Phases[i]), 0.0, 1e-4) << i;
    }
    // Touchstone comment lines begin with '!'; the export records the calibration that was used.
    EXPECT_NE(ScratchFolder::ReadAll(File("lowpass.s2p")).find("! Calibration: to -6 dB, group delay of the set-up "),
              std::string::npos);
}

TEST_F(CalibrationAndExportTest, RefusalsExitBeforeAnythingIsMeasured)
{
    std::string altered = ScratchFolder::ReadAll(File("setup.cal"));
    // Changes one character in the middle of the file, swapping '1' and '2', so the copy differs
    // from the saved calibration by a single byte.
    altered[altered.size() / 2] = altered[altered.size() / 2] == '1' ? '2' : '1';
    ASSERT_TRUE(Vo::Formats::WriteOutputFile(File("altered.cal"), altered).Ok());
    const std::string cal = File("setup.cal");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Each case must be refused while the arguments are checked. The calibration's end of 150 MHz
    // against a 160 MHz sweep counts as another sweep, and the export case pairs one good name
    // with one in a missing folder.
    const Case cases[] = {
        {{"--load-calibration", File("missing.cal")},
         "--load-calibration: cannot read '" + File("missing.cal") + "': No such file or directory"},
        {{"--load-calibration", File("altered.cal")},
         "--load-calibration: '" + File("altered.cal") + "': the file has been altered or damaged"},
        {{"--load-calibration", cal, "--end", "160Meg"},
         "--load-calibration: '" + cal + "': the calibration was made for another sweep: end 150000000 Hz (the "
                                         "sweep's 160000000 Hz)"},
        {{"--load-calibration", cal, "--calibrate"}, "--load-calibration and --calibrate exclude each other"},
        {{"--load-calibration", cal, "--use-tau"}, "--use-tau would measure the group delay again"},
        {{"--save-calibration", File("new.cal")}, "--save-calibration keeps the calibration this run makes"},
        {{"--calibrate", "--save-calibration", File("none/new.cal")}, "--save-calibration: cannot write"},
        {{"--export", File("sweep.txt")}, "--export needs a file name ending in .csv or .s2p, not '"},
        {{"--export", File("sweep.csv"), "--export", File("none/sweep.s2p")}, "--export: cannot write"},
    };
    for (const Case& c : cases) {
        // These base arguments alone would measure and print, so any output at all would show that
        // the refusal came too late.
        std::vector<std::string> args = {"--simulate", "through,lowpass", "--end", "150Meg"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = RunMain(args);
        EXPECT_EQ(outcome.exit, exBadArguments) << c.says;
        EXPECT_NE(outcome.err.find("tarven-measure: " + c.says), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "") << "nothing is measured: " << c.says;
    }
    // The valid first export must not have been written either, so every target is checked before
    // any file is written.
    EXPECT_FALSE(std::filesystem::exists(FDir / "sweep.csv"));
}

} // namespace
