/*
 * Tests where the regional decimal separator comes from: the locale variables of the environment,
 * read again at every call, unless a TScopedDecimalSeparator has put a fixed source in their
 * place. The LocaleEnvironment fixture clears LC_ALL, LC_NUMERIC and LANG before each test and
 * restores them afterwards, so each test starts with none of them set and leaves the shell's
 * settings as they were. TCommaLocale builds a comma locale where localedef is available, and the
 * tests that need it skip otherwise.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <string>

#include "CommaLocale.h"
#include "common/Cmnroutines.h"
#include "common/DecimalSeparator.h"
#include "common/LocaleDecimalSeparator.h"

namespace {

// Sets the locale variables for one test and puts the old ones back afterwards.
class LocaleEnvironment : public ::testing::Test {
protected:
    LocaleEnvironment()
    {
        for (const char* name : kNames)
            if (const char* value = std::getenv(name))
                FSaved[name] = value;
        for (const char* name : kNames)
            unsetenv(name);
    }
    ~LocaleEnvironment() override
    {
        // Unsetting first removes any variable a test set that was not there before, and then the
        // saved values go back.
        for (const char* name : kNames)
            unsetenv(name);
        for (const auto& [name, value] : FSaved)
            setenv(name.c_str(), value.c_str(), 1);
    }
    static void Set(const char* name, const char* value) { setenv(name, value, 1); }

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::map<std::string, std::string> FSaved;
};

TEST_F(LocaleEnvironment, TheFirstSetVariableChoosesTheLocale)
{
    // With none of the three variables set the name is "C". LC_ALL outranks LC_NUMERIC, which in
    // turn outranks LANG.
    EXPECT_EQ(TLocaleDecimalSeparator::NumericLocaleName(), "C");
    Set("LANG", "en_US.UTF-8");
    EXPECT_EQ(TLocaleDecimalSeparator::NumericLocaleName(), "en_US.UTF-8");
    Set("LC_NUMERIC", "ru_RU.UTF-8");
    EXPECT_EQ(TLocaleDecimalSeparator::NumericLocaleName(), "ru_RU.UTF-8");
    Set("LC_ALL", "");
    EXPECT_EQ(TLocaleDecimalSeparator::NumericLocaleName(), "ru_RU.UTF-8"); // empty counts as not set
    Set("LC_ALL", "de_DE");
    EXPECT_EQ(TLocaleDecimalSeparator::NumericLocaleName(), "de_DE");
}

TEST_F(LocaleEnvironment, TheRegionalSeparatorFollowsTheEnvironmentAtEveryCall)
{
    Set("LANG", "ru_RU.UTF-8");
    EXPECT_EQ(RegionalDecimalSeparator(), ',');
    Set("LC_NUMERIC", "en_GB.UTF-8");
    EXPECT_EQ(RegionalDecimalSeparator(), '.');
    Set("LC_ALL", "C.UTF-8");
    EXPECT_EQ(RegionalDecimalSeparator(), '.');
}

// Scopes nest: the inner source wins while it lives, then the outer one returns. Only after both
// have ended does the ru_RU comma from the environment come back.
TEST_F(LocaleEnvironment, AScopedSourceReplacesTheLocaleUntilItEnds)
{
    Set("LC_ALL", "ru_RU.UTF-8");
    {
        TFixedDecimalSeparator point('.');
        const TScopedDecimalSeparator outer(point);
        EXPECT_EQ(RegionalDecimalSeparator(), '.');
        {
            TFixedDecimalSeparator semicolon(';');
            const TScopedDecimalSeparator inner(semicolon);
            EXPECT_EQ(RegionalDecimalSeparator(), ';');
        }
        EXPECT_EQ(RegionalDecimalSeparator(), '.');
    }
    EXPECT_EQ(RegionalDecimalSeparator(), ',');
}

TEST(LocaleDecimalSeparator, SeparatorOfALocaleName)
{
    // For these names the language part decides: ru, de, fr and uk write a comma. The C and POSIX
    // locales, an empty name and an unknown language write a point.
    const std::pair<const char*, char> cases[] = {
        {"C", '.'},           {"C.UTF-8", '.'},     {"POSIX", '.'},         {"", '.'},
        {"ru_RU.UTF-8", ','}, {"ru", ','},          {"de_DE@euro", ','},    {"fr_FR.ISO-8859-1", ','},
        {"uk_UA", ','},       {"en_US.UTF-8", '.'}, {"ja_JP.eucJP", '.'},   {"xx_YY", '.'},
    };
    for (const auto& [name, sep] : cases)
        EXPECT_EQ(TLocaleDecimalSeparator::SeparatorOfLocale(name), sep) << name;
}

TEST_F(LocaleEnvironment, AnInstalledLocaleIsAskedForItsSeparator)
{
    const TCommaLocale locale;
    if (!locale.Ready())
        GTEST_SKIP() << "localedef or its locale sources are missing";
    // SeparatorOfLanguage goes by the language alone and gives '.' for English. SeparatorOfLocale
    // asks the installed en_DK locale and gets its comma.
    EXPECT_EQ(TLocaleDecimalSeparator::SeparatorOfLanguage(TCommaLocale::kName), '.');
    EXPECT_EQ(TLocaleDecimalSeparator::SeparatorOfLocale(TCommaLocale::kName), ',');
    Set("LC_NUMERIC", TCommaLocale::kName);
    EXPECT_EQ(RegionalDecimalSeparator(), ',');
}

TEST(LocaleDecimalSeparator, NumbersAreReadAndPrintedWithAPointWhateverTheProcessLocale)
{
    const TCommaLocale locale;
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!locale.Ready() || !std::setlocale(LC_NUMERIC, TCommaLocale::kName))
        GTEST_SKIP() << "no locale with a decimal comma could be made";
    double value = 0.0;
    const bool ok = TextToDouble("25.6 u", value);
    TFixedDecimalSeparator semicolon(';');
    std::string printed;
    {
        const TScopedDecimalSeparator scope(semicolon);
        printed = FormatEngText(1.5e-3, "%g %s|", nullptr);
    }
    // The results were taken under the comma locale, and the previous locale is restored before
    // any of them is checked.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(value, 2.56e-5);
    // Only "," is replaced by ";": a point from the C library would survive and show.
    EXPECT_EQ(printed, "1.5 m|");
}

} // namespace
