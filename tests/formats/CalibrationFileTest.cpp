// Calibration files: kept whole, refused whole.
#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "SimulatedSweep.h"
#include "analysis/ResponseAnalysis.h"
#include "formats/CalibrationFile.h"
#include "formats/Crc32.h"

using namespace Vo::Formats;
using Vo::TKelvoAPFCalibration;

namespace {

// A calibration of the default sweep on the simulated instrument's cables.
class CalibrationFileTest : public ::testing::Test {
protected:
    // Each test starts from a sweep calibrated at -6 dB. FKept is a copy of that calibration and
    // FText is its file text, so the tests compare against what the engine itself produced.
    void SetUp() override
    {
        FSweep.Calibrate(-6.0);
        ASSERT_TRUE(FSweep.Engine().GetCalibration());
        FKept = *FSweep.Engine().GetCalibration();
        FText = CalibrationFileText(FKept);
    }

    // Another engine set for the same sweep and not calibrated.
    static void SetSweep(Vo::TKelvoAPFVar& engine)
    {
        // This is the same range as the default SimulatedSweep, whose file reads start_hz =
        // 1000000 and end_hz = 150000000.
        engine.SetFreqRange(1e6, 150e6);
        engine.BuildTables(false);
    }

    SimulatedSweep FSweep;
    TKelvoAPFCalibration FKept;
    std::string FText;
    ScratchFolder FDir;
};

TEST_F(CalibrationFileTest, ReadsBackExactlyWhatWasKept)
{
    TKelvoAPFCalibration read;
    std::string error;
    ASSERT_TRUE(ReadCalibration(FText, read, error)) << error;
    EXPECT_EQ(read.FreqBeg, FKept.FreqBeg);
    EXPECT_EQ(read.FreqEnd, FKept.FreqEnd);
    EXPECT_EQ(read.OutLevel, FKept.OutLevel);
    EXPECT_EQ(read.StartPhase, FKept.StartPhase);
    EXPECT_EQ(read.StandCode, FKept.StandCode);
    EXPECT_EQ(read.CalibrLevel, -6.0);
    EXPECT_EQ(read.Tau, FKept.Tau);
    EXPECT_TRUE(read.TauValid);
    EXPECT_EQ(read.LevelCodes, FKept.LevelCodes);
    EXPECT_EQ(read.PhaseWords, FKept.PhaseWords);
    // Besides the fields matching, a second write of what was read must match the first text byte
    // for byte.
    EXPECT_EQ(CalibrationFileText(read), FText);
}

TEST_F(CalibrationFileTest, TheFileSaysWhatItIsAndEndsWithTheChecksumOfWhatComesBefore)
{
    EXPECT_EQ(FText.find("# Tarven: calibration of the frequency-response sweep.\n"), 0u);
    for (const char* line : {"\nformat = tarven-calibration\n", "\nversion = 1\n", "\nstart_hz = 1000000\n",
                             "\nend_hz = 150000000\n", "\noutput_level_db = -10\n", "\nstart_phase_deg = 180\n",
                             "\ntime_per_point_s = 0.00036864\n", "\ncalibration_level_db = -6\n",
                             "\ngroup_delay_measured = yes\n", "\npoints = 1024\n"})
        EXPECT_NE(FText.find(line), std::string::npos) << line;
    // The checksum line is found from the end. Its value is the CRC-32 of every byte before it,
    // printed as eight lower-case hex digits.
    const std::size_t last = FText.rfind("checksum = ");
    ASSERT_NE(last, std::string::npos);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", Crc32(FText.substr(0, last)));
    EXPECT_EQ(FText.substr(last), std::string("checksum = ") + hex + "\n");
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u); // the check value of this CRC
}

TEST_F(CalibrationFileTest, RefusesAFileCutShortAlteredOrOfAnotherVersion)
{
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = FText;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    // A changed version line gives the version message, not "altered", even though the checksum no
    // longer matches. Any text after the checksum line counts as cut short.
    const Case cases[] = {
        {"empty", "", "the file is empty"},
        {"only comments", "# nothing\n\n", "the file is empty"},
        {"another file", "frequency_Hz,level_dB,phase_deg\n", "not a calibration file of this program"},
        {"cut in the table", FText.substr(0, FText.size() / 2), "the file is cut short"},
        {"cut in its checksum", FText.substr(0, FText.size() - 4), "the file is cut short"},
        {"one digit changed", replaced("\n500 ", "\n501 "), "the file has been altered or damaged"},
        {"the level changed", replaced("output_level_db = -10", "output_level_db = -12"),
         "the file has been altered or damaged"},
        {"a later version", replaced("version = 1", "version = 2"),
         "the file is of version 2 of the format; this program reads version 1"},
        {"text after the checksum", FText + "x\n", "the file is cut short"},
    };
    for (const Case& c : cases) {
        TKelvoAPFCalibration read;
        // This is a sentinel: a refused file must leave the target calibration untouched.
        read.CalibrLevel = -99.0;
        std::string error;
        EXPECT_FALSE(ReadCalibration(c.text, read, error)) << c.what;
        // rfind(prefix, 0) == 0 tests that the error starts with the expected text, which may then
        // go on with details.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(read.CalibrLevel, -99.0) << c.what;
    }
}

