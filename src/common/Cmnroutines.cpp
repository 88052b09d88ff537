/*
 * Reads and writes numbers in engineering notation. TextToDouble walks the text with a small state
 * machine, copying digits, sign, exponent and a '.' for either separator into a plain C string,
 * and remembers a prefix as a power of ten. strtod in the C locale then reads that string, and the
 * power is applied afterwards. The formatters go the other way: EngScale picks a prefix, snprintf
 * prints in the C locale, and FixDecimalSeparator swaps the point for the regional separator.
 */
#include "common/Cmnroutines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/CLocaleScope.h"
#include "common/DecimalSeparator.h"

// Index 5 is the empty prefix, matching kEngNoPrefix; the entries must stay in the order of
// kPrefixFactors.
const TEngPrefixes EngPrefixes = {"f", "p", "n", "u", "m", "", "K", "Meg", "G", "T"};

namespace {

enum class TParseState { Start, Signed, Mantissa, ExpMark, Exponent, Gap, Done, Error };

char Lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Power of ten of a scale letter other than "m", or 0 when the character is none.
int ScalePower(char c)
{
    switch (c) {
    case 'f': return -15;
    case 'p': return -12;
    case 'n': return -9;
    case 'u': return -6;
    case 'k': return 3;
    case 'g': return 9;
    case 't': return 12;
    default: return 0;
    }
}

// Factors of the prefixes, as exact as a double literal makes them.
constexpr double kPrefixFactors[10] = {1e-15, 1e-12, 1e-9, 1e-6, 1e-3, 1.0, 1e3, 1e6, 1e9, 1e12};

} // namespace

bool TextToDouble(const char* text, double& value)
{
    if (!text)
        return false;
    std::string accepted;
    bool pointSeen = false;
    int exponent = 0;
    TParseState state = TParseState::Start;

    for (const char* p = text; *p && state != TParseState::Done && state != TParseState::Error; ++p) {
        const char c = Lowered(*p);
        if (c == '.' || c == ',') {
            // A second separator anywhere before parsing stops is an error, whatever the state.
            if (pointSeen) {
                state = TParseState::Error;
                continue;
            }
            pointSeen = true;
        }
        // Characters that no branch names, such as unit letters or bytes outside ASCII, are
        // skipped in every state.
        switch (state) {
        case TParseState::Start:
        case TParseState::Signed:
            if (IsDigit(c) || c == '.' || c == ',') {
                accepted += IsDigit(c) ? c : '.';
                state = TParseState::Mantissa;
            } else if (c == ' ') {
                if (state == TParseState::Signed)
                    state = TParseState::Error;
            } else if (c == '+' || c == '-') {
                if (state == TParseState::Start) {
                    accepted += c;
                    state = TParseState::Signed;
                } else {
                    state = TParseState::Error;
                }
            } else if (c == 'e' || c == 'm' || ScalePower(c) != 0) {
                state = TParseState::Error;
            }
            break;
        case TParseState::Mantissa:
        case TParseState::Gap:
            if (IsDigit(c) || c == '.' || c == ',') {
                if (state == TParseState::Gap) {
                    state = TParseState::Error;
                } else {
                    accepted += IsDigit(c) ? c : '.';
                }
            } else if (c == ' ') {
                // After a space no more digits or exponent may follow, only a prefix or skipped
                // characters: "1 2" fails, while "1 kHz" gives 1000.
                state = TParseState::Gap;
            } else if (c == '+' || c == '-') {
                state = TParseState::Error;
            } else if (c == 'e') {
                if (state == TParseState::Gap) {
                    state = TParseState::Error;
                } else {
                    accepted += c;
                    state = TParseState::ExpMark;
                }
            } else if (c == 'm') {
                // "meg" is mega; "me" followed by anything else leaves the "e" to be read as an
                // exponent mark; a lone "m" is milli and the characters after it still count.
                const char next = p[1];
                const char after = next ? p[2] : '\0';
                // Example: "10Meg" leaves accepted at "10" with exponent 6, giving 1e7.
                if ((next == 'e' || next == 'E') && (after == 'g' || after == 'G')) {
                    exponent = 6;
                    state = TParseState::Done;
                } else if (next != 'e' && next != 'E') {
                    exponent = -3;
                }
            } else if (const int power = ScalePower(c); power != 0) {
                // Worked case "25,6 u": accepted becomes "25.6", then 'u' sets -6 and stops
                // parsing, giving 2.56e-5.
                exponent = power;
                state = TParseState::Done;
            }
            break;
        case TParseState::ExpMark:
            if (IsDigit(c) || c == '+' || c == '-') {
                accepted += c;
                state = TParseState::Exponent;
            } else if (c == '.' || c == ',' || c == ' ' || c == 'e' || c == 'm' || ScalePower(c) != 0) {
                state = TParseState::Error;
            }
            break;
        case TParseState::Exponent:
            if (IsDigit(c)) {
                accepted += c;
            } else if (c == ' ') {
                // A space ends the exponent, and a prefix after an exponent is an error, so "1e3k"
                // fails.
                state = TParseState::Done;
            } else if (c == '.' || c == ',' || c == '+' || c == '-' || c == 'e' || c == 'm' || ScalePower(c) != 0) {
                state = TParseState::Error;
            }
            break;
        case TParseState::Done:
        case TParseState::Error:
            break;
        }
    }

    if (state == TParseState::Error)
        return false;
    double result = 0.0;
    {
        const TCLocaleScope cLocale;
        result = std::strtod(accepted.c_str(), nullptr);
    }
    if (exponent != 0)
        result *= std::pow(10.0, exponent);
    value = result;
    return true;
}

