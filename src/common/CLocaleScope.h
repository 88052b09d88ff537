#pragma once

#include <clocale>
#include <locale.h>

// Switches the calling thread to the C locale for its lifetime, so that printf and strtod write
// and read "." whatever locale the process has chosen.
class TCLocaleScope {
public:
    TCLocaleScope();
    ~TCLocaleScope();
    TCLocaleScope(const TCLocaleScope&) = delete;
    TCLocaleScope& operator=(const TCLocaleScope&) = delete;

private:
    locale_t FPrevious;
};
