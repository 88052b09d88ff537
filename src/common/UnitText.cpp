#include "common/UnitText.h"

#include "common/Cmnroutines.h"

namespace {

// The program's own table writes "K" and "Meg", which read oddly before a unit.
const TEngPrefixes kSiPrefixes = {"f", "p", "n", "u", "m", "", "k", "M", "G", "T"};

} // namespace

std::string SiText(double value, const std::string& unit, const char* format)
{
    return FormatEngText(value, format, nullptr, kSiPrefixes) + unit;
}
