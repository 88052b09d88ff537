/*
 * Checks ParseMeasureOptions, the argument parser of the measure command, by its three outcomes:
 * Run with a filled TMeasureOptions, Help, or Error with a message left in the error string. The
 * cases cover the defaults of an empty command line, and every option in engineering notation,
 * given both as a separate value and after '='. They also cover bare flags that fall back to
 * defaults, help taking precedence, the wording of each error, the MeasureUsage text, and
 * SplitModelList, which cuts a --simulate value into model descriptions. Each case starts from
 * fresh options and a fresh error string, so nothing carries from one case to the next.
 */
#include <gtest/gtest.h>

#include "cli/MeasureOptions.h"

using namespace Vo::Cli;

namespace {

// Every test calls the parser through here; the outcome is returned, the parsed values land in
// options and any message lands in error.
TParseOutcome Parse(const std::vector<std::string>& args, TMeasureOptions& options, std::string& error)
{
    return ParseMeasureOptions(args, options, error);
}

TEST(MeasureOptions, DefaultsAreThoseOfTheMeasurementPanel)
{
    TMeasureOptions options;
    std::string error;
    // An empty argument list must still reach Run; the streamed error shows why if it does not.
    ASSERT_EQ(Parse({}, options, error), TParseOutcome::Run) << error;
    EXPECT_FALSE(options.Simulate);
    EXPECT_EQ(options.Start, 1e6);
    EXPECT_EQ(options.End, 160e6);
    EXPECT_EQ(options.Level, -26.0);
    EXPECT_EQ(options.Phase, 0.0);
    // 368.64e-6 has no exact binary form, so this value is compared within a few ulps rather than
    // bit for bit.
    EXPECT_DOUBLE_EQ(options.Time, 368.64e-6);
    EXPECT_FALSE(options.Calibrate);
    EXPECT_EQ(options.CalibrationLevel, -6.0);
    EXPECT_EQ(options.Sweeps, 1);
}

TEST(MeasureOptions, EveryOptionInEngineeringNotation)
{
    TMeasureOptions options;
    std::string error;
    // Mixes separate values ('--start', '2 Meg') with joined ones ('--end=100MegHz') and suffixes
    // after the number: 'Meg' is mega, a trailing 'Hz' or 'dB' is accepted, '10ms' gives 0.01 s,
    // and '90,5' takes the comma as a decimal point, giving 90.5.
    ASSERT_EQ(Parse({"--simulate", "through:delay=10n,lowpass:fc=30Meg,order=3", "--pause", "--start", "2 Meg",
                     "--end=100MegHz", "--level", "-20dB", "--phase", "90,5", "--time", "10ms", "--calibrate=-3",
                     "--use-tau", "--sweeps", "3", "--report", "r.txt", "--log", "logs", "--quiet", "--json", "--drop", "6"},
                    options, error),
              TParseOutcome::Run)
        << error;
    EXPECT_TRUE(options.Simulate);
    // The --simulate value splits into two models only at the comma before 'lowpass:'; the comma
    // inside 'fc=30Meg,order=3' stays with the lowpass parameters.
    EXPECT_EQ(options.Models, (std::vector<std::string>{"through:delay=10n", "lowpass:fc=30Meg,order=3"}));
    EXPECT_TRUE(options.Pause);
    EXPECT_EQ(options.Start, 2e6);
    EXPECT_EQ(options.End, 100e6);
    EXPECT_EQ(options.Level, -20.0);
    EXPECT_EQ(options.Phase, 90.5);
    EXPECT_DOUBLE_EQ(options.Time, 0.01);
    // The single '--calibrate=-3' both switches calibration on and sets its level.
    EXPECT_TRUE(options.Calibrate);
    EXPECT_EQ(options.CalibrationLevel, -3.0);
    EXPECT_TRUE(options.UseTau);
    EXPECT_EQ(options.Sweeps, 3);
    EXPECT_EQ(options.ReportFile, "r.txt");
    EXPECT_EQ(options.LogDir, "logs");
    EXPECT_TRUE(options.Quiet);
    EXPECT_TRUE(options.Json);
    EXPECT_EQ(options.DropDb, 6.0);
}

TEST(MeasureOptions, BareSimulateIsTheThroughCableAndBareCalibrateIsMinus6dB)
{
    TMeasureOptions options;
    std::string error;
    // With no value, --simulate falls back to the one model 'through' and --calibrate to -6 dB;
    // '--calibrate' right after --simulate is not swallowed as a model.
    ASSERT_EQ(Parse({"--simulate", "--calibrate"}, options, error), TParseOutcome::Run) << error;
    EXPECT_EQ(options.Models, std::vector<std::string>{"through"});
    EXPECT_TRUE(options.Calibrate);
    EXPECT_EQ(options.CalibrationLevel, -6.0);
}

TEST(MeasureOptions, HelpWinsOverEverythingElse)
{
    TMeasureOptions options;
    std::string error;
    // --help after otherwise valid options still gives Help, and -h is its short form.
    EXPECT_EQ(Parse({"--sweeps", "2", "--help"}, options, error), TParseOutcome::Help);
    EXPECT_EQ(Parse({"-h"}, options, error), TParseOutcome::Help);
    EXPECT_NE(MeasureUsage().find("--simulate MODEL[,MODEL2]"), std::string::npos);
    // Each model's usage line is matched by a prefix that includes its padding, so a change to the
    // column layout of MeasureUsage shows up here.
    for (const char* model : {"through   no parameters", "lowpass   fc (Hz, default 30Meg), order (1 to 12, default 3)",
                              "bandpass  f0 (Hz, default 50Meg), q (default 5)", "notch     f0 (Hz", "open      ",
                              "loss (dB, default 0.2), delay (s, default 5n)"})
        EXPECT_NE(MeasureUsage().find(model), std::string::npos) << model;
}

TEST(MeasureOptions, BadArgumentsSayWhatIsWrong)
{
    // Each case pairs arguments that must give Error with a fragment the message must contain; the
    // fragment need not be the whole message.
    struct Case { std::vector<std::string> args; const char* says; };
    // '10M' and '100 MHz' show that M is read as milli: the message gives the value in mHz and
    // points to 'Meg'. Range errors name the limits and the value given. --pause alone is refused,
    // as is a --plot name not ending in .pdf, including one whose only dot is in a folder name.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"measure"}, "unexpected argument 'measure'"},
        {{"--start"}, "--start needs a value"},
        {{"--start", "fast"}, "--start: 'fast' is not a number"},
        {{"--start", "abc"}, "--start: 'abc' is not a number"},
        {{"--start", "Hz"}, "--start: 'Hz' is not a number"},
        {{"--level", "abc"}, "--level: 'abc' is not a number"},
        {{"--level", "-10xyz"}, "--level: '-10xyz' is not a number"},
        {{"--phase", "xyz"}, "--phase: 'xyz' is not a number"},
        {{"--calibrate=abc"}, "--calibrate: 'abc' is not a number"},
        {{"--time", "1 minute"}, "--time: '1 minute' is not a number"},
        {{"--sweeps", "3x"}, "--sweeps: '3x' is not a number"},
        {{"--start", "10M"}, "--start must be from 400 kHz to 160 MHz, not 10 mHz: M is milli; write 10Meg for 10 MHz"},
        {{"--end", "100 MHz"}, "not 100 mHz: M is milli; write 10Meg for 10 MHz"},
        {{"--start", "1..2"}, "--start: '1..2' is not a number"},
        {{"--start", "100K"}, "--start must be from 400 kHz"},
        {{"--end", "200Meg"}, "--end must be from 400 kHz to 160 MHz, not 200 MHz"},
        {{"--start", "100Meg", "--end", "50Meg"}, "--start (100 MHz) must be below --end (50 MHz)"},
        {{"--level", "3"}, "--level must be from -90 dB to 0 dB, not 3 dB"},
        {{"--phase", "-1"}, "--phase must be from 0 degrees to 360 degrees"},
        {{"--time", "100u"}, "--time must be from 368.64 us to 10.4832 ms, not 100 us"},
        {{"--time", "11m"}, "--time must be from"},
        {{"--calibrate=1"}, "--calibrate must be from -80 dB to 0 dB"},
        {{"--sweeps", "0"}, "--sweeps must be a whole number from 1 to 100000, not 0"},
        {{"--sweeps", "1.5"}, "--sweeps must be a whole number"},
        {{"--quiet=yes"}, "--quiet takes no value"},
        {{"--json=yes"}, "--json takes no value"},
        {{"--drop", "0"}, "--drop must be from 0.1 dB to 80 dB, not 0 dB"},
        {{"--drop", "three"}, "--drop: 'three' is not a number"},
        {{"--report="}, "--report needs a file name"},
        {{"--simulate", "highpass"}, "--simulate: unknown model 'highpass'; the models are: through, lowpass"},
        {{"--simulate", "lowpass:fc=-3"}, "--simulate: model lowpass: fc must be"},
        {{"--simulate=lowpass:fc=abc"}, "--simulate: model lowpass: fc: 'abc' is not a number (cut-off frequency in Hz)"},
        {{"--simulate", "through,lowpass,notch"}, "--simulate takes one model, or two"},
        {{"--pause"}, "--pause waits after a calibration"},
        {{"--plot", "response.jpg"}, "--plot needs a file name ending in .pdf"},
        {{"--plot", "response"}, "--plot needs a file name ending in .pdf"},
        {{"--plot", "my.pictures/response"}, "--plot needs a file name ending in .pdf"},
    };
    // Fresh options and error per case, so an earlier message cannot satisfy a later find.
    for (const Case& c : cases) {
        TMeasureOptions options;
        std::string error;
        // The first argument labels a failing case so it can be found in the table.
        EXPECT_EQ(Parse(c.args, options, error), TParseOutcome::Error) << c.args.front();
        EXPECT_NE(error.find(c.says), std::string::npos) << c.args.front() << " gave: " << error;
    }
}

TEST(MeasureOptions, ModelListSplitsOnlyWhereAModelFollows)
{
    struct Case { const char* text; std::vector<std::string> models; };
    // A comma starts a new model only when a model name follows: in 'loss=0,5' the comma stays
    // inside the value, and 'Bandpass' with a capital still counts as a model name for the split.
    const Case cases[] = {
        {"through", {"through"}},
        {"through,lowpass", {"through", "lowpass"}},
        {"lowpass:fc=30Meg,order=3", {"lowpass:fc=30Meg,order=3"}},
        {"through:loss=0,5,notch:q=2", {"through:loss=0,5", "notch:q=2"}},
        {"open,Bandpass:f0=10Meg", {"open", "Bandpass:f0=10Meg"}},
    };
    // The pieces keep their text exactly as written; the split does not parse parameters.
    for (const Case& c : cases)
        EXPECT_EQ(SplitModelList(c.text), c.models) << c.text;
}

} // namespace
