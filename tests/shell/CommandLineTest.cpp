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
    EXPECT_TRUE(TCommandLine::Parse({"--simulate=teapot"}).Error.contains("through")); // lists the models
}
