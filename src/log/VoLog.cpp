/*
 * Reads the local time for the logs and turns dated file-name patterns into names.
 * ExpandFileNamePattern copies plain bytes and replaces each % pair with a zero-padded field of
 * the given time; the one-argument form reads the shared local clock. A pair it does not know is
 * dropped together with the whole UTF-8 character after the %.
 */
#include "log/VoLog.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace Vo::Log {

TLogTime TLocalLogClock::Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills this call's own tm rather than a buffer shared between threads.
    localtime_r(&now, &local);
    TLogTime t;
    // tm counts years from 1900 and months from 0.
    t.Year = local.tm_year + 1900;
    t.Month = local.tm_mon + 1;
    t.Day = local.tm_mday;
    t.Hour = local.tm_hour;
    t.Minute = local.tm_min;
    t.Second = local.tm_sec;
    return t;
}

ILogClock& LocalLogClock()
{
    // Built on first use and shared by every log that was not given another clock.
    static TLocalLogClock clock;
    return clock;
}

namespace {

void AppendNumber(std::string& out, const char* format, int value)
{
    char text[16];
    const int n = std::snprintf(text, sizeof text, format, value);
    // snprintf returns the length it would have written; the min keeps a cut result from appending
    // more than text holds.
    if (n > 0)
        out.append(text, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof text - 1));
}

// Bytes that follow a UTF-8 lead byte in its character: 1 to 3, or 0 for a byte that leads none.
std::size_t ContinuationBytes(unsigned char lead)
{
    // 0xC0 to 0xDF lead two-byte characters, 0xE0 to 0xEF three-byte ones, 0xF0 to 0xF7 four-byte
    // ones.
    if (lead >= 0xC0 && lead < 0xE0)
        return 1;
    if (lead >= 0xE0 && lead < 0xF0)
        return 2;
    if (lead >= 0xF0 && lead < 0xF8)
        return 3;
    return 0;
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

std::string ExpandFileNamePattern(const std::string& pattern, const TLogTime& at)
{
    // Only the first MaxFileNamePatternLength characters are walked.
    const std::size_t length = std::min(pattern.size(), MaxFileNamePatternLength);
    std::string name;
    name.reserve(length + 8);
    for (std::size_t i = 0; i < length; ++i) {
        const char c = pattern[i];
        if (c != '%') {
            name += c;
            continue;
        }
        // A lone % as the last character is dropped and ends the name.
        if (i + 1 >= length)
            break;
        switch (pattern[++i]) {
        case 'y': AppendNumber(name, "%04d", at.Year); break;
        case 'm': AppendNumber(name, "%02d", at.Month); break;
        case 'd': AppendNumber(name, "%02d", at.Day); break;
        case 'h': AppendNumber(name, "%02d", at.Hour); break;
        case 'n': AppendNumber(name, "%02d", at.Minute); break;
        case 's': AppendNumber(name, "%02d", at.Second); break;
        case '%': name += '%'; break;
        default:
            // "%" and any other character go together: all of a UTF-8 character, not its first byte
            for (std::size_t more = ContinuationBytes(static_cast<unsigned char>(pattern[i]));
                 more > 0 && i + 1 < length && IsContinuationByte(pattern[i + 1]); --more)
                ++i;
            break;
        }
    }
    return name;
}

std::string ExpandFileNamePattern(const std::string& pattern)
{
    return ExpandFileNamePattern(pattern, LocalLogClock().Now());
}

} // namespace Vo::Log
