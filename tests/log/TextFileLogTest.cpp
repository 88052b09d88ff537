/*
 * Checks the text file log's layout and life cycle against a scratch folder and a fixed clock,
 * comparing file contents as exact strings. The fixture points the dated pattern into the folder,
 * so the clock's date picks log-2011-12-25.txt. Entries strips the opening line, so tests compare
 * only what they wrote. Cases cover message and transfer formats, the hex dump column layout,
 * entries dropped while closed, failed opens, staying on one file across midnight, appending
 * across sessions, and the owner hooks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "FixedLogClock.h"
#include "ScratchFolder.h"
#include "log/TextFileLog.h"

using Vo::Log::TLogTime;
using Vo::Log::TTextFileLog;

namespace {

// The opened and closed lines show this as 25/12/2011 14:03:07, with day before month.
const TLogTime ChristmasAfternoon{2011, 12, 25, 14, 3, 7};
const std::string OpenedLine = "--------< Log opened: 25/12/2011 14:03:07 >-------------------------------------";
const std::string ClosedLine = "--------< Log closed: 25/12/2011 14:03:07 >-------------------------------------";

// Each line followed by CR LF, as the file holds them.
std::string Lines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// Bytes count up from 0x41; for up to 40 bytes every value is at least 0x20, so the characters
// column repeats each byte.
std::vector<std::uint8_t> Letters(std::size_t count)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(0x41 + i));
    return bytes;
}

class TextFileLogTest : public testing::Test {
protected:
    TextFileLogTest()
    {
        FLog.SetClock(FClock);
        FLog.FileNamePattern = (FFolder / "log-%y-%m-%d.txt").string();
    }

    std::filesystem::path LogFile() const { return FFolder / "log-2011-12-25.txt"; }
    std::string FileText() const { return ScratchFolder::ReadAll(LogFile()); }
    // What the file holds after its opening line.
    std::string Entries() const
    {
        // The opening line is checked here. min keeps substr in range if the file is shorter than
        // that line, a case where the EXPECT has already failed.
        const std::string text = FileText();
        const std::string opening = Lines({OpenedLine});
        EXPECT_EQ(text.substr(0, opening.size()), opening);
        return text.substr(std::min(opening.size(), text.size()));
    }
    void Transfer(const std::vector<std::uint8_t>& bytes, bool outgoing)
    {
        // The size is cast to int because OnDataTransfer takes an int count.
        FLog.OnDataTransfer(bytes.data(), static_cast<int>(bytes.size()), outgoing);
    }

    ScratchFolder FFolder;
    FixedLogClock FClock{ChristmasAfternoon};
    TTextFileLog FLog;
};

TEST_F(TextFileLogTest, WritesTheWorkedExampleByteForByte)
{
    ASSERT_TRUE(FLog.Open());
    // The message starts with a space and the time stamp is followed by one more, hence the two
    // spaces after the time.
    FLog.OnLogMessage(" [FTD2xx Connected]", true, true);
    // Six cells without a trailing space take 29 characters, and 38 blanks bring the characters to
    // column 68; 0x01, 0x02 and 0x0D become full stops and 0x20 a space.
    Transfer({0x01, 0x02, 0x41, 0x42, 0x20, 0x0D}, true);
    // Twenty bytes fill one row and spill four into a second row at address 0x10.
    Transfer(Letters(20), false);
    EXPECT_EQ(FLog.Close(), 0);

    // Each transfer is a header, an empty line, its rows, then two empty lines; Close adds the
    // closing line and two empty lines.
    EXPECT_EQ(FileText(),
              Lines({OpenedLine,
                     "14:03:07  [FTD2xx Connected]",
                     "14:03:07  [ >> Write: 6 byte(s) ]",
                     "",
                     "  00000000: 01 02 41 42 20 0D" + Blanks(38) + "..AB .",
                     "",
                     "",
                     "14:03:07  [ << Read: 20 byte(s) ]",
                     "",
                     "  00000000: 41 42 43 44 45 46 47 48  | 49 4A 4B 4C 4D 4E 4F 50     ABCDEFGHIJKLMNOP",
                     "  00000010: 51 52 53 54" + Blanks(44) + "QRST",
                     "",
                     "",
                     ClosedLine,
                     "",
                     ""}));
}

struct DumpCase {
    std::size_t Count;
    std::vector<std::string> DumpLines;
};

class TextFileLogDumpTest : public TextFileLogTest, public testing::WithParamInterface<DumpCase> {};

TEST_P(TextFileLogDumpTest, LaysOutTheDumpLines)
{
    ASSERT_TRUE(FLog.Open());
    Transfer(Letters(GetParam().Count), true);

    // Builds the header, an empty line, the rows and two empty lines, the layout every non-empty
    // transfer gets.
    std::string expected = Lines({"14:03:07  [ >> Write: " + std::to_string(GetParam().Count) + " byte(s) ]", ""});
    for (const std::string& line : GetParam().DumpLines)
        expected += Lines({line});
    expected += Lines({"", ""});
    if (GetParam().DumpLines.empty()) // no dump line: the header and three empty lines
        expected = Lines({"14:03:07  [ >> Write: 0 byte(s) ]", "", "", ""});
    EXPECT_EQ(Entries(), expected);
}

// Eight bytes take 36 characters plus 31 blanks. Nine cross the "  | " divider at 42 plus 25.
// Sixteen end in the four-blank gap. Seventeen spill one byte into a row at 0x10, 15 plus 52. Each
// row reaches 67 before its characters.
INSTANTIATE_TEST_SUITE_P(
    Counts, TextFileLogDumpTest,
    testing::Values(
        DumpCase{0, {}},
        DumpCase{8, {"  00000000: 41 42 43 44 45 46 47 48 " + Blanks(31) + "ABCDEFGH"}},
        DumpCase{9, {"  00000000: 41 42 43 44 45 46 47 48  | 49 " + Blanks(25) + "ABCDEFGHI"}},
        DumpCase{16, {"  00000000: 41 42 43 44 45 46 47 48  | 49 4A 4B 4C 4D 4E 4F 50 " + Blanks(4) + "ABCDEFGHIJKLMNOP"}},
        DumpCase{17,
                 {"  00000000: 41 42 43 44 45 46 47 48  | 49 4A 4B 4C 4D 4E 4F 50 " + Blanks(4) + "ABCDEFGHIJKLMNOP",
                  "  00000010: 51 " + Blanks(52) + "Q"}}));

TEST_F(TextFileLogTest, StartsTheCharactersOfEveryDumpLineInColumn68)
{
    ASSERT_TRUE(FLog.Open());
    // Counts from 1 to 40 cover partial rows, full rows and a third row.
    for (std::size_t count = 1; count <= 40; ++count) {
        SCOPED_TRACE(count);
        const std::vector<std::uint8_t> bytes = Letters(count);
        // The file is read before and after each transfer, so only that record is examined.
        const std::string before = FileText();
        Transfer(bytes, false);
        std::string record = FileText().substr(before.size());

        std::vector<std::string> dumpLines;
        // Dump rows are the only lines that start with two spaces: the header starts with the time
        // and the other lines are empty.
        for (std::size_t start = 0, end; (end = record.find("\r\n", start)) != std::string::npos; start = end + 2)
            if (record.compare(start, 2, "  ") == 0)
                dumpLines.push_back(record.substr(start, end - start));
        // There is one row per sixteen bytes, rounded up: 17 gives 2, 32 gives 2 and 33 gives 3.
        ASSERT_EQ(dumpLines.size(), (count + 15) / 16);
        for (std::size_t line = 0; line < dumpLines.size(); ++line) {
            const std::string chars(bytes.begin() + static_cast<long>(16 * line),
                                    bytes.begin() + static_cast<long>(std::min(count, 16 * line + 16)));
            // Characters run from index 67 on, with four blanks at 63 to 66 just before them, even
            // in short rows where those blanks are padding.
            EXPECT_EQ(dumpLines[line].substr(67), chars);
            EXPECT_EQ(dumpLines[line].substr(63, 4), "    ");
        }
    }
}

TEST_F(TextFileLogTest, ShowsControlBytesAsFullStopsAndEveryOtherByteAsItself)
{
    ASSERT_TRUE(FLog.Open());
    // Bytes below 0x20 become full stops, while 0x20, 0x7F and bytes above 0x7F are written raw;
    // 0x9C falls after the divider.
    Transfer({0x20, 0x1F, 0x7F, 0x80, 0xFF, 0x00, 0x0A, 0x0D, 0x9C}, false);
    const std::string entries = Entries();
    const std::string dumpLine = "  00000000: 20 1F 7F 80 FF 00 0A 0D  | 9C " + Blanks(25) + " .\x7F\x80\xFF...\x9C";
    EXPECT_NE(entries.find(dumpLine + "\r\n"), std::string::npos) << entries;
}

struct MessageCase {
    bool NewLine;
    bool TimeStamp;
    const char* Expected;
};

class TextFileLogMessageTest : public TextFileLogTest, public testing::WithParamInterface<MessageCase> {};

TEST_P(TextFileLogMessageTest, PrefixesAndEndsTheTextAsAsked)
{
    ASSERT_TRUE(FLog.Open());
    // The two flags act independently: the time stamp adds the prefix, and the new line flag adds
    // CR LF. Without CR LF the next entry would continue the same line.
    FLog.OnLogMessage(" [FTD2xx Connected]", GetParam().NewLine, GetParam().TimeStamp);
    EXPECT_EQ(Entries(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Flags, TextFileLogMessageTest,
                         testing::Values(MessageCase{true, true, "14:03:07  [FTD2xx Connected]\r\n"},
                                         MessageCase{false, true, "14:03:07  [FTD2xx Connected]"},
                                         MessageCase{true, false, " [FTD2xx Connected]\r\n"},
                                         MessageCase{false, false, " [FTD2xx Connected]"}));

TEST_F(TextFileLogTest, DropsEntriesSentBeforeOpenAndAfterClose)
{
    // Entries sent before Open are dropped and do not create the file.
    FLog.OnLogMessage("early", true, true);
    Transfer(Letters(4), true);
    EXPECT_FALSE(FLog.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(LogFile()));

    ASSERT_TRUE(FLog.Open());
    FLog.Close();
    const std::string closed = FileText();
    // Entries sent after Close leave the file unchanged.
    FLog.OnLogMessage("late", true, true);
    Transfer(Letters(4), true);

    EXPECT_EQ(closed, Lines({OpenedLine, ClosedLine, "", ""}));
    EXPECT_EQ(FileText(), closed);
    // Close on an already closed log still returns 0.
    EXPECT_EQ(FLog.Close(), 0);
}

TEST_F(TextFileLogTest, FailsToOpenInAMissingFolderAndCreatesNone)
{
    // Open does not create missing folders: it fails, the log stays closed, and the later entry is
    // dropped with nothing written.
    FLog.FileNamePattern = FFolder.Path().string() + "\\debug\\log-%y-%m-%d.txt";

    EXPECT_FALSE(FLog.Open());
    EXPECT_FALSE(FLog.IsOpen());
    FLog.OnLogMessage("dropped", true, true);
    EXPECT_FALSE(std::filesystem::exists(FFolder / "debug"));
    EXPECT_TRUE(std::filesystem::is_empty(FFolder.Path()));
}

TEST_F(TextFileLogTest, FailsToOpenWhenTheNameComesOutEmpty)
{
    // "%q%" expands to an empty name, so Open fails.
    FLog.FileNamePattern = "%q%";
    EXPECT_FALSE(FLog.Open());
    EXPECT_FALSE(FLog.IsOpen());
}

TEST_F(TextFileLogTest, TakesABackslashForAFolderSeparator)
{
    // The file appears in the debug subfolder, so the backslash in the pattern works as a folder
    // separator here.
    std::filesystem::create_directory(FFolder / "debug");
    FLog.FileNamePattern = FFolder.Path().string() + "\\debug\\log-%y-%m-%d.txt";

    ASSERT_TRUE(FLog.Open());
    FLog.Close();
    EXPECT_EQ(ScratchFolder::ReadAll(FFolder / "debug" / "log-2011-12-25.txt"), Lines({OpenedLine, ClosedLine, "", ""}));
}

TEST_F(TextFileLogTest, KeepsTheFileOfTheDayItOpenedOn)
{
    ASSERT_TRUE(FLog.Open());
    // Moves the clock past midnight while the log is still open.
    FClock.Set(TLogTime{2011, 12, 26, 0, 0, 1});

    // A second Open on an open log fails and does not switch files; later entries go to the first
    // day's file, stamped with the new time.
    EXPECT_FALSE(FLog.Open());
    FLog.OnLogMessage("after midnight", true, true);
    EXPECT_TRUE(FLog.IsOpen());
    EXPECT_EQ(Entries(), "00:00:01 after midnight\r\n");
    EXPECT_FALSE(std::filesystem::exists(FFolder / "log-2011-12-26.txt"));
}

TEST_F(TextFileLogTest, AppendsASecondStartOfTheDayAfterTheFirst)
{
    ASSERT_TRUE(FLog.Open());
    FLog.OnLogMessage("first", true, true);
    FLog.Close();
    {
        // A second log on the same name appends after the first session's closing lines rather
        // than replacing them.
        TTextFileLog second;
        second.SetClock(FClock);
        second.FileNamePattern = FLog.FileNamePattern;
        ASSERT_TRUE(second.Open());
        second.OnLogMessage("second", true, true);
    } // destroying an open log closes it

    EXPECT_EQ(FileText(), Lines({OpenedLine, "14:03:07 first", ClosedLine, "", "", OpenedLine, "14:03:07 second",
                                 ClosedLine, "", ""}));
}

TEST_F(TextFileLogTest, HasEveryEntryInTheFileWhenTheCallReturns)
{
    ASSERT_TRUE(FLog.Open());
    FLog.OnLogMessage(" [FTD2xx Connected]", true, true);
    // No flush call is needed, because the entry is in the file as soon as the call returns.
    EXPECT_EQ(Entries(), "14:03:07  [FTD2xx Connected]\r\n");
    Transfer(Letters(1), true);
    EXPECT_NE(Entries().find("  00000000: 41 "), std::string::npos);
}

TEST(TextFileLog, StartsClosedWithTheDatedPatternAndAutoFlush)
{
    TTextFileLog log;
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(log.FileNamePattern, "log-%y-%m-%d.txt");
    EXPECT_TRUE(log.AutoFlush);
}

class CountingOwner : public Vo::Log::ILogOwner {
public:
    int OwnerHook1() override { ++Hook1; return 11; }
    int OwnerHook2() override { ++Hook2; return 22; }
    int Hook1 = 0;
    int Hook2 = 0;
};

TEST(TextFileLog, PassesTheHooksOfBothInterfacesToItsOwner)
{
    CountingOwner owner;
    // The owner is given at construction, and the hooks of both interfaces forward to it.
    TTextFileLog log(&owner);
    Vo::Log::IStandardLogEvent& messages = log;
    Vo::Log::IDataTransferLogEvent& transfers = log;

    EXPECT_EQ(messages.OwnerHook1(), 11);
    EXPECT_EQ(transfers.OwnerHook1(), 11);
    EXPECT_EQ(transfers.OwnerHook2(), 22);
    // Hook1 was reached through both interfaces, so its count is 2.
    EXPECT_EQ(owner.Hook1, 2);
    EXPECT_EQ(owner.Hook2, 1);

    TTextFileLog orphan;
    // Without an owner, a hook returns 0.
    EXPECT_EQ(static_cast<Vo::Log::IStandardLogEvent&>(orphan).OwnerHook2(), 0);
}

} // namespace
