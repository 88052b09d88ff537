#pragma once

#include <string>

#include "common/DecimalSeparator.h"

// The decimal separator of the user's locale, chosen as the C library chooses a locale: LC_ALL,
// then LC_NUMERIC, then LANG, the first one set and not empty.
class TLocaleDecimalSeparator final : public IDecimalSeparatorSource {
public:
    char DecimalSeparator() override;

    // The locale name the environment selects for numbers; "C" when none is set.
    static std::string NumericLocaleName();
    // The separator of a locale name: from the installed locale when there is one, else from the
    // language part of the name (ru, de, fr, ... write ","); "." for anything unknown.
    static char SeparatorOfLocale(const std::string& name);
    static char SeparatorOfLanguage(const std::string& name);
};