bool TextToDouble(const std::string& text, double& value)
{
    return TextToDouble(text.c_str(), value);
}

bool VariantToDouble(const TGridValue& value, double& result)
{
    return TextToDouble(value.ToText(), result);
}

int EngScale(double& value)
{
    if (value == 0.0 || !std::isfinite(value))
        return kEngNoPrefix;
    const double magnitude = std::fabs(value);
    // k is the power of 1000, clamped to -5..4 so the index stays within the ten prefixes; below
    // 1e-15, or from 1e15 up, the scaled value leaves [1, 1000).
    int k = static_cast<int>(std::max(-5.0, std::min(4.0, std::floor(std::log10(magnitude) / 3.0))));
    // log10 of a power of ten may fall a hair short of the whole number; 1000 must still be 1 K.
    if (k < 4 && magnitude / kPrefixFactors[k + 6] >= 1.0)
        ++k;
    // Example: for 1000, log10 may give k 0 or 1, and the check makes it 1, so the value becomes 1
    // and the index 6, "K".
    value /= kPrefixFactors[k + 5];
    return k + 5;
}

char* FormatEng(double value, const char* format, char* buffer, const char* altFormat, const TEngPrefixes& prefixes)
{
    double scaled = value;
    const int index = EngScale(scaled);
    // Zero and non-finite values also take index 5, so they print with altFormat when one is
    // given.
    const char* const chosen = index == kEngNoPrefix && altFormat ? altFormat : format;
    {
        const TCLocaleScope cLocale;
        std::snprintf(buffer, kNumberTextSize, chosen, scaled, prefixes[static_cast<std::size_t>(index)]);
    }
    // Every '.' or ',' that is not the regional separator is replaced, including any that the
    // format text itself carries.
    return FixDecimalSeparator(buffer, RegionalDecimalSeparator());
}

std::string FormatEngText(double value, const char* format, const char* altFormat, const TEngPrefixes& prefixes)
{
    char buffer[kNumberTextSize];
    return FormatEng(value, format, buffer, altFormat, prefixes);
}

char* FormatPlain(double value, const char* format, char* buffer)
{
    {
        const TCLocaleScope cLocale;
        std::snprintf(buffer, kNumberTextSize, format, value);
    }
    return FixDecimalSeparator(buffer, RegionalDecimalSeparator());
}

std::string FormatPlainText(double value, const char* format)
{
    char buffer[kNumberTextSize];
    return FormatPlain(value, format, buffer);
}

char* FixDecimalSeparator(char* text, char sep)
{
    // Any sep other than ',' makes commas the characters to replace.
    const char other = sep == ',' ? '.' : ',';
    for (char* p = text; *p; ++p)
        if (*p == other)
            *p = sep;
    return text;
}

std::string& FixDecimalSeparator(std::string& text, char sep)
{
    const char other = sep == ',' ? '.' : ',';
    for (char& c : text)
        if (c == other)
            c = sep;
    return text;
}
