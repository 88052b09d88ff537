/*
 * Checks the text file that WriteResponseReport makes from an engine's grid and last sweep: one
 * tab-separated line of frequency, level and phase per point. The file is written under a ".part"
 * name and then renamed, so a failed write leaves neither a part file nor a changed target. SetUp
 * gives the engine a 1 MHz to 160 MHz range before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScratchFolder.h"
#include "cli/ResponseReport.h"
#include "model/KelvoAPFVar.h"

namespace fs = std::filesystem;

namespace {

class ResponseReportTest : public ::testing::Test {
protected:
    void SetUp() override { FGen.APF()->SetFreqRange(1e6, 160e6); }

    std::vector<std::string> Lines(const fs::path& file)
    {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    ScratchFolder FScratch;
    // This is bound to the scratch folder's path, so it must stay declared after FScratch.
    const fs::path& FDir = FScratch.Path();
    Vo::TKelvo FGen;
};

TEST_F(ResponseReportTest, HoldsTheGridAndTheLastSweepInTheProgramsFormat)
{
    const fs::path file = FDir / "out.txt";
    std::string error;
    ASSERT_TRUE(Vo::Cli::WriteResponseReport(*FGen.APF(), file.string(), error)) << error;

    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 1024u);
    // nothing measured yet: the table reads codes 0, the meter's floor and -90 degrees
    EXPECT_EQ(lines[0], "1e+06\t-79.9219\t-90");
    // The points are evenly spaced: (160e6 - 1e6) / 1023 is about 155425 Hz, so the second line
    // starts at 1.15543e+06.
    EXPECT_EQ(lines[1].substr(0, lines[1].find('\t')), "1.15543e+06");
    EXPECT_EQ(lines[1023].substr(0, lines[1023].find('\t')), "1.6e+08");
    EXPECT_FALSE(fs::exists(FDir / "out.txt.part"));
}

TEST_F(ResponseReportTest, FailureLeavesNoFileAndNothingOverwritten)
{
    std::string error;
    // The parent folder does not exist, so the write fails before any rename.
    EXPECT_FALSE(Vo::Cli::WriteResponseReport(*FGen.APF(), (FDir / "missing" / "out.txt").string(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);

    // the target is a folder: written beside it, the rename fails and the part file goes
    const fs::path taken = FDir / "taken";
    fs::create_directories(taken / "inside");
    EXPECT_FALSE(Vo::Cli::WriteResponseReport(*FGen.APF(), taken.string(), error));
    EXPECT_TRUE(fs::is_directory(taken / "inside"));
    EXPECT_FALSE(fs::exists(FDir / "taken.part"));
}

} // namespace
