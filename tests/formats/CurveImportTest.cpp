// Curves from files: the program's report, its CSV, Touchstone files of any tool.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ScratchFolder.h"
#include "SimulatedSweep.h"
#include "formats/CsvFile.h"
#include "formats/CurveImport.h"
#include "formats/TextReport.h"
#include "formats/TouchstoneFile.h"

using namespace Vo::Formats;
using Vo::Analysis::TResponseCurve;

namespace {

// SetUp calibrates the simulated sweep and then measures a bandpass into FMeasured. Write stores
// text in the scratch folder through WriteOutputFile and returns the path for the import under
// test.
class CurveImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSweep.Calibrate(-6.0);
        FMeasured = FSweep.Measure("bandpass:f0=50Meg,q=5");
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = (FDir / name).string();
        EXPECT_TRUE(WriteOutputFile(path, text).Ok());
        return path;
    }

    // Within what the file keeps: six digits in a report, ten in a CSV or Touchstone file.
    static void ExpectSameCurve(const TResponseCurve& read, const TResponseCurve& measured, double relative)
    {
        // The tolerance is scaled from one relative figure: for example, 5e-6 allows 5e-4 dB of
        // level and 1.5e-3° of phase. ASSERT_NEAR stops at the first point that differs.
        ASSERT_EQ(read.Size(), measured.Size());
        for (std::size_t i = 0; i < read.Size(); ++i) {
            ASSERT_NEAR(read.Frequencies[i], measured.Frequencies[i], relative * measured.Frequencies[i]) << i;
            ASSERT_NEAR(read.Levels[i], measured.Levels[i], relative * 100.0) << i;
            ASSERT_NEAR(read.Phases[i], measured.Phases[i], relative * 300.0) << i;
        }
    }

    SimulatedSweep FSweep;
    TResponseCurve FMeasured;
    ScratchFolder FDir;
};

TEST_F(CurveImportTest, EachKindOfFileGivesTheMeasuredCurveNamedAfterTheFile)
{
    struct Case {
        std::string name;
        std::string text;
        double precision;
    };
    // The .txt file holding CSV text shows that the import goes by what the file contains, not
    // only by its extension.
    const Case cases[] = {
        {"report.txt", TextReport(FSweep.Engine()), 5e-6},
        {"sweep.csv", CsvText({FMeasured}), 1e-9},
        {"csv-named-txt.txt", CsvText({FMeasured}), 1e-9},
        {"filter.s2p", TouchstoneText(FMeasured, {"Tarven", "today", "none"}), 1e-8},
    };
    for (const Case& c : cases) {
        const TCurveImport imported = ImportCurveFile(Write(c.name, c.text));
        ASSERT_TRUE(imported.Ok()) << c.name << ": " << imported.Error;
        ASSERT_EQ(imported.Curves.size(), 1u) << c.name;
        // The expected name is the file name up to its first dot, so "csv-named-txt.txt" gives
        // "csv-named-txt".
        EXPECT_EQ(imported.Curves[0].Name, c.name.substr(0, c.name.find('.'))) << c.name;
        ExpectSameCurve(imported.Curves[0], FMeasured, c.precision);
    }
}

// Found by fuzzing: frequencies apart only in the eleventh digit were written alike, and the file
// was refused on reading as not rising.
TEST(CurveImport, FrequenciesCloserThanTenDigitsStillRiseWhenReadBack)
{
    TResponseCurve close;
    // At ten significant digits the last two frequencies would both read 55905372.15.
    close.Frequencies = {52561290.53, 55905372.146129053, 55905372.151455};
    close.Levels = {-3.0, -3.0, -3.0};
    close.Phases = {0.0, 0.0, 0.0};
    const std::pair<std::string, std::string> files[] = {
        {"close.csv", CsvText({close})},
        {"close.s2p", TouchstoneText(close, TTouchstoneNotes{"Tarven", "2026-12-13 09:00:00", "none"})},
    };
    for (const auto& [name, text] : files) {
        // ImportCurveText takes the text and a file name directly, so nothing is written to disk.
        const TCurveImport read = ImportCurveText(text, name);
        ASSERT_TRUE(read.Ok()) << name << ": " << read.Error;
        // Exact equality, not a tolerance, shows that enough digits were written for each value to
        // come back unchanged.
        EXPECT_EQ(read.Curves.front().Frequencies, close.Frequencies) << name;
    }
}

