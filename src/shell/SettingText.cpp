/*
 * Turns remembered values to and from their stored text. The number readers parse with
 * std::from_chars and reject any text that is left partly unread or falls outside its bounds.
 * ReadSettingText walks the bytes with a UTF-8 validator that measures one sequence at a time. The
 * writers use std::to_chars, so the user's locale plays no part in either direction.
 */
#include "shell/SettingText.h"

#include <charconv>
#include <cmath>

namespace {

bool IsUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not a valid one
// (overlong forms, surrogates and code points beyond U+10FFFF are not).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    std::size_t length = 0;
    unsigned min = 0;
    unsigned code = 0;
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, for example a lone 0xE2 as the last
    // byte.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if (!IsUtf8Continuation(at(i + k)))
            return 0;
        code = (code << 6) | (at(i + k) & 0x3F);
    }
    // Example: 0xC0 0x80 decodes to code 0, which is below min 0x80, so this overlong form is
    // rejected.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::optional<bool> ReadSettingBool(std::string_view text)
{
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return std::nullopt;
}

std::optional<double> ReadSettingNumber(std::string_view text, double min, double max)
{
    double value = 0.0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // stop != end rejects trailing text such as "1.5x". from_chars takes no leading '+' or space,
    // so "+1" fails too. isfinite drops the "inf" and "nan" that from_chars parses.
    if (error != std::errc() || stop != end || !std::isfinite(value) || !(value >= min && value <= max))
        return std::nullopt;
    return value;
}

std::optional<int> ReadSettingInteger(std::string_view text, int min, int max)
{
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // A number too large for int comes back as result_out_of_range and is rejected here.
    if (error != std::errc() || stop != end || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<std::string> ReadSettingText(std::string_view text)
{
    if (text.size() > kMaxSettingText)
        return std::nullopt;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Control bytes are caught before decoding. Bytes of 0x80 and above pass this test and are
        // judged by Utf8SequenceLength.
        if (c < 0x20 || c == 0x7F)
            return std::nullopt;
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0)
            return std::nullopt;
        i += length;
    }
    return std::string(text);
}

std::string WriteSettingNumber(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // A failure yields an empty string, which ReadSettingNumber would reject on reading.
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string WriteSettingBool(bool value) { return value ? "true" : "false"; }
