/*
 * Formats and parses doubles with std::to_chars and std::from_chars, which never consult the
 * locale, so "." is always the decimal point.
 */
#include "formats/FileNumber.h"

#include <charconv>
#include <cmath>

namespace Vo::Formats {

namespace {

template <class... TFormat>
std::string ToChars(double value, TFormat... format)
{
    char buffer[64];
    // + 0.0 turns a negative zero into 0
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value + 0.0, format...);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string FileNumber(double value, int significantDigits)
{
    return ToChars(value, std::chars_format::general, significantDigits);
}

std::string ExactFileNumber(double value)
{
    // without an exponent where that stays short: 1000000 rather than 1e+06
    const double size = std::fabs(value);
    // Fixed form inside the range, shortest form outside: 1e6 gives "1000000", while 1e16 gives
    // "1e+16" and 1e-6 gives "1e-06".
    if (size == 0.0 || (size >= 1e-5 && size < 1e16))
        return ToChars(value, std::chars_format::fixed);
    return ToChars(value);
}

bool ParseFileNumber(std::string_view text, double& value)
{
    // from_chars refuses a leading '+', so one is stripped here; a second sign after it, as in
    // "+-1", is still refused.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return false;
    }
    double parsed = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must be used, so "1.5x" fails; out-of-range values fail through ec; isfinite
    // refuses the "inf" and "nan" that from_chars accepts.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

} // namespace Vo::Formats
