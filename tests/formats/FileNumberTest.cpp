// Numbers in files for other programs: written and read in the C locale's form.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "../common/CommaLocale.h"
#include "formats/FileNumber.h"

using namespace Vo::Formats;

namespace {

TEST(FileNumber, WritesLikePercentGWithoutNegativeZero)
{
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    for (const Case c : {Case{1e6, 10, "1000000"}, Case{1.15542521994e6, 6, "1.15543e+06"}, Case{-0.0, 10, "0"},
                         Case{-0.078125, 10, "-0.078125"}, Case{269.912109375, 10, "269.9121094"},
                         Case{1e-5, 10, "1e-05"}}) {
        EXPECT_EQ(FileNumber(c.value, c.digits), c.text) << c.value;
    }
    EXPECT_EQ(ExactFileNumber(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(ExactFileNumber(-0.0), "0");
    EXPECT_EQ(ExactFileNumber(150e6), "150000000");
    EXPECT_EQ(ExactFileNumber(1.5e-7), "1.5e-07");
}

TEST(FileNumber, KeepsThePointUnderADecimalCommaLocale)
{
    const TCommaLocale comma;
    if (!comma.Ready() || !std::setlocale(LC_ALL, TCommaLocale::kName))
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    const std::string written = FileNumber(-5.9375, 10);
    double read = 0.0;
    const bool parsed = ParseFileNumber("-5.9375", read);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(written, "-5.9375");
    EXPECT_TRUE(parsed);
    EXPECT_EQ(read, -5.9375);
}

TEST(FileNumber, ReadsOnlyAWholeFiniteNumber)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    for (const Case c : {Case{"1e+06", true, 1e6}, Case{"-0.5", true, -0.5}, Case{".5", true, 0.5},
                         Case{"+3", true, 3.0}, Case{"1.0E+09", true, 1e9}, Case{"", false, 0},
                         Case{"1,5", false, 0}, Case{" 1", false, 0}, Case{"1 ", false, 0}, Case{"1x", false, 0},
                         Case{"inf", false, 0}, Case{"nan", false, 0}, Case{"1e999", false, 0},
                         Case{"+-1", false, 0}, Case{"++1", false, 0}, Case{"-", false, 0}, Case{"0x10", false, 0}}) {
        double value = 0.0;
        EXPECT_EQ(ParseFileNumber(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

} // namespace
