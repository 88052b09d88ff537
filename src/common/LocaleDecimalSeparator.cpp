/*
 * Finds the decimal separator from the numeric locale name the environment selects. It asks the
 * installed locale through newlocale and nl_langinfo_l, and falls back to a table of language
 * codes when that locale cannot be opened or reports some other radix.
 */
#include "common/LocaleDecimalSeparator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace {

// Languages whose usual decimal separator is a comma, for locales that are not installed.
constexpr const char* kCommaLanguages[] = {
    "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fr", "gl",
    "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lt", "lv", "mk", "mn", "nb", "nl",
    "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tg", "tr", "uk", "uz", "vi",
};

const char* EnvValue(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so the search goes on to the next one.
    return value && *value ? value : nullptr;
}

} // namespace

char TLocaleDecimalSeparator::DecimalSeparator()
{
    return SeparatorOfLocale(NumericLocaleName());
}

std::string TLocaleDecimalSeparator::NumericLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (const char* value = EnvValue(variable))
            return value;
    return "C";
}

char TLocaleDecimalSeparator::SeparatorOfLocale(const std::string& name)
{
    // C, POSIX and names such as C.UTF-8 need no lookup.
    if (name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0)
        return '.';
    if (const locale_t locale = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(nullptr))) {
        const char* radix = nl_langinfo_l(RADIXCHAR, locale);
        // Only a single ',' or '.' is taken; any other radix falls through to the language table.
        const char sep = radix && (std::strcmp(radix, ",") == 0 || std::strcmp(radix, ".") == 0) ? radix[0] : 0;
        freelocale(locale);
        if (sep)
            return sep;
    }
    return SeparatorOfLanguage(name);
}

char TLocaleDecimalSeparator::SeparatorOfLanguage(const std::string& name)
{
    // The language is the part before '_', '.' or '@': "de_DE.UTF-8" gives "de", hence ','.
    const std::string language = name.substr(0, name.find_first_of("_.@"));
    const bool comma = std::any_of(std::begin(kCommaLanguages), std::end(kCommaLanguages),
                                   [&](const char* lang) { return language == lang; });
    return comma ? ',' : '.';
}
