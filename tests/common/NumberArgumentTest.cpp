/*
 * Tests ParseNumberArgument, which reads the whole text of one option's value. That text may hold
 * a number, an optional metric prefix and the option's unit, nothing else, and the number is
 * checked against the range in its TNumberArgument. A refused text gets one fixed message that
 * names the option and the text, and the value is left unchanged. A number out of range gets a
 * message giving the range in engineering units.
 */
#include <gtest/gtest.h>

#include "common/NumberArgument.h"

namespace {

const TNumberArgument kStart{"--start", "Hz", "Hz", 400e3, 160e6};
const TNumberArgument kLevel{"--level", "dB", "dB", -90.0, 0.0};
// The last field set to true makes --sweeps accept whole numbers only.
const TNumberArgument kSweeps{"--sweeps", "", "", 1.0, 100000.0, true};

TEST(NumberArgument, TheWholeTextIsANumberWithAnOptionalPrefixAndUnit)
{
    struct Case { const TNumberArgument& argument; const char* text; double value; };
    const Case cases[] = {
        {kStart, "10Meg", 10e6},     {kStart, " 160 Meg ", 160e6}, {kStart, "400K", 400e3},
        {kStart, "500 kHz", 500e3}, {kStart, "1.5MEGHZ", 1.5e6}, {kStart, "2,5 Meg Hz", 2.5e6},
        {kStart, "1e6", 1e6},        {kStart, "1E6Hz", 1e6},       {kLevel, "-26", -26.0},
        {kLevel, "-10dB", -10.0},    {kLevel, "+0", 0.0},          {kLevel, "-.5", -0.5},
        {kLevel, "-500m", -0.5},     {kSweeps, "3", 3.0},
    };
    for (const Case& c : cases) {
        double value = 12345.0;
        std::string error;
        EXPECT_TRUE(ParseNumberArgument(c.argument, c.text, value, error)) << c.text << ": " << error;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

// This is stricter than TextToDouble. It refuses "5m3" and "1e3 k", a lone sign, an empty text, a
// unit other than the option's, a unit with more after it ("-10 dBm") and a value that is not
// finite, such as "1e999".
TEST(NumberArgument, AnythingElseIsRefusedNamingTheOptionAndTheText)
{
    struct Case { const TNumberArgument& argument; const char* text; };
    const Case cases[] = {
        {kLevel, "abc"}, {kLevel, ""},      {kLevel, "-10xyz"}, {kLevel, "-"},     {kLevel, "1..2"},
        {kLevel, "--1"}, {kLevel, "- 5"},   {kLevel, "-10 dBm"}, {kLevel, "5m3"},  {kLevel, "1e3 k"},
        {kLevel, "1e"},  {kLevel, "inf"},   {kLevel, "nan"},    {kLevel, "1e999"}, {kStart, "Hz"},
        {kStart, "10 Mhzz"}, {kSweeps, "3x"}, {kSweeps, "0x10"}, {kLevel, "-10 Hz"},
    };
    for (const Case& c : cases) {
        double value = 12345.0;
        std::string error;
        EXPECT_FALSE(ParseNumberArgument(c.argument, c.text, value, error)) << c.text;
        EXPECT_EQ(error, c.argument.Option + ": '" + c.text + "' is not a number");
        EXPECT_EQ(value, 12345.0) << "a refused text leaves the value alone";
    }
}

TEST(NumberArgument, OutOfRangeSaysTheRangeAndHintsAtMegaWhereMWasMeant)
{
    struct Case { const TNumberArgument& argument; const char* text; const char* error; };
    // "M" means milli, so "10M" and "10 MHz" both read as 0.01 Hz. Only where an upper-case M was
    // written does the message suggest Meg; "10m" gets no hint.
    const Case cases[] = {
        {kStart, "10M", "--start must be from 400 kHz to 160 MHz, not 10 mHz: M is milli; write 10Meg for 10 MHz"},
        {kStart, "10 MHz", "--start must be from 400 kHz to 160 MHz, not 10 mHz: M is milli; write 10Meg for 10 MHz"},
        {kStart, "200Meg", "--start must be from 400 kHz to 160 MHz, not 200 MHz"},
        {kStart, "10m", "--start must be from 400 kHz to 160 MHz, not 10 mHz"},
        {kLevel, "3", "--level must be from -90 dB to 0 dB, not 3 dB"},
        {kSweeps, "1.5", "--sweeps must be a whole number from 1 to 100000, not 1.5"},
        {kSweeps, "0", "--sweeps must be a whole number from 1 to 100000, not 0"},
    };
    for (const Case& c : cases) {
        double value = 0.0;
        std::string error;
        EXPECT_FALSE(ParseNumberArgument(c.argument, c.text, value, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    // a milli that fits the range is what was asked for
    double value = 0.0;
    std::string error;
    // 0.01 s lies within 0 to 1 s, so "10Ms" is accepted as milli with no complaint.
    EXPECT_TRUE(ParseNumberArgument(TNumberArgument{"--time", "s", "s", 0.0, 1.0}, "10Ms", value, error)) << error;
    EXPECT_DOUBLE_EQ(value, 0.01);
}

} // namespace
