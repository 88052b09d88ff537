/*
 * Drives TOptionWalk over fixed argument lists and checks what it makes of each word. Walk turns a
 * run into a list of strings, one per word it handles ("name=value", "help" or "error: ..."), so
 * each table row states the outcome of a whole command line in one comparison. Next must be called
 * before asking anything about the current word. Value and Number then read the value either after
 * "=" or from the following word, and they take that word as the value whatever it starts with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/OptionWalk.h"

namespace Vo::Cli {
namespace {

// What the walk made of each option: its name and value, or the refusal.
std::vector<std::string> Walk(const std::vector<std::string>& args)
{
    std::vector<std::string> seen;
    TOptionWalk words(args);
    // A refused option ends the walk, but a refused value only records its error, and the loop
    // goes on to the next word.
    while (words.Next()) {
        std::string error;
        if (words.AsksForHelp()) {
            seen.push_back("help");
            continue;
        }
        if (!words.IsOption(error)) {
            seen.push_back("error: " + error);
            break;
        }
        std::string text;
        // Only --flag is read as a flag. For it text stays empty, which is why a good flag shows
        // as "--flag=".
        const bool ok = words.Name() == "--flag" ? words.Flag(error) : words.Value(text, error);
        seen.push_back(ok ? words.Name() + "=" + text : "error: " + error);
    }
    return seen;
}

TEST(OptionWalk, TakesValuesAfterTheSignOrAsTheNextWordWhateverTheyHold)
{
    struct TCase {
        std::vector<std::string> Args;
        std::vector<std::string> Seen;
    };
    const TCase cases[] = {
        {{"--level=-10", "--start", "1Meg"}, {"--level=-10", "--start=1Meg"}},
        {{"--report", "--end"}, {"--report=--end"}},
        {{"--log="}, {"--log="}},
        {{"--a=x=1"}, {"--a=x=1"}},
        {{"--flag", "-h", "--help"}, {"--flag=", "help", "help"}},
        {{"--flag=1"}, {"error: --flag takes no value"}},
        {{"--level"}, {"error: --level needs a value"}},
        {{"--level", "-5", "stray"}, {"--level=-5", "error: unexpected argument 'stray'"}},
        {{"-x"}, {"error: unexpected argument '-x'"}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Walk(c.Args), c.Seen) << c.Args.front();
}

TEST(OptionWalk, TellsWhetherTheNextWordCanBeAValue)
{
    const std::vector<std::string> args{"--simulate", "--calibrate", "--simulate", "lowpass", "--simulate"};
    std::vector<bool> follows;
    TOptionWalk words(args);
    while (words.Next())
        if (words.Name() == "--simulate")
            follows.push_back(words.ValueFollows());
    // The first --simulate is followed by another option, and the third is the last word, so
    // nothing can follow either of them.
    EXPECT_EQ(follows, (std::vector<bool>{false, true, false}));
}

TEST(OptionWalk, ANumberIsTheWholeTextInItsRange)
{
    const TNumberArgument level{"--level", "dB", "dB", -90.0, 0.0};
    const std::vector<std::string> args{"--level=-10dB", "--level", "-10xyz"};
    TOptionWalk words(args);
    double value = 0.0;
    std::string error;
    ASSERT_TRUE(words.Next());
    // The unit "dB" written straight after the number is accepted. Number takes the text after "="
    // here and the next word below, which leaves nothing for a third Next.
    EXPECT_TRUE(words.Number(level, value, error));
    EXPECT_DOUBLE_EQ(value, -10.0);
    ASSERT_TRUE(words.Next());
    EXPECT_FALSE(words.Number(level, value, error));
    EXPECT_NE(error.find("-10xyz"), std::string::npos) << error;
    EXPECT_FALSE(words.Next());
}

} // namespace
} // namespace Vo::Cli
