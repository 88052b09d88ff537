/*
 * Writes the dated text log of the exchange with the instrument. Open expands the file-name
 * pattern at the clock's current time, opens that file for appending and writes an "opened"
 * header; Close writes a "closed" header and closes the file. Messages and transfer headings go
 * through WriteText and Put, which turn each line feed into CR LF. Data transfers add a
 * hexadecimal dump built whole by FormatDump, which already has CR LF line ends. Each write is
 * flushed while AutoFlush is set.
 */
#include "log/TextFileLog.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Vo::Log {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";
constexpr std::size_t BytesPerLine = 16;

std::string TwoDigits(int value)
{
    char text[16];
    // The precision pads to at least two digits: 7 gives "07", and 123 stays "123".
    std::snprintf(text, sizeof text, "%.2i", value);
    return text;
}

std::string FormatLogHeader(const char* state, const TLogTime& t)
{
    char text[96];
    std::snprintf(text, sizeof text, "Log %s: %.2i/%.2i/%.4i %.2i:%.2i:%.2i", state, t.Day, t.Month, t.Year,
                  t.Hour, t.Minute, t.Second);
    return text;
}

// The hexadecimal dump of a record, with its line ends already CR LF: sixteen bytes a line,
// " | " after the eighth, and the bytes as characters from the 68th column on. Written into one
// buffer, since a sweep logs three blocks of 4096 bytes.
std::string FormatDump(const unsigned char* bytes, std::size_t count)
{
    // The widest line: CR LF and two blanks, eight offset digits and ": ", 16 bytes of three
    // characters each, " | ", four blanks and 16 characters, 87 bytes in all.
    constexpr std::size_t MostPerLine = 2 + 12 + 3 * BytesPerLine + 3 + 4 + BytesPerLine;
    // One widest line for each line started, plus the closing six bytes, so put never runs past
    // the end; the string is cut to what was written. Example: 4096 bytes give 257 × 87 + 6 =
    // 22365.
    std::string out((count / BytesPerLine + 1) * MostPerLine + 6, '\0');
    char* p = out.data();
    const auto put = [&p](const char* text, std::size_t n) {
        std::memcpy(p, text, n);
        p += n;
    };
    char chars[BytesPerLine];
    std::size_t held = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Every eighth byte either falls mid-line and gets the " | " separator, or starts a line,
        // which first ends the previous line with its characters and then writes the new offset.
        if (i % 8 == 0) {
            if (i % BytesPerLine != 0) {
                put(" | ", 3);
            } else {
                if (held != 0) {
                    put("    ", 4);
                    put(chars, held);
                    held = 0;
                }
                put("\r\n  ", 4);
                // The offset is written as eight hexadecimal digits, highest first, so byte 4096
                // shows as 00001000.
                for (int shift = 28; shift >= 0; shift -= 4)
                    *p++ = HexDigits[(i >> shift) & 0xF];
                put(": ", 2);
            }
        }
        const unsigned char b = bytes[i];
        *p++ = HexDigits[b >> 4];
        *p++ = HexDigits[b & 0xF];
        *p++ = ' ';
        // Bytes below 0x20 show as a dot; every other byte, including those of 0x80 and above, is
        // written as it is.
        chars[held++] = b >= 0x20 ? static_cast<char>(b) : '.';
    }
    if (held != 0) {
        // Pads the unfinished last line so its characters still start in column 68: three blanks
        // for each missing byte, four before the characters, and three more for a " | " never
        // written. Example: 5 bytes give 33 + 4 + 3 = 40 blanks.
        const std::size_t blanks = 3 * (BytesPerLine - held) + 4 + (held <= 8 ? 3 : 0);
        std::memset(p, ' ', blanks);
        p += blanks;
        put(chars, held);
    }
    put("\r\n\r\n\r\n", 6);
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

} // namespace

TTextFileLog::TTextFileLog(ILogOwner* owner) : TBaseFileLog(owner)
{
    // The name is expanded only in Open, so a log that stays open past midnight keeps writing to
    // the same file.
    FileNamePattern = "log-%y-%m-%d.txt";
}

TTextFileLog::~TTextFileLog()
{
    // Writes the closing header before FStream's closer would close the file without one.
    TTextFileLog::Close();
}

bool TTextFileLog::Open()
{
    // Open answers true only when this call opened the file.
    if (IsOpen())
        return false;
    std::string name = ExpandFileNamePattern(FileNamePattern, Clock().Now());
    if (name.empty())
        return false;
    // The folders the name gives must already exist; otherwise fopen fails and Open returns false.
    std::replace(name.begin(), name.end(), '\\', '/');
    // "e": the file is not inherited by programs this one starts.
    FStream.reset(std::fopen(name.c_str(), "abe"));
    if (!FStream)
        return false;
    WriteHeaderLine("opened", "");
    return true;
}

int TTextFileLog::Close()
{
    if (!IsOpen())
        return 0;
    // The trailer goes through Put, so the closing header is followed by blank CR LF lines.
    WriteHeaderLine("closed", "\n\n");
    // Release takes the file from FStream so it is not closed a second time; fclose's result, 0 on
    // success, becomes Close's result.
    return std::fclose(FStream.release());
}

void TTextFileLog::Flush()
{
    if (FStream)
        std::fflush(FStream.get());
}

void TTextFileLog::WriteTimeStamp()
{
    const TLogTime t = Clock().Now();
    // The stamp is hours, minutes and seconds with a trailing blank and no line end.
    WriteText(TwoDigits(t.Hour) + ":" + TwoDigits(t.Minute) + ":" + TwoDigits(t.Second), false);
    WriteText(" ", false);
}

int TTextFileLog::OnLogMessage(const char* text, bool newLine, bool timeStamp)
{
    if (!IsOpen())
        return 0;
    if (timeStamp)
        WriteTimeStamp();
    WriteText(text ? text : "", newLine);
    return 0;
}

int TTextFileLog::OnDataTransfer(const void* data, int count, bool outgoing)
{
    if (!IsOpen())
        return 0;
    WriteTimeStamp();
    // With the time stamp's blank and the leading blank the heading reads, for example, "12:00:05
    // [ >> Write: 12 byte(s) ]".
    WriteText(std::string(" [ ") + (outgoing ? ">> Write" : "<< Read") + ": " + std::to_string(count) +
                  " byte(s) ]",
              true);
    // A null pointer or a count of 0 or less dumps nothing, though the heading still shows the
    // count.
    const std::size_t n = data && count > 0 ? static_cast<std::size_t>(count) : 0;
    const std::string dump = FormatDump(static_cast<const unsigned char*>(data), n);
    // Written directly, not through Put, since the dump already has CR LF and Put would add a
    // second CR.
    std::fwrite(dump.data(), 1, dump.size(), FStream.get());
    FlushIfAuto();
    return 0;
}

void TTextFileLog::WriteText(std::string_view text, bool newLine)
{
    if (!FStream)
        return;
    Put(text);
    if (newLine)
        Put("\n");
    FlushIfAuto();
}

void TTextFileLog::Put(std::string_view text)
{
    std::string out;
    // Reserves for one line feed every 16 characters; more line feeds only make the string grow.
    out.reserve(text.size() + text.size() / 16 + 2);
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    std::fwrite(out.data(), 1, out.size(), FStream.get());
}

void TTextFileLog::WriteHeaderLine(const char* state, const char* trailer)
{
    WriteText("--------< " + FormatLogHeader(state, Clock().Now()) + " >-------------------------------------" +
                  trailer,
              true);
}

} // namespace Vo::Log