TEST_F(CalibrationFileTest, RefusesValuesNoCalibrationHasEvenWithAGoodChecksum)
{
    // a file edited with care, checksum and all
    auto edited = [&](const std::string& from, const std::string& to) {
        // The checksum is recomputed over the edited text, so only the checks on the values
        // themselves can catch these edits.
        std::string text = FText.substr(0, FText.rfind("checksum = "));
        text.replace(text.find(from), from.size(), to);
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", Crc32(text));
        return text + "checksum = " + hex + "\n";
    };
    struct Case {
        std::string from, to;
        const char* error;
    };
    const Case cases[] = {
        {"start_hz = 1000000", "start_hz = 100", "line 6: the range 100 Hz to 150000000 Hz is not one"},
        {"output_level_db = -10", "output_level_db = 3", "line 7: output_level_db 3 is above 0 dB"},
        {"start_phase_deg = 180", "start_phase_deg = 400", "line 8: start_phase_deg 400 is outside"},
        {"time_per_point_s = 0.00036864", "time_per_point_s = 1", "line 9: time_per_point_s 1 is not"},
        {"group_delay_measured = yes", "group_delay_measured = maybe", "line 11: group_delay_measured is 'maybe'"},
        {"group_delay = ", "group_delay = x", "line 13: group_delay 'x"},
        {"points = 1024", "points = 1023", "line 14: points '1023' where a sweep has 1024"},
        {"\n7 ", "\n8 ", "line 23: point 8 where point 7 was expected"},
        {"\n7 ", "\n7 16384 0\n7 ", "line 23: level code 16384 of point 7 is beyond full scale"},
        {"\n7 ", "\n7 1 65536\n7 ", "line 23: phase word 65536 of point 7 does not fit 16 bits"},
        {"\n7 ", "\n7 1\n7 ", "line 23: point 7 is not written"},
        {"\n1023 ", "\n", "line 1039: point 1023 is not written"},
        {"\n1023 ", "\n1023 1 1\n1024 ", "line 1040: more lines than a calibration has"},
    };
    for (const Case& c : cases) {
        TKelvoAPFCalibration read;
        std::string error;
        EXPECT_FALSE(ReadCalibration(edited(c.from, c.to), read, error)) << c.to;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.to << ": " << error;
    }
}

TEST_F(CalibrationFileTest, ALoadedCalibrationMeasuresLikeTheFreshOne)
{
    ASSERT_TRUE(WriteCalibrationFile((FDir / "setup.cal").string(), FKept).Ok());
    // fresh is analysed from the engine that was calibrated in SetUp.
    const auto fresh = Vo::Analysis::AnalyzeResponse(FSweep.Measure("lowpass:fc=30Meg,order=3"));

    SimulatedSweep nextDay;
    // nextDay is a new instrument with the same sweep but no calibration, so all it gets comes
    // from the file.
    SetSweep(nextDay.Engine());
    std::string error;
    ASSERT_TRUE(LoadCalibrationFile((FDir / "setup.cal").string(), nextDay.Engine(), error)) << error;
    // After loading, the engine's level and phase table equals the original exactly.
    EXPECT_EQ(nextDay.Engine().LevelPhaseTable(), FSweep.Engine().LevelPhaseTable());
    const auto loaded = Vo::Analysis::AnalyzeResponse(nextDay.Measure("lowpass:fc=30Meg,order=3"));

    ASSERT_TRUE(fresh && loaded && fresh->UpperEdgeHz && loaded->UpperEdgeHz);
    // The loaded calibration holds the -6 dB passband within 0.08 dB and the 30 MHz corner within
    // 1%, and it agrees with the fresh result to 0.3%.
    EXPECT_NEAR(loaded->PassbandDb, -6.0, 0.08);
    EXPECT_NEAR(*loaded->UpperEdgeHz / 30e6, 1.0, 0.01);
    EXPECT_NEAR(*loaded->UpperEdgeHz / *fresh->UpperEdgeHz, 1.0, 0.003);
}

TEST_F(CalibrationFileTest, ACalibrationForAnotherSweepIsRefusedAndTheEngineKeepsItsOwn)
{
    ASSERT_TRUE(WriteCalibrationFile((FDir / "setup.cal").string(), FKept).Ok());
    SimulatedSweep other(2e6, 100e6);
    Vo::TKelvoAPFVar& engine = other.Engine();
    // This engine differs in start, end and output level, so all three appear in the refusal, in
    // that order.
    engine.SetOutputLevel(-12.0);
    other.Calibrate(-3.0);
    const Vo::TKelvoAPFVar::TTable before = engine.LevelPhaseTable();

    std::string error;
    EXPECT_FALSE(LoadCalibrationFile((FDir / "setup.cal").string(), engine, error));
    // The message names the file by its name alone, then gives each field as it was kept and, in
    // brackets, the sweep's own value.
    EXPECT_EQ(error, "setup.cal: the calibration was made for another sweep: start 1000000 Hz (the sweep's 2000000 "
                     "Hz); end 150000000 Hz (the sweep's 100000000 Hz); output level -10 dB (the sweep's -12 dB)");
    // Nothing from the refused file reaches the engine: its own table, calibration level and
    // calibrated state all stay.
    EXPECT_EQ(engine.LevelPhaseTable(), before);
    EXPECT_EQ(engine.GetCalibrLevel(), -3.0);
    EXPECT_TRUE(engine.IsCalibrated());
}

TEST_F(CalibrationFileTest, AFileThatCannotBeReadSaysWhy)
{
    Vo::TKelvoAPFVar& engine = FSweep.Engine();
    std::string error;
    EXPECT_FALSE(LoadCalibrationFile((FDir / "missing.cal").string(), engine, error));
    // A missing file gives the system's error text after the full path, while a folder gets a
    // message of its own.
    EXPECT_EQ(error, "cannot read '" + (FDir / "missing.cal").string() + "': No such file or directory");
    EXPECT_FALSE(LoadCalibrationFile(FDir.Path().string(), engine, error));
    EXPECT_EQ(error, "cannot read '" + FDir.Path().string() + "': it is a folder");
}

} // namespace
