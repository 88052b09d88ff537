/*
 * Checks TCommandLine::Parse against a table of argument lists, and checks the exact wording of
 * its errors and usage text for simulator models.
 */
#include <gtest/gtest.h>

#include "shell/CommandLine.h"

TEST(CommandLine, UnderstandsItsOptionsAndRefusesEverythingElse)
{
    struct Case {
        QStringList arguments;
        bool simulate;
        const char* model;
        bool connect;
        bool help;
        bool version;
        bool error;
    };
    // Each row gives the arguments, then the expected Simulate, Model, Connect, Help and Version,
    // and whether Error is set. A row expecting an error checks nothing else. --simulate alone
    // needs no model, but --simulate= with nothing after it, a misspelt option and a bare file
    // name are all errors.
    const Case cases[] = {
        {{}, false, "", false, false, false, false},
        {{"--simulate", "--connect"}, true, "", true, false, false, false},
        {{"--simulate=lowpass"}, true, "lowpass", false, false, false, false},
        {{"--simulate=lowpass:fc=30Meg"}, true, "lowpass:fc=30Meg", false, false, false, false},
        {{"--help"}, false, "", false, true, false, false},
        {{"--version"}, false, "", false, false, true, false},
        {{"--simulate=teapot"}, true, "teapot", false, false, false, true},
        {{"--simulate="}, true, "", false, false, false, true},
        {{"--conect"}, false, "", false, false, false, true},
        {{"file.txt"}, false, "", false, false, false, true},
    };
    for (const Case& c : cases) {
        const TCommandLine line = TCommandLine::Parse(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(!line.Error.isEmpty(), c.error) << what;
        if (c.error)
            continue;
        EXPECT_EQ(line.Simulate, c.simulate) << what;
        EXPECT_EQ(line.Model, c.model) << what;
        EXPECT_EQ(line.Connect, c.connect) << what;
        EXPECT_EQ(line.Help, c.help) << what;
        EXPECT_EQ(line.Version, c.version) << what;
    }
}

TEST(CommandLine, ABadModelIsToldOnceWithTheModelsOrTheParameterAtFault)
{
    const QString unknown = TCommandLine::Parse({"--simulate=teapot"}).Error;
    EXPECT_EQ(unknown, "--simulate=teapot: unknown model 'teapot'; the models are: through, lowpass, bandpass, notch, open");
    // The list of models is given once: "lowpass" occurs a single time in the whole message.
    EXPECT_EQ(unknown.count("lowpass"), 1);
    // A bad parameter is reported with the model, the parameter, the offending text and what the
    // parameter means.
    EXPECT_EQ(TCommandLine::Parse({"--simulate=lowpass:fc=abc"}).Error,
              "--simulate=lowpass:fc=abc: model lowpass: fc: 'abc' is not a number (cut-off frequency in Hz)");
    EXPECT_TRUE(TCommandLine::Usage().contains("lowpass   fc (Hz, default 30Meg), order (1 to 12, default 3)"));
    EXPECT_TRUE(TCommandLine::Usage().contains("loss (dB, default 0.2), delay (s, default 5n)"));
}
