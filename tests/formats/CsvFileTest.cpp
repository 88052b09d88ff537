// Curves as CSV for spreadsheets and Python, and read back.
#include <gtest/gtest.h>

#include <cmath>

#include "ScratchFolder.h"
#include "SplitLines.h"
#include "analysis/GroupDelay.h"
#include "formats/CsvFile.h"

using namespace Vo::Formats;
using Vo::Analysis::TResponseCurve;

namespace {

// A 20 ns delay line from 1 MHz in steps of 1 MHz, falling 0.1 dB a step.
TResponseCurve DelayLine(std::size_t points, const std::string& name = "")
{
    // Each point i sits at (i + 1) MHz with level -0.1·i dB, and its phase is 360·f·20 ns folded
    // by std::remainder into [-180, 180]. For example, 1 MHz gives 7.2°, and 30 MHz gives 216°,
    // which becomes -144°. A step of 7.2° per MHz is 7.2 / 360 / 1e6 s, which is the 20 ns shown
    // in the group delay column.
    TResponseCurve curve;
    curve.Name = name;
    for (std::size_t i = 0; i < points; ++i) {
        const double hz = 1e6 * static_cast<double>(i + 1);
        curve.Frequencies.push_back(hz);
        curve.Levels.push_back(-0.1 * static_cast<double>(i));
        curve.Phases.push_back(std::remainder(360.0 * hz * 20e-9, 360.0));
    }
    return curve;
}

void ExpectSameCurve(const TResponseCurve& read, const TResponseCurve& written)
{
    // The sizes are asserted first so that the loop never indexes past the shorter curve.
    // Frequency is compared relative to its value, while level and phase use absolute tolerances.
    ASSERT_EQ(read.Size(), written.Size());
    for (std::size_t i = 0; i < read.Size(); ++i) {
        EXPECT_NEAR(read.Frequencies[i], written.Frequencies[i], 1e-9 * written.Frequencies[i]) << i;
        EXPECT_NEAR(read.Levels[i], written.Levels[i], 1e-9) << i;
        EXPECT_NEAR(read.Phases[i], written.Phases[i], 1e-7) << i;
    }
}

TEST(CsvFile, OneCurveHasItsUnitsInTheHeaderAndItsGroupDelayInTheLastColumn)
{
    // Thirty points give the header plus one row per point.
    const auto lines = SplitLines(CsvText({DelayLine(30)}));
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[0], "frequency_Hz,level_dB,phase_deg,group_delay_ns");
    EXPECT_EQ(lines[1], "1000000,0,7.2,20");
    EXPECT_EQ(lines[2], "2000000,-0.1,14.4,20");
}

TEST(CsvFile, EveryCurveHasAColumnSetNamedAfterItAndShorterCurvesEndInEmptyCells)
{
    // The three curves hold 3, 1 and 2 points, so the table has the header plus three rows. The
    // first name is written as it stands. The name with a comma and quotes is quoted, with its
    // quotes doubled. The unnamed third curve is called after its position.
    const auto lines = SplitLines(CsvText({DelayLine(3, "Кривая 1"), DelayLine(1, "a, \"b\""), DelayLine(2)}));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "Кривая 1: frequency_Hz,Кривая 1: level_dB,Кривая 1: phase_deg,Кривая 1: group_delay_ns,"
              "\"a, \"\"b\"\": frequency_Hz\",\"a, \"\"b\"\": level_dB\",\"a, \"\"b\"\": phase_deg\","
              "\"a, \"\"b\"\": group_delay_ns\","
              "curve 3: frequency_Hz,curve 3: level_dB,curve 3: phase_deg,curve 3: group_delay_ns");
    // The one-point curve leaves its group delay cell empty, while the curves with two or more
    // points show 20.
    EXPECT_EQ(lines[1], "1000000,0,7.2,20,1000000,0,7.2,,1000000,0,7.2,20");
    // By the third row only the first curve has a point, so the other two curves fill their eight
    // cells with nothing.
    EXPECT_EQ(lines[3], "3000000,-0.2,21.6,20,,,,,,,,");
}

