// Touchstone files: written for circuit simulators, read from any tool.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "ScratchFolder.h"
#include "SplitLines.h"
#include "analysis/ResponseCurve.h"
#include "formats/TouchstoneFile.h"

using namespace Vo::Formats;
using Vo::Analysis::TResponseCurve;
using Vo::Analysis::WrapDegrees;

namespace {

// Each note shows up in the header: the first as the writer in the opening comment line, the
// second after "Date:" and the third after "Calibration:". The two-port test checks all three.
const TTouchstoneNotes kNotes{"Tarven 0.1.0", "2026-12-13 04:25:10", "to -6 dB"};

// Builds a curve from three parallel vectors, one entry per point: frequencies in Hz, levels in dB
// and phases in degrees. The name is left as the default.
TResponseCurve Curve(std::vector<double> hz, std::vector<double> db, std::vector<double> degrees)
{
    TResponseCurve curve;
    curve.Frequencies = std::move(hz);
    curve.Levels = std::move(db);
    curve.Phases = std::move(degrees);
    return curve;
}

TEST(TouchstoneFile, TwoPortFileSaysWhatItHoldsAndNegatesThePhase)
{
    TResponseCurve curve = Curve({1e6, 2e6}, {0.0, -6.0206}, {90.0, 0.0});
    // A non-ASCII name must reach the "Curve:" line byte for byte.
    curve.Name = "фильтр";
    const std::string text = TouchstoneText(curve, kNotes);
    const auto lines = SplitLines(text);

    EXPECT_NE(text.find("! Touchstone 1.1 two-port file written by Tarven 0.1.0\n"), std::string::npos);
    EXPECT_NE(text.find("! Date: 2026-12-13 04:25:10\n"), std::string::npos);
    EXPECT_NE(text.find("! Curve: фильтр\n"), std::string::npos);
    EXPECT_NE(text.find("! Calibration: to -6 dB\n"), std::string::npos);
    EXPECT_NE(text.find("! S11, S12 and S22 are not measured and are written as 0.\n"), std::string::npos);
    // The option line declares frequencies in Hz, S parameters as real and imaginary pairs, and a
    // 50 ohm reference. The leading newline in the search makes sure it starts a line of its own.
    const std::size_t option = text.find("\n# Hz S RI R 50\n");
    ASSERT_NE(option, std::string::npos);
    // a lag of 90 degrees on the meter is an angle of -90 degrees: S21 = -j
    const std::string first = lines[lines.size() - 2];
    // The frequency is printed as a whole number of Hz, 1e6 as 1000000, followed by S11 written as
    // two zeros.
    EXPECT_EQ(first.substr(0, 12), "1000000 0 0 ");
    std::istringstream values(first);
    // A two-port line holds the frequency and then four real and imaginary pairs in the order S11,
    // S21, S12, S22, so S21 is the second pair.
    double f, s11re, s11im, re, im, s12re, s12im, s22re, s22im;
    values >> f >> s11re >> s11im >> re >> im >> s12re >> s12im >> s22re >> s22im;
    EXPECT_NEAR(re, 0.0, 1e-12);
    EXPECT_NEAR(im, -1.0, 1e-12);
    // The unmeasured pairs must be exact zeros, not rounding leftovers, so their sum is compared
    // with 0.0 without a tolerance.
    EXPECT_EQ(s11re + s11im + s12re + s12im + s22re + s22im, 0.0);
    // The second point, -6.0206 dB at 0 degrees, becomes S21 = 10^(-6.0206/20) + 0j, about
    // 0.4999999, so only the leading digits are compared.
    EXPECT_EQ(lines.back().substr(0, 20), "2000000 0 0 0.499999");
}

// Round trip through a file on disk: 1024 points that spread over the level and phase ranges must
// come back within tight tolerances.
TEST(TouchstoneFile, WhatIsWrittenReadsBackAsTheSameCurve)
{
    TResponseCurve written;
    for (int i = 0; i < 1024; ++i) {
        written.Frequencies.push_back(1e6 + i * 145650.0488758553);
        // Levels run in steps of 0.078125 dB from -79.921875 up to -1.875 and start again after
        // 1000 points.
        written.Levels.push_back(-79.921875 + 0.078125 * (i % 1000));
        // 0.087890625 is 360/4096, so the index (i * 37) % 4096 picks phases scattered over a full
        // turn, from -90 up to about 269.91.
        written.Phases.push_back(-90.0 + 0.087890625 * ((i * 37) % 4096)); // the meter's [-90, 270)
    }
    ScratchFolder dir;
    ASSERT_TRUE(WriteTouchstoneFile((dir / "dut.s2p").string(), written, kNotes).Ok());

    TResponseCurve read;
    std::string error;
    ASSERT_TRUE(ReadTouchstone(ScratchFolder::ReadAll(dir / "dut.s2p"), 2, read, error)) << error;
    ASSERT_EQ(read.Size(), written.Size());
    for (std::size_t i = 0; i < read.Size(); ++i) {
        // The frequency tolerance is relative, one part in a billion, since frequencies climb from
        // 1 MHz to about 150 MHz.
        ASSERT_NEAR(read.Frequencies[i], written.Frequencies[i], 1e-9 * written.Frequencies[i]) << i;
        ASSERT_NEAR(read.Levels[i], written.Levels[i], 1e-6) << i;
        // The difference goes through WrapDegrees before the tolerance check. The next two checks
        // then require the reader to place each phase itself in the meter's [-90, 270).
        ASSERT_NEAR(WrapDegrees(read.Phases[i] - written.Phases[i]), 0.0, 1e-4) << i;
        ASSERT_GE(read.Phases[i], -90.0);
        ASSERT_LT(read.Phases[i], 270.0);
    }
}

TEST(TouchstoneFile, ReadsTheFilesOfOtherTools)
{
    // every file holds one point at 100 MHz: -6.0206 dB (a magnitude of one half), angle -30 degrees
    struct Case {
        const char* what;
        int ports;
        std::string text;
    };
    // The same point is spelled eight ways. With no option line the defaults are GHz and
    // magnitude-angle, so 0.1 means 100 MHz. 0.4330127019 and -0.25 are 0.5·cos(-30°) and
    // 0.5·sin(-30°), and -6.020599913 dB is a magnitude of 0.5. A magnitude of -0.5 at 150 degrees
    // is the same vector as 0.5 at -30. The noise lines, whose frequency falls back to 50, must
    // not become points.
    const Case cases[] = {
        {"magnitude and angle in GHz, the default", 2, "0.1 0 0 0.5 -30 0 0 0 0\n"},
        {"RI in MHz", 2, "# MHz S RI R 50\n100 0 0 0.4330127019 -0.25 0 0 0 0\n"},
        {"dB in kHz, options in another order and case", 2, "#r 75 db s khz\n100000 0 0 -6.020599913 -30 0 0 0 0\n"},
        {"comments everywhere, tabs, CR LF", 2,
         "! made by a simulator\r\n# Hz S MA R 50 ! comment\r\n\t1e8\t0 0 ! S11\r\n 0.5 -30 0 0 0 0\r\n"},
        {"a second option line is ignored", 2, "# GHZ S MA R 50\n# HZ S RI\n0.1 0 0 0.5 -30 0 0 0 0\n"},
        {"noise data after the points", 2,
         "# MHz S MA R 50\n100 0 0 0.5 -30 0 0 0 0\n! noise\n50 1.5 0.3 45 0.2\n100 1.6 0.3 50 0.2\n"},
        {"a one-port file's S11", 1, "# MHz S DB R 50\n100 -6.020599913 -30\n"},
        {"a negative magnitude", 2, "# MHz S MA\n100 0 0 -0.5 150 0 0 0 0\n"},
    };
    for (const Case& c : cases) {
        TResponseCurve curve;
        std::string error;
        // Each case is read with its own port count, so the one-port line of three values makes a
        // single point.
        ASSERT_TRUE(ReadTouchstone(c.text, c.ports, curve, error)) << c.what << ": " << error;
        ASSERT_EQ(curve.Size(), 1u) << c.what;
        EXPECT_NEAR(curve.Frequencies[0], 100e6, 1e-3) << c.what;
        EXPECT_NEAR(curve.Levels[0], -6.0206, 1e-4) << c.what;
        // The file's angle of -30 degrees comes back negated as +30, the reverse of what the
        // writer does.
        EXPECT_NEAR(curve.Phases[0], 30.0, 1e-6) << c.what; // the meter's sign
    }
}

TEST(TouchstoneFile, AZeroMagnitudeReadsAsTheFloor)
{
    TResponseCurve curve;
    std::string error;
    // Both parts zero give a magnitude of zero, whose logarithm would be minus infinity; the
    // reader stores -400 dB instead.
    ASSERT_TRUE(ReadTouchstone("# Hz S RI\n1 0 0 0 0 0 0 0 0\n", 2, curve, error)) << error;
    EXPECT_EQ(curve.Levels[0], -400.0);
}

TEST(TouchstoneFile, RefusesWithTheLineAndTheReason)
{
    struct Case {
        int ports;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {2, "", "the file holds no points"},
        {2, "! only a comment\n# MHz S RI\n", "the file holds no points"},
        {2, "# MHz Y RI R 50\n100 0 0 0 0 0 0 0 0\n", "line 1: the file holds Y parameters"},
        {2, "# MHz S XY\n", "line 1: the option line holds 'XY'"},
        {2, "# MHz S RI R\n", "line 1: the option line's R is not followed by a resistance"},
        {2, "[Version] 2.0\n", "line 1: a Touchstone 2 keyword"},
        {2, "# MHz S RI\n100 0 0 0.5 0,1 0 0 0 0\n", "line 2: '0,1' is not a number"},
        {2, "# MHz S RI\n100 0 0 0.5 0.1 0 0\n", "line 2: the last point is cut short: 7 of its 9 values"},
        {1, "# MHz S RI\n100 0.5 0\n100 0.5 0\n", "line 3: frequency 100000000 Hz does not rise"},
        {1, "# GHz S DB\n2000 -3 0\n", "line 2: frequency 2e+12 Hz is outside"},
        {1, "# MHz S RI\n100 1e300 1e300\n", "line 2: level "},
        {3, "# MHz S RI\n", "only one-port and two-port files are read"},
    };
    for (const Case& c : cases) {
        TResponseCurve curve;
        std::string error;
        EXPECT_FALSE(ReadTouchstone(c.text, c.ports, curve, error)) << c.text;
        // rfind starting at position 0 can only match at the very start of the string, so this is
        // a prefix check.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(TouchstoneFile, PortsFromTheSuffix)
{
    // The port count comes from an .s1p or .s2p suffix in either letter case. Any other suffix, or
    // a bare "s2p" without a dot, gives 0.
    EXPECT_EQ(TouchstonePortsOf("a/filter.s2p"), 2);
    EXPECT_EQ(TouchstonePortsOf("FILTER.S1P"), 1);
    EXPECT_EQ(TouchstonePortsOf("filter.s3p"), 0);
    EXPECT_EQ(TouchstonePortsOf("s2p"), 0);
}

} // namespace
