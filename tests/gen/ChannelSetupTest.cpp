/*
 * Checks the setup text that tarven-gen takes for one channel. ParseChannelSetup turns text such
 * as "sine:f=1Meg" into a TChannelSetup, ApplyChannelSetup writes that setup into a TKelvo
 * channel, and FormatChannelSetup prints a channel back as setup text. Errors come back in the
 * error string, prefixed with the option name passed in, and the tests compare only the start of
 * each message. The round trip goes parse, apply, print, parse again, then apply to a second
 * generator, and checks that the text and every parameter match.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/DecimalSeparator.h"
#include "gen/ChannelSetup.h"
#include "model/Kelvo.h"
#include "model/KelvoChannel.h"

using namespace Vo;
using namespace Vo::Gen;
using P = TChannelParam;

namespace {

// Each of these cases fails during parsing alone, with no generator involved, so these are errors
// of syntax, keys, repeats and named choices rather than of range. The last case shows that a
// keyless mode given a key is reported as an unknown mode.
TEST(ChannelSetup, ABadSetupNamesTheChannelTheKeyAndTheValue)
{
    struct Case {
        const char* Text;
        const char* Says;
    };
    const Case cases[] = {
        {"sin:f=1Meg", "--a: unknown mode 'sin' (modes: off, sine, tuning, extmod, intmod, ddsmod, sweep, keying)"},
        {"intmod:dev=10", "--a intmod: unknown key 'dev' (keys: f, level, phase, param, fmod, fdev"},
        {"sine:f=1x", "--a f: '1x' is not a number"},
        {"sine:f", "--a f: needs a value"},
        {"intmod:param=amp", "--a param: 'amp' is not one of freq, level, phase"},
        {"ddsmod:param=level", "--a param: 'level' is not one of freq, phase"},
        {"sine:f=1Meg,f=2Meg", "--a f: given twice"},
        {"keying:symbols=3", "--a symbols: '3' is not one of 2, 4"},
        {"sine:f=", "--a f: '' is not a number"},
        {"off:f=1", "--a: unknown mode 'off'"},
    };
    for (const Case& c : cases) {
        TChannelSetup setup;
        std::string error;
        EXPECT_FALSE(ParseChannelSetup(c.Text, "--a", setup, error)) << c.Text;
        // rfind from position 0 only matches Says at the very start of error, so this checks a
        // prefix and the rest of the message may go on freely.
        EXPECT_EQ(error.rfind(c.Says, 0), 0u) << c.Text << " said: " << error;
    }
}

// Every case here parses. The refusal comes only when ApplyChannelSetup meets channel B's limits,
// and the message then states the allowed range.
TEST(ChannelSetup, AValueTheChannelRefusesIsToldWithItsRange)
{
    struct Case {
        const char* Text;
        const char* Says;
    };
    // In the first case the suffix M means milli, so "10M" is 10 mHz, far under the 400 kHz floor.
    // Comparing the fmod cases: 1Meg fails with the default modulated parameter, but 200k passes
    // once param=level appears anywhere in the same setup.
    const Case cases[] = {
        {"sine:f=10M", "--b f must be from 400 kHz to 200 MHz, not 10 mHz: M is milli; write 10Meg for 10 MHz"},
        {"sine:level=3", "--b level must be at most 0 dB, not 3 dB"},
        {"sine:phase=360", "--b phase must be from 0 degrees up to, not including, 360 degrees, not 360 degrees"},
        {"tuning:depth=2.5", "--b depth must be a whole number from 0 to 21, not 2.5"},
        {"intmod:fmod=1Meg", "--b fmod must be from 659.18 mHz to 172.8 kHz, not 1 MHz"},
        // the range follows the modulated parameter given in the same setup, whatever its place
        {"intmod:fmod=200k,param=level", ""},
        {"keying:t3=10", "--b t3 must be a whole number from 20 to 1310700, not 10"},
    };
    for (const Case& c : cases) {
        TKelvo gen;
        TChannelSetup setup;
        std::string error;
        ASSERT_TRUE(ParseChannelSetup(c.Text, "--b", setup, error)) << error;
        const bool applied = ApplyChannelSetup(*gen.ChannelB(), setup, "--b", error);
        // An empty Says marks a case that must apply. The prefix check below then passes whatever
        // error holds, because rfind of an empty string at 0 is always 0.
        EXPECT_EQ(applied, std::string(c.Says).empty()) << c.Text;
        EXPECT_EQ(error.rfind(c.Says, 0), 0u) << c.Text << " said: " << error;
    }
}

// What tarven-gen prints sets the channel again, value for value, in every mode.
TEST(ChannelSetup, APrintedSetupSetsTheSameChannelAgain)
{
    // Covers every mode, plus a tiny phase value that must print as plain digits rather than with
    // an engineering prefix.
    const char* const setups[] = {
        "sine:f=12.5Meg,level=-6,phase=30",
        "tuning:f=2Meg,param=level,depth=5",
        "extmod:level=-3,param=phase,depth=200",
        "intmod:param=freq,fmod=2.5k,fdev=10k,pdev=45,am=20,shape=triangle",
        "ddsmod:param=phase,fmod=5k,pdev=30,shape=square,half=yes,points=64",
        "sweep:f=1Meg,upper=20Meg,t0=1000,t1=200,t2=3000,t3=400",
        "keying:symbols=4,param=phase,ph1=10,ph2=100,ph3=200,ph4=300,t1=40,t2=60,t3=80,t4=100",
        // smaller than the smallest prefix: no "e-66f"
        "keying:symbols=2,param=phase,ph2=90888888E-88",
        "off",
    };
    for (const char* text : setups) {
        SCOPED_TRACE(text);
        TKelvo first;
        TKelvo second;
        TChannelSetup setup;
        std::string error;
        ASSERT_TRUE(ParseChannelSetup(text, "--a", setup, error)) << error;
        ASSERT_TRUE(ApplyChannelSetup(*first.ChannelA(), setup, "--a", error)) << error;
        // The text printed from the first generator is fed back through parse and apply into a
        // second generator. Printing the second one must then give the same text.
        const std::string printed = FormatChannelSetup(*first.ChannelA());
        ASSERT_TRUE(ParseChannelSetup(printed, "--a", setup, error)) << printed << ": " << error;
        ASSERT_TRUE(ApplyChannelSetup(*second.ChannelA(), setup, "--a", error)) << printed << ": " << error;
        EXPECT_EQ(FormatChannelSetup(*second.ChannelA()), printed);
        EXPECT_EQ(second.ChannelA()->IsOpen(), first.ChannelA()->IsOpen());
        EXPECT_EQ(second.ChannelA()->GetMode(), first.ChannelA()->GetMode());
        // Compares each parameter numbered 0 through KeyTime4 by its enum value. Parameters after
        // KeyTime4 are not checked here.
        for (int p = 0; p <= static_cast<int>(P::KeyTime4); ++p)
            EXPECT_EQ(GetChannelParam(*second.ChannelA(), static_cast<P>(p)),
                      GetChannelParam(*first.ChannelA(), static_cast<P>(p)))
                << "parameter " << p << " after " << printed;
    }
}

TEST(ChannelSetup, ThePrintedSetupUsesThePointWhateverTheLocale)
{
    // The separator is set to a comma for the scope of this test. The printed text must still use
    // a point, because a comma would end the key.
    TFixedDecimalSeparator comma{','}; // a comma would end the key
    TScopedDecimalSeparator separator{comma};
    TKelvo gen;
    TChannelSetup setup;
    std::string error;
    ASSERT_TRUE(ParseChannelSetup("intmod:fmod=2.5k", "--a", setup, error));
    ASSERT_TRUE(ApplyChannelSetup(*gen.ChannelA(), setup, "--a", error));
    // The input used a lowercase "k" but the print uses "K". The trailing comma shows that more
    // keys follow fmod.
    EXPECT_NE(FormatChannelSetup(*gen.ChannelA()).find("fmod=2.5K,"), std::string::npos)
        << FormatChannelSetup(*gen.ChannelA());
}

} // namespace