TEST(CsvFile, WhatIsWrittenReadsBackAsTheSameCurves)
{
    // A long curve is paired with a short one, so reading back must treat the short curve's
    // trailing empty cells as its end. The long curve's levels repeat every 1000 points, and its
    // phases fall from about 269.9° to about 180° over 1024 points.
    TResponseCurve odd = DelayLine(1024, "odd");
    for (std::size_t i = 0; i < odd.Size(); ++i) { // values with more digits than the file keeps
        odd.Frequencies[i] += 1.0 / 3.0;
        odd.Levels[i] = -79.921875 + 0.078125 * static_cast<double>(i % 1000);
        odd.Phases[i] = 269.912109375 - 0.087890625 * static_cast<double>(i);
    }
    const std::vector<TResponseCurve> written = {odd, DelayLine(10, "short")};
    ScratchFolder dir;
    ASSERT_TRUE(WriteCsvFile((dir / "curves.csv").string(), written).Ok());

    std::vector<TResponseCurve> read;
    std::string error;
    // Reading recovers each curve's name from the part of the header before ": ".
    ASSERT_TRUE(ReadCsv(ScratchFolder::ReadAll(dir / "curves.csv"), read, error)) << error;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Name, "odd");
    EXPECT_EQ(read[1].Name, "short");
    ExpectSameCurve(read[0], written[0]);
    ExpectSameCurve(read[1], written[1]);

    // The same vector is reused: a single unnamed curve has headers with no prefix, so it reads
    // back with an empty name, and the earlier two curves are replaced.
    ASSERT_TRUE(ReadCsv(CsvText({odd}), read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Name, "");
}

TEST(CsvFile, ReadsWhatSpreadsheetsMakeOfIt)
{
    // a byte-order mark, CR LF, no group delay column, blanks around cells, a blank last line
    const std::string text = "\xEF\xBB\xBF" "frequency_Hz,level_dB,phase_deg\r\n 1e6 , -3 ,10\r\n2e6,-4,20\r\n\r\n";
    std::vector<TResponseCurve> read;
    std::string error;
    // The missing group delay column is allowed. The blanks around " 1e6 " and " -3 " are trimmed,
    // and the trailing empty CR LF line adds no point.
    ASSERT_TRUE(ReadCsv(text, read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Frequencies, (std::vector<double>{1e6, 2e6}));
    EXPECT_EQ(read[0].Levels, (std::vector<double>{-3.0, -4.0}));
}

TEST(CsvFile, RefusesWithTheLineAndTheReason)
{
    const std::string header = "frequency_Hz,level_dB,phase_deg,group_delay_ns\n";
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"", "the file is empty"},
        {"freq,level,phase\n1,2,3\n", "line 1: column 1 ('freq') is none of"},
        {"frequency_Hz,phase_deg,level_dB\n", "line 1: column 2 ('phase_deg') should be level_dB"},
        {"frequency_Hz,level_dB\n1,2\n", "line 1: the header names no"},
        {"a: frequency_Hz,b: level_dB,b: phase_deg\n", "line 1: column 2 ('b: level_dB') belongs to another curve"},
        {header, "the file holds no points"},
        {header + "1e6,-3,10,5\n2e6;-3;10;5\n", "line 3: 1 cells where the header names 4"},
        {header + "1e6,-3,1O,5\n", "line 2: column 3 ('1O') is not a number"},
        {header + "1e6,-3,10,5\n1e6,-3,10,5\n", "line 3: frequency 1000000 Hz does not rise"},
        {header + "1e6,-3,10,5\n,,,\n2e6,-3,10,5\n", "line 4: the curve goes on after a row where it was empty"},
        {header + "1e6,-3,,5\n", "line 2: column 3 ('') is not a number"},
        {header + "1e6,-3000,10,5\n", "line 2: level -3000 dB is beyond"},
        {header + "-1,-3,10,5\n", "line 2: frequency -1 Hz is outside"},
        {header + "\"1e6,-3,10,5\n", "line 2: a quoted cell is not closed"},
    };
    for (const Case& c : cases) {
        std::vector<TResponseCurve> read;
        std::string error;
        EXPECT_FALSE(ReadCsv(c.text, read, error)) << c.text;
        // rfind(prefix, 0) == 0 checks only that the message starts with the expected text, so the
        // wording after it may grow.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

} // namespace
