/*
 * Tests the number routines. TextToDouble reads engineering notation with either decimal
 * separator, EngScale picks a metric prefix by index, FormatEng and FormatPlain print with the
 * regional separator, and TGridValue holds a cell that is empty, text, number or bool. The
 * printing tests run once under each separator by installing a TFixedDecimalSeparator through a
 * TScopedDecimalSeparator for that block. PrintedTextsReadBack ties the two directions together:
 * TextToDouble must read back what FormatEngText wrote with a comma.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/Cmnroutines.h"
#include "common/DecimalSeparator.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct ParseCase {
    const char* text;
    double expected;
};

// Texts that are numbers, with what they mean.
const ParseCase kNumbers[] = {
    {"", 0.0},
    {"   ", 0.0},
    {"1 Meg", 1e6},
    {"1Meg", 1e6},
    {"1 MEG", 1e6},
    {"160 Meg", 1.6e8},
    {"1E6", 1e6},
    {"1e6", 1e6},
    {"25,6 u", 2.56e-5},
    {"25.6u", 2.56e-5},
    {"-26", -26.0},
    {"+5", 5.0},
    {"-.5", -0.5},
    {",5", 0.5},
    {"  42", 42.0},
    {"5 kHz", 5000.0},
    {"5 Hz", 5.0},
    {"1 GHz", 1e9},
    {"3 n", 3e-9},
    {"7p", 7e-12},
    {"2 f", 2e-15},
    {"1.5 T", 1.5e12},
    {"10 m \xE2\x80\x94 \xD0\xBA\xD0\xB2\xD0\xB0\xD1\x80\xD1\x86", 0.01},  // '10 m — кварц'
    {"368,64 u \xE2\x80\x94 \xD0\xB1\xD1\x8B\xD1\x81\xD1\x82\xD1\x80\xD0\xBE", 3.6864e-4}, // '368,64 u — быстро'
    {"5m3", 53e-3},   // the digit after "m" joins the mantissa, milli still applies
    {"5me3", 5000.0}, // "m" before "e" is skipped and "e3" is the exponent
    {"1e3 k", 1000.0}, // the blank after the exponent ends the number
    {"1e-3", 1e-3},
    {"2e+2", 200.0},
    {"-", 0.0},
    {"1e", 1.0},
    {"1\t000", 1000.0},          // tabs are skipped like any other character
    {"1\xC2\xA0" "5", 15.0},     // so is every byte outside ASCII (a no-break space here)
    {"\xD0\x9C" "5", 5.0},       // a Cyrillic capital letter is not a scale letter
    {"x1y", 1.0},
};

// An empty or blank text reads as 0, a lone sign as 0, and a trailing "e" with no digits is
// ignored. Scale letters match in either case ("MEG"), a comma works like a point, and other stray
// bytes are skipped ("x1y" reads as 1). The value starts at 42 so that a call which wrote nothing
// would show.
TEST(TextToDouble, ReadsNumbersInEngineeringNotation)
{
    for (const ParseCase& c : kNumbers) {
        double value = 42.0;
        EXPECT_TRUE(TextToDouble(c.text, value)) << c.text;
        EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
    }
}

// A blank ends the number, so anything numeric after it is refused ("1 000", "1 e5", "5 me3"), as
// is a scale letter ahead of the digits ("k5"). Each refusal, and a null pointer too, leaves the
// value at 42.
TEST(TextToDouble, RefusesMalformedTextsAndLeavesTheValue)
{
    for (const char* text : {"1,5.2", "1.2.3", "1 000", "--1", "+-1", "1e 5", "1e3k", "- 5", "1e5.", "1 .5",
                             "1e5e", "k5", "m5", "e5", "1 e5", "5 me3", "1e+-2", "1e2-"}) {
        double value = 42.0;
        EXPECT_FALSE(TextToDouble(text, value)) << text;
        EXPECT_EQ(value, 42.0) << text;
    }
    double value = 42.0;
    EXPECT_FALSE(TextToDouble(static_cast<const char*>(nullptr), value));
    EXPECT_EQ(value, 42.0);
}

struct ScaleCase {
    double value;
    int index;
    double scaled;
};

// Index 5 means no prefix and each step is a factor of 1000, so 1e-3 gives 4 and 1e6 gives 7. Past
// the ends the index stops at 0 or 9 and the excess stays in the mantissa: 1e16 gives 9 with 1e4
// left, and 1e-18 gives 0 with 1e-3 left. Zero, the infinities and NaN take index 5 and keep their
// value.
TEST(EngScale, PicksThePrefixAndKeepsTheSign)
{
    const ScaleCase cases[] = {
        {0.0, 5, 0.0},       {1000.0, 6, 1.0},   {1e-3, 4, 1.0},    {1e16, 9, 1e4},
        {1e-18, 0, 1e-3},    {-0.5, 4, -500.0},  {-2.5e7, 7, -25.0}, {999.0, 5, 999.0},
        {1.0, 5, 1.0},       {1e6, 7, 1.0},      {160e6, 7, 160.0}, {368.64e-6, 3, 368.64},
        {kInf, 5, kInf},     {-kInf, 5, -kInf},
    };
    for (const ScaleCase& c : cases) {
        double x = c.value;
        EXPECT_EQ(EngScale(x), c.index) << c.value;
        EXPECT_DOUBLE_EQ(x, c.scaled) << c.value;
    }
    double nan = kNaN;
    EXPECT_EQ(EngScale(nan), 5);
    EXPECT_TRUE(std::isnan(nan));
}

// Both sides of each boundary are checked: 10^n scales to exactly 1, and 10 and 100 times it keep
// the same index, so the mantissa runs from 1 up to below 1000.
TEST(EngScale, EveryPowerOfTenLandsOnItsPrefix)
{
    const char* const powers[] = {"1e-15", "1e-12", "1e-9", "1e-6", "1e-3", "1", "1e3", "1e6", "1e9", "1e12"};
    for (int i = 0; i < 10; ++i) {
        for (int extra = 0; extra < 3; ++extra) {
            double x = std::stod(powers[i]) * std::pow(10.0, extra);
            EXPECT_EQ(EngScale(x), i) << powers[i] << " x 10^" << extra;
            if (extra == 0) {
                EXPECT_EQ(x, 1.0) << powers[i];
            }
        }
    }
}

struct FormatCase {
    double value;
    const char* format;
    const char* altFormat;
    const char* withPoint;
    const char* withComma;
};

// When the value needs no prefix (0 or -26), altFormat replaces format if it is given, which is
// why 0 prints as "0" with it and as "0 " without it. With a prefix, format is used even when
// altFormat is set ("1 Meg").
TEST(FormatEng, PrintsWithPrefixAndRegionalSeparator)
{
    const FormatCase cases[] = {
        {0.0, "%g %s", nullptr, "0 ", "0 "},
        {0.0, "%g %s", "%g", "0", "0"},
        {1000.0, "%g %s", nullptr, "1 K", "1 K"},
        {1e6, "%g %s", "%g", "1 Meg", "1 Meg"},
        {160e6, "%g %s", "%g", "160 Meg", "160 Meg"},
        {1e-3, "%g %s", nullptr, "1 m", "1 m"},
        {-0.5, "%g %s", nullptr, "-500 m", "-500 m"},
        {-26.0, "%g %s", "%g", "-26", "-26"},
        {1e16, "%g %s", nullptr, "10000 T", "10000 T"},
        {1e-18, "%g %s", nullptr, "0.001 f", "0,001 f"},
        {144 * 2.56e-06, "%g %s", "%g", "368.64 u", "368,64 u"},
        {3904 * 2.56e-06, "%g %s", "%g", "9.99424 m", "9,99424 m"},
        {1.5, "%g", nullptr, "1.5", "1,5"},
        {3.6864e-4, "%g %s \xE2\x80\x94 \xD0\xB1\xD1\x8B\xD1\x81\xD1\x82\xD1\x80\xD0\xBE", "%g",
         "368.64 u \xE2\x80\x94 \xD0\xB1\xD1\x8B\xD1\x81\xD1\x82\xD1\x80\xD0\xBE",
         "368,64 u \xE2\x80\x94 \xD0\xB1\xD1\x8B\xD1\x81\xD1\x82\xD1\x80\xD0\xBE"},
        {2.5, "%g, %s", nullptr, "2.5. ", "2,5, "}, // the fixed part of the format changes too
    };
    for (const char sep : {'.', ','}) {
        TFixedDecimalSeparator source(sep);
        const TScopedDecimalSeparator scope(source);
        for (const FormatCase& c : cases) {
            char buffer[kNumberTextSize];
            const char* const expected = sep == '.' ? c.withPoint : c.withComma;
            EXPECT_STREQ(FormatEng(c.value, c.format, buffer, c.altFormat, EngPrefixes), expected) << c.value;
            EXPECT_EQ(FormatEngText(c.value, c.format, c.altFormat), expected) << c.value;
        }
    }
}

TEST(FormatEng, PrintedTextsReadBack)
{
    TFixedDecimalSeparator comma(',');
    const TScopedDecimalSeparator scope(comma);
    for (const double x : {1e6, 1.6e8, -26.0, 0.0, 368.64e-6, 2.56e-5, -0.5, 1e-18, 123.456e9}) {
        const std::string text = FormatEngText(x, "%g %s", "%g");
        double back = 42.0;
        EXPECT_TRUE(TextToDouble(text, back)) << text;
        EXPECT_NEAR(back, x, std::fabs(x) * 1e-12) << text;
    }
}

// The buffer has 8 spare bytes filled with 'x'. The output is cut to kNumberTextSize - 1
// characters plus its terminator, and the byte at kNumberTextSize is never written.
TEST(FormatEng, LongResultsAreCutAtTheBuffer)
{
    char buffer[kNumberTextSize + 8];
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    FormatEng(1.0, "%.40f%s", buffer);
    EXPECT_EQ(std::string(buffer).size(), kNumberTextSize - 1);
    EXPECT_EQ(buffer[kNumberTextSize], 'x');
}

TEST(FormatPlain, PrintsWithRegionalSeparator)
{
    for (const char sep : {'.', ','}) {
        TFixedDecimalSeparator source(sep);
        const TScopedDecimalSeparator scope(source);
        char buffer[kNumberTextSize];
        EXPECT_STREQ(FormatPlain(-1.25, "%f", buffer), sep == '.' ? "-1.250000" : "-1,250000");
        EXPECT_EQ(FormatPlainText(0.001, "%g dB/Hz"), sep == '.' ? "0.001 dB/Hz" : "0,001 dB/Hz");
    }
}

// Every occurrence of the other separator changes, not just the first one in a number. The second
// call turns the points back into commas.
TEST(FixDecimalSeparator, ReplacesTheOtherSeparatorEverywhere)
{
    char text[] = "1,5 a.b,c";
    EXPECT_STREQ(FixDecimalSeparator(text, '.'), "1.5 a.b.c");
    EXPECT_STREQ(FixDecimalSeparator(text, ','), "1,5 a,b,c");
    std::string s = "2.5";
    EXPECT_EQ(FixDecimalSeparator(s, ','), "2,5");
}

// An empty cell reads as 0, a text cell goes through the engineering parser, and a number cell is
// taken as it is. A bool, a malformed text, NaN and infinity are refused and leave the value at
// 42.
TEST(VariantToDouble, ReadsEveryKindOfGridValue)
{
    for (const char sep : {'.', ','}) {
        TFixedDecimalSeparator source(sep);
        const TScopedDecimalSeparator scope(source);
        double value = 42.0;

        EXPECT_TRUE(VariantToDouble(TGridValue(), value));
        EXPECT_EQ(value, 0.0);
        EXPECT_TRUE(VariantToDouble(TGridValue("160 Meg"), value));
        EXPECT_EQ(value, 1.6e8);
        // A number stored as a number reads back exactly, whatever the separator.
        for (const double x : {0.1, -2.5e-7, 1e300, 1.0 / 3.0, 149e6 / 1023.0}) {
            EXPECT_TRUE(VariantToDouble(TGridValue(x), value)) << x;
            EXPECT_EQ(value, x);
        }
        EXPECT_TRUE(VariantToDouble(TGridValue(-26), value));
        EXPECT_EQ(value, -26.0);

        value = 42.0;
        EXPECT_FALSE(VariantToDouble(TGridValue::FromBool(true), value));
        EXPECT_FALSE(VariantToDouble(TGridValue("1,5.2"), value));
        EXPECT_FALSE(VariantToDouble(TGridValue(kNaN), value));
        EXPECT_FALSE(VariantToDouble(TGridValue(kInf), value));
        EXPECT_EQ(value, 42.0);
    }
}

// Numbers show with the regional separator (a comma here) and a bool as "False". Equality needs
// the same kind as well: the number 2.5 and the text "2,5" look alike but differ.
TEST(GridValue, ShowsItsValueAsText)
{
    TFixedDecimalSeparator comma(',');
    const TScopedDecimalSeparator scope(comma);
    EXPECT_EQ(TGridValue().ToText(), "");
    EXPECT_EQ(TGridValue(std::string("1 Meg")).ToText(), "1 Meg");
    EXPECT_EQ(TGridValue(2.5).ToText(), "2,5");
    EXPECT_EQ(TGridValue::FromBool(false).ToText(), "False");
    EXPECT_EQ(TGridValue(2.5), TGridValue(2.5));
    EXPECT_NE(TGridValue(2.5), TGridValue("2,5"));
    EXPECT_EQ(TGridValue("x").Kind(), TGridValue::TKind::Text);
    EXPECT_EQ(TGridValue(3).Kind(), TGridValue::TKind::Number);
}

} // namespace