TEST_F(CurveImportTest, ACsvOfSeveralCurvesGivesOneEach)
{
    TResponseCurve second = FMeasured;
    second.Name = "reference";
    FMeasured.Name = "Кривая 1";
    // Each curve's name is prefixed with the file's stem, "all", and ": ".
    const TCurveImport imported = ImportCurveFile(Write("all.csv", CsvText({FMeasured, second})));
    ASSERT_TRUE(imported.Ok()) << imported.Error;
    ASSERT_EQ(imported.Curves.size(), 2u);
    EXPECT_EQ(imported.Curves[0].Name, "all: Кривая 1");
    EXPECT_EQ(imported.Curves[1].Name, "all: reference");
}

TEST_F(CurveImportTest, AOnePortFileGivesItsS11)
{
    // The upper-case .S1P extension is accepted. The file gives MHz frequencies with dB and degree
    // pairs.
    const TCurveImport imported = ImportCurveFile(Write("antenna.S1P", "# MHz S DB R 50\n1 -10 20\n2 -20 40\n"));
    ASSERT_TRUE(imported.Ok()) << imported.Error;
    ASSERT_EQ(imported.Curves.size(), 1u);
    EXPECT_EQ(imported.Curves[0].Name, "antenna");
    EXPECT_EQ(imported.Curves[0].Levels, (std::vector<double>{-10.0, -20.0}));
    // The phases come back with their sign turned: 20° becomes -20°, and 40° becomes -40°.
    EXPECT_EQ(imported.Curves[0].Phases, (std::vector<double>{-20.0, -40.0}));
}

TEST_F(CurveImportTest, ARefusalNamesTheFileTheLineAndTheReason)
{
    struct Case {
        std::string name;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"report.txt", "1e+06\t-6\t10\n1.1e+06\t-6\n", "report.txt, line 2: fewer than three values"},
        {"report.txt", "1e+06\t-6\t10\t3\n", "report.txt, line 1: more than three values"},
        {"report.txt", "1e+06\t-6\t10\n\n1e+06\t-6\t10\n", "report.txt, line 3: frequency 1000000 Hz does not rise"},
        {"report.txt", "", "report.txt, the file holds no points"},
        {"noise.s2p", "# MHz S RI\n1 0 0 x 0 0 0 0 0\n", "noise.s2p, line 2: 'x' is not a number"},
        {"table.csv", "frequency_Hz,level_dB,phase_deg\n1,2\n", "table.csv, line 2: 2 cells where the header names 3"},
        {"dut.s1p", "! exported\n# MHz S MA\n1 0.5\n", "dut.s1p, line 3: the last point is cut short"},
    };
    for (const Case& c : cases) {
        const TCurveImport imported = ImportCurveFile(Write(c.name, c.text));
        EXPECT_FALSE(imported.Ok()) << c.text;
        // On failure no curves are handed back at all, not even a partial set.
        EXPECT_TRUE(imported.Curves.empty()) << c.text;
        EXPECT_EQ(imported.Error.rfind(c.error, 0), 0u) << imported.Error;
    }
}

TEST_F(CurveImportTest, OnlyRegularFilesAreRead)
{
    const std::string fifo = (FDir / "pipe.csv").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // If the FIFO were opened for reading, the test would wait for a writer that never comes, so
    // this also checks that it returns at once. The missing file reports the system's error text.
    EXPECT_EQ(ImportCurveFile(fifo).Error, "cannot read '" + fifo + "': it is not a regular file");
    EXPECT_EQ(ImportCurveFile(FDir.Path().string()).Error, "cannot read '" + FDir.Path().string() + "': it is a folder");
    const std::string missing = (FDir / "missing.s2p").string();
    EXPECT_EQ(ImportCurveFile(missing).Error, "cannot read '" + missing + "': No such file or directory");
}

} // namespace
