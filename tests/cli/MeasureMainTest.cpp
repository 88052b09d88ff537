/*
 * Runs tarven-measure's main in-process through RunMain and checks what reaches the shell. It
 * covers exit codes, the tab-separated report, the two plot files made from one --plot name, the
 * --json object on standard output, and that --quiet keeps Qt's own warnings off the terminal.
 * Output goes into a ScratchFolder, and measurements come from the simulated instrument chosen by
 * --simulate. Runs refused for bad arguments must leave standard output empty.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "FakeTickSource.h"
#include "ScratchFolder.h"
#include "RunMain.h"
#include "cli/ExitCodes.h"
#include "cli/MeasureMain.h"
#include "cli/MeasureRun.h"
#include "sim/SimDriver.h"

using namespace Vo::Cli;

namespace {

using Testing::Outcome;
using Testing::RunMain;

TEST(MeasureMain, ExitCodesTellTheShellWhatHappened)
{
    ScratchFolder dir;
    const std::string report = (dir / "report.txt").string();
    struct Case { std::vector<std::string> args; int exit; const char* says; };
    // Without --simulate, no device is found. A bare --simulate followed by another option still
    // runs a simulation, as the report case below relies on.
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
        // Bad arguments must print nothing on standard output.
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
        // %c matches any character left after the third number, including whitespace, so a count
        // of exactly 3 means the line ends there.
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf\t%lf\t%lf%c", &f, &level, &phase, &rest), 3) << line;
        // Frequencies must rise strictly from line to line.
        EXPECT_GT(f, previous);
        previous = f;
    }
    EXPECT_EQ(lines, 1024);
    // The last line must be the sweep's end, 20 MHz, within 1 Hz.
    EXPECT_NEAR(previous, 20e6, 1.0);
}

} // namespace

TEST(MeasureMain, PlotWritesBothGraphsInTheFormatOfTheSuffix)
{
    ScratchFolder dir;
    // The suffix's case is accepted as given. "response.png" becomes "responseA.png" and
    // "responseP.png".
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
    // The refusal names the first of the two plot files, the one with A.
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
    // Captures whatever reaches the process's standard error apart from the run's own err stream;
    // it must stay empty.
    testing::internal::CaptureStderr();
    const Outcome outcome = RunMain({"--simulate", "--quiet", "--plot", (dir / "r.svg").string()});
    const std::string printed = testing::internal::GetCapturedStderr();
    if (!runtime.empty())
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(outcome.exit, exOk) << outcome.err;
    EXPECT_EQ(printed, "");
}

namespace {

// Standard output of a --json run, which must be one JSON object and nothing else.
QJsonObject JsonOf(const std::vector<std::string>& args)
{
    const Outcome outcome = RunMain(args);
    EXPECT_EQ(outcome.exit, exOk) << outcome.err;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(outcome.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << "standard output:\n" << outcome.out;
    // Exactly one newline: the whole object sits on one line.
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 1) << outcome.out;
    // Unless the run is quiet, progress such as "Sweep 1/1" must appear, and only on standard
    // error.
    if (std::find(args.begin(), args.end(), "--quiet") == args.end()) {
        EXPECT_NE(outcome.err.find("Sweep 1/1"), std::string::npos) << "what is said on the way goes to standard error";
    }
    return document.object();
}

TEST(MeasureMain, JsonGivesTheEdgesOfACalibratedLowpassAndBandpassWithinTheirTolerances)
{
    const QJsonObject lowpass = JsonOf({"--simulate", "through,lowpass:fc=30Meg", "--calibrate", "--json"});
    EXPECT_NEAR(lowpass.value("f_high_hz").toDouble(), 30e6, 0.01 * 30e6);
    for (const char* absent : {"f_low_hz", "bandwidth_hz", "center_hz", "q"})
        EXPECT_TRUE(lowpass.value(absent).isNull()) << absent;
    EXPECT_NEAR(lowpass.value("passband_db").toDouble(), -6.0, 0.1);
    // The drop defaults to 3 dB and the start to 1 MHz.
    EXPECT_EQ(lowpass.value("drop_db").toDouble(), 3.0);
    EXPECT_EQ(lowpass.value("start_hz").toDouble(), 1e6);
    EXPECT_EQ(lowpass.value("calibrated"), QJsonValue(true));

    // a second-order band-pass: -3 dB at f0 (sqrt(1 + 1/4Q^2) -+ 1/2Q)
    const double f0 = 20e6;
    const double q = 5.0;
    // For q = 5, root = √1.01 ≈ 1.004988, so the edges are ≈ 18.10 and 22.10 MHz.
    const double root = std::sqrt(1.0 + 1.0 / (4.0 * q * q));
    const QJsonObject bandpass = JsonOf({"--simulate", "through,bandpass:f0=20Meg,q=5", "--calibrate", "--end",
                                         "60Meg", "--json", "--quiet"});
    EXPECT_NEAR(bandpass.value("f_low_hz").toDouble(), f0 * (root - 0.5 / q), 0.005 * f0 * (root - 0.5 / q));
    EXPECT_NEAR(bandpass.value("f_high_hz").toDouble(), f0 * (root + 0.5 / q), 0.005 * f0 * (root + 0.5 / q));
    EXPECT_NEAR(bandpass.value("center_hz").toDouble(), f0, 0.005 * f0);
    EXPECT_NEAR(bandpass.value("q").toDouble(), q, 0.03 * q);
    EXPECT_NEAR(bandpass.value("peak_hz").toDouble(), f0, 0.02 * f0);
    EXPECT_FALSE(bandpass.value("group_delay_ns").isNull());
}

TEST(MeasureMain, DropMovesTheEdgesDown)
{
    // first-order lowpass: -6 dB where (f/fc)^2 = 10^0.6 - 1
    const QJsonObject json = JsonOf({"--simulate", "through,lowpass:fc=20Meg,order=1", "--calibrate", "--drop", "6dB",
                                     "--json"});
    EXPECT_EQ(json.value("drop_db").toDouble(), 6.0);
    // 10^0.6 ≈ 3.981, minus 1 is 2.981, whose square root is ≈ 1.7266, so the edge lies at ≈ 34.53
    // MHz.
    const double edge = 20e6 * std::sqrt(std::pow(10.0, 0.6) - 1.0);
    EXPECT_NEAR(json.value("f_high_hz").toDouble(), edge, 0.01 * edge);

    // its slow slope once gave a -3 dB point at every noisy reading near the edge
    const QJsonObject slow = JsonOf({"--simulate", "through,lowpass:fc=50Meg,order=1", "--calibrate", "--json"});
    // A first-order lowpass at 50 MHz falls slowly, and it must still show no lower edge and a
    // single upper one.
    EXPECT_TRUE(slow.value("f_low_hz").isNull());
    EXPECT_NEAR(slow.value("f_high_hz").toDouble(), 50e6, 0.01 * 50e6);
}

} // namespace
