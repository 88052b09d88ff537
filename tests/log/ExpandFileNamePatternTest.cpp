/*
 * Pins down how ExpandFileNamePattern turns a pattern into a file name at a given time. %y gives
 * the year in four digits, and %m, %d, %h, %n and %s give the month, day, hour, minute and second
 * in two digits each. %% gives a single percent sign. A percent sign followed by any other
 * character, or at the end, is dropped along with that character, and everything else is copied as
 * it stands.
 */
#include <gtest/gtest.h>

#include <string>

#include "log/VoLog.h"

using Vo::Log::ExpandFileNamePattern;
using Vo::Log::TLogTime;

namespace {

// 2 March 2012 at 09:05:03 has a single digit in every field but the year, so the zero padding
// shows.
const TLogTime SecondOfMarch2012{2012, 3, 2, 9, 5, 3};

struct PatternCase {
    const char* Pattern;
    const char* Expected;
};

class ExpandFileNamePatternTest : public testing::TestWithParam<PatternCase> {};

TEST_P(ExpandFileNamePatternTest, ExpandsAtTheGivenTime)
{
    EXPECT_EQ(ExpandFileNamePattern(GetParam().Pattern, SecondOfMarch2012), GetParam().Expected);
}

// Unknown letters, upper-case ones included, vanish with their percent sign. In "%%%" the first
// pair gives "%" and the last lone sign is dropped, and backslashes are copied unchanged.
INSTANTIATE_TEST_SUITE_P(Patterns, ExpandFileNamePatternTest,
                         testing::Values(PatternCase{"log-%y-%m-%d.txt", "log-2012-03-02.txt"},
                                         PatternCase{"%h%n%s", "090503"},
                                         PatternCase{"debug\\log-%y-%m-%d.txt", "debug\\log-2012-03-02.txt"},
                                         PatternCase{"a%%b", "a%b"},
                                         PatternCase{"a%qb", "ab"},
                                         PatternCase{"abc%", "abc"},
                                         PatternCase{"%", ""},
                                         PatternCase{"%Y%M%D", ""},
                                         PatternCase{"%%%", "%"},
                                         // a "%" drops the whole UTF-8 character after it
                                         PatternCase{"a%\u0416b\u0416", "ab\u0416"},
                                         PatternCase{"x%\u20ACy", "xy"},
                                         PatternCase{"%\U0001F600z", "z"},
                                         PatternCase{"%\u0416", ""},
                                         // a stray byte goes alone
                                         PatternCase{"a%\x80\x80" "b", "a\x80" "b"},
                                         PatternCase{"", ""}));

TEST(ExpandFileNamePattern, PadsEveryFieldToItsWidth)
{
    // Year 987 pads to 0987, and the other fields sit at their largest two-digit values.
    EXPECT_EQ(ExpandFileNamePattern("%y|%m|%d|%h|%n|%s", TLogTime{987, 12, 31, 23, 59, 59}),
              "0987|12|31|23|59|59");
}

TEST(ExpandFileNamePattern, WalksNoFurtherThanTheLongestPattern)
{
    // Only the first MaxFileNamePatternLength characters are read, so the %y past the limit is
    // never expanded and "-tail" is never copied.
    std::string pattern(Vo::Log::MaxFileNamePatternLength, 'a');
    pattern += "%y-tail";
    EXPECT_EQ(ExpandFileNamePattern(pattern, SecondOfMarch2012), std::string(Vo::Log::MaxFileNamePatternLength, 'a'));
}

} // namespace
