/*
 * Runs one whole session through a transport and a text file log, then compares the file with text
 * built by hand, byte for byte. A scripted driver supplies the 4096-byte answer and a fixed clock
 * pins every time stamp, so the expected text can be written out in full. FullDumpLine rebuilds
 * each sixteen-byte row the way the log lays it out, and CrLf ends each expected line the way the
 * file does.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FixedLogClock.h"
#include "ScratchFolder.h"
#include "ScriptedFTDriver.h"
#include "link/FTD2xxDev.h"
#include "log/TextFileLog.h"

using namespace Vo::Link;
using Vo::Log::TLogTime;
using Vo::Log::TTextFileLog;

namespace {

// Every line in the file ends with CR LF, so each expected line passes through here; CrLf("")
// gives an empty line.
std::string CrLf(const std::string& line) { return line + "\r\n"; }

// One full dump line of the sixteen bytes from `at`, spelled out field by field.
std::string FullDumpLine(const std::vector<std::uint8_t>& b, unsigned at)
{
    // A filled row is 63 characters: a twelve-character address prefix, eight "XX " cells without
    // the last space, "  | ", then eight more "XX " cells.
    char hex[96];
    // The caller must have at least at+16 bytes in b, so this only builds full rows; the session
    // reads a multiple of sixteen bytes.
    std::snprintf(hex, sizeof hex,
                  "  %08X: %02X %02X %02X %02X %02X %02X %02X %02X  | %02X %02X %02X %02X %02X %02X %02X %02X ", at,
                  b[at], b[at + 1], b[at + 2], b[at + 3], b[at + 4], b[at + 5], b[at + 6], b[at + 7], b[at + 8],
                  b[at + 9], b[at + 10], b[at + 11], b[at + 12], b[at + 13], b[at + 14], b[at + 15]);
    std::string line = hex;
    line += "    ";
    // Bytes below 0x20 print as a full stop, and 0x20 and every higher byte print as themselves.
    for (unsigned i = at; i < at + 16; ++i)
        line += b[i] < 0x20 ? '.' : static_cast<char>(b[i]);
    return line;
}

// A session of the program as it runs: the log opened, the instrument connected, one command
// frame, one result block read back, disconnected, the log closed.
TEST(TransportLogFile, HoldsASessionByteForByte)
{
    ScratchFolder folder;
    FixedLogClock clock(TLogTime{2026, 12, 13, 1, 2, 3});
    ScriptedFTDriver driver;
    // Each byte is the low eight bits of i*7+3 (3, 10, 17, ...), so neighbouring rows differ and a
    // misplaced row would show.
    std::vector<std::uint8_t> result(4096);
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = static_cast<std::uint8_t>(i * 7 + 3);
    driver.QueueIncoming(result);
    {
        TTextFileLog log;
        log.SetClock(clock);
        log.FileNamePattern = folder.Path().string() + "\\log-%y-%m-%d.txt";
        ASSERT_TRUE(log.Open());
        // Declared after the log, so it goes out of scope first.
        TFTD2xxDev dev(driver);
        dev.SetLogSinks(&log, &log);

        ASSERT_EQ(dev.Connect(), lrOk);
        const std::uint8_t frame[6] = {0x20, 0x20, 0x00, 0x00, 0x00, 0x00};
        ASSERT_EQ(dev.Write(frame, sizeof frame, nullptr, 0), lrOk);
        std::vector<std::uint8_t> block(4096);
        ASSERT_EQ(dev.Read(block.data(), 4096, nullptr), lrOk);
        ASSERT_EQ(dev.Disconnect(), lrOk);
    }

    std::string expected;
    expected += CrLf("--------< Log opened: 13/12/2026 01:02:03 >-------------------------------------");
    expected += CrLf("01:02:03  [FTD2xx Connected]");
    expected += CrLf("01:02:03  [ >> Write: 6 byte(s) ]");
    expected += CrLf("");
    // Six cells take 30 characters, and 37 blanks bring the characters to column 68; the two 0x20
    // bytes show as spaces and the four zeros as full stops.
    expected += CrLf("  00000000: 20 20 00 00 00 00 " + std::string(37, ' ') + "  ....");
    // Every dump ends with two empty lines after its rows.
    expected += CrLf("") + CrLf("");
    expected += CrLf("01:02:03  [ << Read: 4096 byte(s) ]");
    expected += CrLf("");
    // 4096 bytes fill exactly 256 full rows, at addresses 0 to 0xFF0.
    for (unsigned at = 0; at < 4096; at += 16)
        expected += CrLf(FullDumpLine(result, at));
    expected += CrLf("") + CrLf("");
    expected += CrLf("01:02:03  [FTD2xx Disconnected]");
    expected += CrLf("--------< Log closed: 13/12/2026 01:02:03 >-------------------------------------");
    // After the closing line the file ends in two empty lines.
    expected += CrLf("") + CrLf("");

    const std::string file = ScratchFolder::ReadAll(folder / "log-2026-12-13.txt");
    EXPECT_EQ(file, expected);
    // Line ends are checked apart from the comparison, so a lone LF is reported with its offset.
    for (std::size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 1))
        ASSERT_EQ(file[at - 1], '\r') << "a line feed without a carriage return at " << at;
}

} // namespace
