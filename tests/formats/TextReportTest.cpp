/*
 * Checks the plain text report built from an engine that has read one sweep through a recording
 * link. The fixture queues a byte table that the engine's Measure reads, and the tests check the
 * report's layout: tab-separated lines, one per point, for 1024 points, with "0" for a zero level.
 * They also check that writing the report under a decimal-comma locale gives the same text as
 * TextReport.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <vector>

#include "../common/CommaLocale.h"
#include "FakeTickSource.h"
#include "RecordingLink.h"
#include "ScratchFolder.h"
#include "SplitLines.h"
#include "formats/TextReport.h"
#include "model/KelvoAPFVar.h"

namespace {

// A generator whose engine has read one sweep from 1 MHz to 160 MHz: point 0 at exactly 0 dB,
// point 1 one meter step lower, every point with phase code 1024.
class TextReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tick source and link are attached and connected before the tables are built, so that
        // Measure reads the queued table.
        FGen.SetTickSource(&FTicks);
        FGen.AttachLink(&FLink);
        FLink.Connect();
        Vo::TKelvoAPFVar& engine = *FGen.APF();
        engine.SetFreqRange(1e6, 160e6);
        engine.BuildTables(false);
        std::vector<std::uint8_t> result(Vo::TKelvoAPFVar::kTableSize);
        for (int i = 0; i < Vo::TKelvoAPFVar::kPointCount; ++i) {
            // Each point takes four bytes, high byte first. The level is 1023 minus i mod 7,
            // except that point 1 is 1022; point 0 gets 1023, which reads as exactly 0 dB.
            const std::uint16_t level = i == 1 ? 1022 : 1023 - static_cast<std::uint16_t>(i % 7);
            result[4 * i] = level >> 8;
            result[4 * i + 1] = level & 0xFF;
            // The phase code 1024 is split into a high byte of 4 and a low byte of 0.
            result[4 * i + 2] = 1024 >> 8;
            result[4 * i + 3] = 0;
        }
        FLink.QueueRead(result);
        engine.Measure();
        ASSERT_TRUE(engine.IsMeasured());
    }

    FakeTickSource FTicks{0, 5};
    RecordingLink FLink;
    Vo::TKelvo FGen;
    ScratchFolder FDir;
};

TEST_F(TextReportTest, OneTabSeparatedLinePerPointAndAZeroLevelIsWrittenAsZero)
{
    const std::string text = Vo::Formats::TextReport(*FGen.APF());
    ASSERT_EQ(text.back(), '\n');
    const auto lines = SplitLines(text);
    ASSERT_EQ(lines.size(), 1024u);
    EXPECT_EQ(lines[0], "1e+06\t0\t2.048e-07"); // never "-0"
    // One level code below 1023 reads as -0.078125 dB, and the frequency keeps six significant
    // digits.
    EXPECT_EQ(lines[1], "1.15543e+06\t-0.078125\t2.048e-07");
    EXPECT_EQ(lines[1023].substr(0, 8), "1.6e+08\t");
}

TEST_F(TextReportTest, IsWrittenWithADecimalPointWhateverTheLocale)
{
    const TCommaLocale comma;
    if (!comma.Ready() || !std::setlocale(LC_ALL, TCommaLocale::kName))
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    const auto result = Vo::Formats::WriteTextReport(*FGen.APF(), (FDir / "report.txt").string());
    // The C locale is restored before the assertions, so a failure here cannot leave the comma
    // locale in place for later tests.
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(result.Ok()) << result.Message();
    EXPECT_EQ(ScratchFolder::ReadAll(FDir / "report.txt"), Vo::Formats::TextReport(*FGen.APF()));
    EXPECT_EQ(SplitLines(ScratchFolder::ReadAll(FDir / "report.txt"))[1], "1.15543e+06\t-0.078125\t2.048e-07");
}

} // namespace
