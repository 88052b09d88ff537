/*
 * Pins down TFTD2xxDev's behaviour against ScriptedFTDriver, which records each driver call with
 * its arguments and returns scripted outcomes. LinkRecorder gathers the transport's log lines,
 * transfers and events into one timeline. Connect opens device 0, reads its info, applies line
 * settings only when asked, sets timeouts, and only then logs and raises an event. Disconnect
 * raises an event while the device is still open, closes it, logs, and raises another. Reads and
 * writes give lrCountMismatch when the driver moves a different count than asked, and a device
 * reported gone takes the link down.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LinkRecorder.h"
#include "ScriptedFTDriver.h"
#include "link/FTD2xxDev.h"

using namespace Vo::Link;
using testing::ElementsAre;
using Call = ScriptedFTDriver::Call;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Gives count bytes counting up from first and wrapping past 255, so any misplaced or dropped byte
// shows in a comparison. For example, Sequence(3, 0x30) is 30 31 32 in hex.
Bytes Sequence(std::size_t count, std::uint8_t first = 0)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

class FTD2xxDevTest : public testing::Test {
protected:
    FTD2xxDevTest()
    {
        // Both log sinks and the events go to one recorder, so their relative order can be checked
        // on a single timeline.
        FDev->SetLogSinks(&FRecorder, &FRecorder);
        FDev->SetEventSink(&FRecorder);
    }

    // Connects, then clears that connect's calls and log lines, so each test sees only what
    // follows.
    void Connect()
    {
        ASSERT_EQ(FDev->Connect(), lrOk);
        FRecorder.Clear();
        FDriver.ClearCalls();
    }

    ScriptedFTDriver FDriver;
    LinkRecorder FRecorder;
    // Declared last, so it is destroyed before the driver and recorder it uses; held by pointer so
    // a test can destroy it early.
    std::unique_ptr<TFTD2xxDev> FDev = std::make_unique<TFTD2xxDev>(FDriver);
};

TEST_F(FTD2xxDevTest, StartsDisconnectedWithTheDefaultLineSettings)
{
    EXPECT_FALSE(FDev->IsConnected());
    EXPECT_EQ(FDev->GetBaudRate(), 9600);
    EXPECT_EQ(FDev->GetDataBits(), 8);
    EXPECT_EQ(FDev->GetStopBits(), 0);
    EXPECT_EQ(FDev->GetParity(), 0);
    EXPECT_EQ(FDev->GetFlowControl(), 0);
    EXPECT_FALSE(FDev->GetApplyLineSettings());
    std::uint32_t count = 77;
    // With refresh false no driver call is made, so this works while disconnected and gives the
    // stored zero.
    EXPECT_EQ(FDev->GetRxQueueCount(&count, false), lrOk);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(FDriver.Calls().empty());
}

TEST_F(FTD2xxDevTest, ConnectOpensTheFirstDeviceSetsItUpLogsAndThenRaisesConnected)
{
    // Type, id, serial and description that GetDeviceInfo will report; the getters below read them
    // back.
    FDriver.SetDeviceInfo(8, 0x04036014, "KV000123", "Kelvo USB");

    EXPECT_EQ(FDev->Connect(), lrOk);

    EXPECT_TRUE(FDev->IsConnected());
    EXPECT_THAT(FDriver.Kinds(), ElementsAre(Call::Open, Call::GetDeviceInfo, Call::SetTimeouts));
    EXPECT_THAT(FDriver.Last(Call::Open).Args, ElementsAre(0u));
    EXPECT_THAT(FDriver.Last(Call::SetTimeouts).Args, ElementsAre(0u, 0u));
    // The log line comes before the event.
    EXPECT_THAT(FRecorder.Timeline(), ElementsAre("log:  [FTD2xx Connected]", "event: 0x110"));
    EXPECT_TRUE(FRecorder.MessageFlagsRight());
    // The event carries the transport itself as its link.
    EXPECT_EQ(FRecorder.EventLinks().front(), FDev.get());
    EXPECT_EQ(FDev->GetSerialNumber(), "KV000123");
    EXPECT_EQ(FDev->GetDescription(), "Kelvo USB");
    EXPECT_EQ(FDev->GetDeviceId(), 0x04036014u);
    EXPECT_EQ(FDev->GetDeviceType(), 8u);
}

TEST_F(FTD2xxDevTest, ConnectFailsWithoutTraceWhenTheDeviceDoesNotOpen)
{
    for (const ScriptedFTDriver::Outcome& failure :
         {ScriptedFTDriver::Outcome{ftDeviceNotFound, {}, false}, ScriptedFTDriver::Outcome{ftOk, {}, true}}) {
        FDriver.Script(Call::Open, failure);

        EXPECT_EQ(FDev->Connect(), lrOpenFailed);
        EXPECT_FALSE(FDev->IsConnected());
        // A failed open leaves no log line or event and makes no further driver call.
        EXPECT_TRUE(FRecorder.Timeline().empty());
        EXPECT_THAT(FDriver.Kinds(), ElementsAre(Call::Open));
        EXPECT_EQ(FDev->Disconnect(), lrNotConnected);
        FDriver.ClearCalls();
    }
}

TEST_F(FTD2xxDevTest, ConnectOnAConnectedTransportIsRefusedWithoutALine)
{
    Connect();
    // The second Connect is refused before any driver call is made.
    EXPECT_EQ(FDev->Connect(), lrAlreadyConnected);
    EXPECT_TRUE(FRecorder.Timeline().empty());
    EXPECT_TRUE(FDriver.Calls().empty());
}

TEST_F(FTD2xxDevTest, ConnectGoesOnThroughFailingSetUpSteps)
{
    FDriver.SetDeviceInfo(5, 0x04036001, "FIRST", "First");
    Connect();
    ASSERT_EQ(FDev->Disconnect(), lrOk);
    FDriver.SetDeviceInfo(6, 0x04036010, "SECOND", "Second");
    // Both set-up steps fail once, yet Connect still succeeds and logs as usual.
    FDriver.FailNext(Call::GetDeviceInfo, ftIoError);
    FDriver.FailNext(Call::SetTimeouts, ftIoError);
    FRecorder.Clear();

    EXPECT_EQ(FDev->Connect(), lrOk);
    EXPECT_TRUE(FDev->IsConnected());
    EXPECT_THAT(FRecorder.Timeline(), ElementsAre("log:  [FTD2xx Connected]", "event: 0x110"));
    // the information of the earlier connect stays
    EXPECT_EQ(FDev->GetSerialNumber(), "FIRST");
    EXPECT_EQ(FDev->GetDescription(), "First");
    EXPECT_EQ(FDev->GetDeviceType(), 5u);
}

TEST_F(FTD2xxDevTest, SendsNoLineSettingsUnlessAskedTo)
{
    // Before connecting, the setter only stores the rate. Because line settings are off, Connect
    // then sends nothing for it.
    ASSERT_EQ(FDev->SetBaudRate(115200), lrOk);
    Connect();
    EXPECT_EQ(FDriver.CountOf(Call::SetBaudRate), 0u);
    EXPECT_EQ(FDev->GetBaudRate(), 115200);
}

struct LineSettingsCase {
    std::uint8_t DataBits;
    int StopBits;
    int Parity;
    int FlowControl;
    std::vector<std::uint32_t> DataCharacteristics; // word length, stop bits, parity
    std::uint32_t Flow;
};

class FTD2xxDevLineSettingsTest : public FTD2xxDevTest, public testing::WithParamInterface<LineSettingsCase> {};

TEST_P(FTD2xxDevLineSettingsTest, AppliesTheStoredSettingsAtConnect)
{
    const LineSettingsCase& c = GetParam();
    FDev->SetApplyLineSettings(true);
    ASSERT_EQ(FDev->SetBaudRate(57600), lrOk);
    ASSERT_EQ(FDev->SetDataBits(c.DataBits), lrOk);
    ASSERT_EQ(FDev->SetStopBits(c.StopBits), lrOk);
    ASSERT_EQ(FDev->SetParity(c.Parity), lrOk);
    ASSERT_EQ(FDev->SetFlowControl(c.FlowControl), lrOk);

    ASSERT_EQ(FDev->Connect(), lrOk);

    EXPECT_THAT(FDriver.Kinds(), ElementsAre(Call::Open, Call::GetDeviceInfo, Call::SetBaudRate,
                                             Call::SetDataCharacteristics, Call::SetFlowControl, Call::SetTimeouts));
    EXPECT_THAT(FDriver.Last(Call::SetBaudRate).Args, ElementsAre(57600u));
    EXPECT_EQ(FDriver.Last(Call::SetDataCharacteristics).Args, c.DataCharacteristics);
    // The flow code goes out together with two fixed further arguments.
    EXPECT_THAT(FDriver.Last(Call::SetFlowControl).Args, ElementsAre(c.Flow, 0x11u, 0x13u));
}

// Stop bits 5 reach the driver as 2, flow codes 1 and 9 both as 0x0100, and flow 2 as 0x0400. Data
// bits and parity pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Settings, FTD2xxDevLineSettingsTest,
                         testing::Values(LineSettingsCase{8, 0, 0, 0, {8, 0, 0}, 0x0000},
                                         LineSettingsCase{7, 2, 2, 1, {7, 2, 2}, 0x0100},
                                         LineSettingsCase{8, 5, 4, 2, {8, 2, 4}, 0x0400},
                                         LineSettingsCase{7, 0, 1, 9, {7, 0, 1}, 0x0100}));

TEST_F(FTD2xxDevTest, SkipsTheDataCharacteristicsWhenTheBaudRateFails)
{
    FDev->SetApplyLineSettings(true);
    // A failing baud rate skips the data characteristics but not flow control. A failing flow
    // control still lets the timeouts and the connect go ahead.
    FDriver.FailNext(Call::SetBaudRate, ftInvalidParameter);
    FDriver.FailNext(Call::SetFlowControl, ftIoError);

    EXPECT_EQ(FDev->Connect(), lrOk);
    EXPECT_THAT(FDriver.Kinds(),
                ElementsAre(Call::Open, Call::GetDeviceInfo, Call::SetBaudRate, Call::SetFlowControl, Call::SetTimeouts));
}

TEST_F(FTD2xxDevTest, DisconnectRaisesDisconnectingWhileTheDeviceIsStillUsable)
{
    Connect();
    const std::uint8_t reset[6] = {0xA0, 0, 0, 0, 0, 0};
    int writeDuringDisconnecting = -1;
    // A handler writing during the disconnecting event must succeed, because the device is closed
    // only after that event.
    FRecorder.SetOnEvent([&](int code) {
        if (code == leDisconnecting)
            writeDuringDisconnecting = FDev->Write(reset, sizeof reset, nullptr, 0);
    });

    EXPECT_EQ(FDev->Disconnect(), lrOk);

    EXPECT_EQ(writeDuringDisconnecting, lrOk);
    EXPECT_FALSE(FDev->IsConnected());
    EXPECT_FALSE(FDriver.IsOpen());
    EXPECT_THAT(FDriver.Kinds(), ElementsAre(Call::Write, Call::Close));
    // The handler's write record and its own event fall between the first event and the close's
    // log line.
    EXPECT_THAT(FRecorder.Timeline(), ElementsAre("event: 0x121", "data out: 6", "event: 0x130",
                                                  "log:  [FTD2xx Disconnected]", "event: 0x120"));
}

TEST_F(FTD2xxDevTest, DisconnectOnADisconnectedTransportDoesNothing)
{
    EXPECT_EQ(FDev->Disconnect(), lrNotConnected);
    EXPECT_TRUE(FRecorder.Timeline().empty());
    EXPECT_TRUE(FDriver.Calls().empty());
}

TEST_F(FTD2xxDevTest, AFailingCloseLeavesTheTransportConnectedAndTriesAgainNextTime)
{
    Connect();
    // A failed close still logs, raises both events and returns lrOk, but the link stays
    // connected, so a later Disconnect closes again.
    FDriver.FailNext(Call::Close, ftIoError);

    EXPECT_EQ(FDev->Disconnect(), lrOk);
    EXPECT_THAT(FRecorder.Timeline(), ElementsAre("event: 0x121", "log:  [FTD2xx Disconnected]", "event: 0x120"));
    EXPECT_TRUE(FDev->IsConnected());

    EXPECT_EQ(FDev->Disconnect(), lrOk);
    EXPECT_EQ(FDriver.CountOf(Call::Close), 2u);
    EXPECT_FALSE(FDev->IsConnected());
}

TEST_F(FTD2xxDevTest, DestroyingAConnectedTransportDisconnects)
{
    Connect();
    // Destroying a connected transport runs the full disconnect sequence by itself.
    FDev.reset();
    EXPECT_THAT(FRecorder.Timeline(), ElementsAre("event: 0x121", "log:  [FTD2xx Disconnected]", "event: 0x120"));
    EXPECT_FALSE(FDriver.IsOpen());
}

TEST_F(FTD2xxDevTest, OperationsNeedAnOpenDevice)
{
    Bytes buffer(4, 0xEE);
    std::uint32_t count = 99;
    char byte = 'x';
    EXPECT_EQ(FDev->Read(buffer.data(), 4, &count), lrNotConnected);
    EXPECT_EQ(FDev->Write(buffer.data(), 4, &count, 0), lrNotConnected);
    EXPECT_EQ(FDev->ReadByte(byte), lrNotConnected);
    EXPECT_EQ(FDev->PurgeRx(), lrNotConnected);
    EXPECT_EQ(FDev->GetRxQueueCount(&count, true), lrNotConnected);
    // When not connected, the out count keeps its old value.
    EXPECT_EQ(count, 99u);
    EXPECT_TRUE(FDriver.Calls().empty());
    EXPECT_TRUE(FRecorder.Timeline().empty());
}

TEST_F(FTD2xxDevTest, ReadsABlockInOneDriverCallAndRecordsIt)
{
    Connect();
    // All 4096 bytes come in one driver read and are recorded as one incoming transfer.
    FDriver.QueueIncoming(Sequence(4096));
    Bytes buffer(4096);
    std::uint32_t got = 0;

    EXPECT_EQ(FDev->Read(buffer.data(), 4096, &got), lrOk);

    EXPECT_EQ(got, 4096u);
    EXPECT_EQ(buffer, Sequence(4096));
    EXPECT_EQ(FDriver.CountOf(Call::Read), 1u);
    ASSERT_EQ(FRecorder.Transfers().size(), 1u);
    EXPECT_EQ(FRecorder.Transfers()[0].Bytes, Sequence(4096));
    EXPECT_FALSE(FRecorder.Transfers()[0].Outgoing);
    EXPECT_EQ(FDev->GetLastStatus(), ftOk);
}

struct ReadCase {
    const char* Name;
    std::size_t Waiting;               // bytes the device has
    ScriptedFTDriver::Outcome Outcome; // of the driver's read of 8 bytes
    int Result;
    std::uint32_t Got;                 // out count afterwards (untouched stays 1234)
    int RecordedBytes;                 // -1: no record
};

class FTD2xxDevReadTest : public FTD2xxDevTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(FTD2xxDevReadTest, GivesTheResultCountAndRecordOfTheDriverRead)
{
    const ReadCase& c = GetParam();
    Connect();
    FDriver.QueueIncoming(Sequence(c.Waiting, 0x30));
    FDriver.Script(Call::Read, c.Outcome);
    Bytes buffer(8);
    std::uint32_t got = 1234;

    EXPECT_EQ(FDev->Read(buffer.data(), 8, &got), c.Result);

    EXPECT_EQ(got, c.Got);
    if (c.RecordedBytes < 0) {
        EXPECT_TRUE(FRecorder.Transfers().empty());
    } else {
        ASSERT_EQ(FRecorder.Transfers().size(), 1u);
        const Bytes expected(buffer.begin(), buffer.begin() + c.RecordedBytes);
        EXPECT_EQ(FRecorder.Transfers()[0].Bytes, expected);
    }
}

// Short and Nothing pass on the count actually read, with lrCountMismatch, and record what
// arrived. Failed leaves the count at 1234 and records nothing. OverReported, where the driver
// claims 4000 of 8, caps the count at the 8 asked.
INSTANTIATE_TEST_SUITE_P(
    Reads, FTD2xxDevReadTest,
    testing::Values(ReadCase{"Whole", 8, {}, lrOk, 8, 8},
                    ReadCase{"Short", 3, {}, lrCountMismatch, 3, 3},
                    ReadCase{"Nothing", 0, {}, lrCountMismatch, 0, 0},
                    ReadCase{"Failed", 8, {ftIoError, 5u, false}, lrReadFailed, 1234, -1},
                    ReadCase{"OverReported", 8, {ftOk, 4000u, false}, lrCountMismatch, 8, 8}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.Name); });

struct WriteCase {
    const char* Name;
    std::uint32_t Count;
    std::uint32_t Chunk;
    std::vector<ScriptedFTDriver::Outcome> Outcomes; // of the driver's writes, in order
    int Result;
    std::uint32_t Written;
    std::vector<std::uint32_t> DriverWrites; // byte count asked of each driver write
    std::vector<std::size_t> Records;        // byte count of each data-transfer record
    // The number of block-written events expected.
    unsigned BlockWrittenEvents;
};

class FTD2xxDevWriteTest : public FTD2xxDevTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(FTD2xxDevWriteTest, WritesInPiecesRecordingAndRaisingAfterEach)
{
    const WriteCase& c = GetParam();
    Connect();
    // Outcomes are used in order by successive driver writes; a write with no scripted outcome
    // takes everything it is asked.
    for (const ScriptedFTDriver::Outcome& outcome : c.Outcomes)
        FDriver.Script(Call::Write, outcome);
    const Bytes data = Sequence(c.Count, 0x40);
    std::uint32_t written = 1234;

    EXPECT_EQ(FDev->Write(data.data(), c.Count, &written, c.Chunk), c.Result);

    EXPECT_EQ(written, c.Written);
    std::vector<std::uint32_t> driverWrites;
    for (const ScriptedFTDriver::Record& record : FDriver.Calls())
        driverWrites.push_back(record.Args.at(0));
    EXPECT_EQ(driverWrites, c.DriverWrites);
    std::vector<std::size_t> records;
    Bytes recorded;
    for (const LinkRecorder::Transfer& transfer : FRecorder.Transfers()) {
        EXPECT_TRUE(transfer.Outgoing);
        records.push_back(transfer.Bytes.size());
        recorded.insert(recorded.end(), transfer.Bytes.begin(), transfer.Bytes.end());
    }
    EXPECT_EQ(records, c.Records);
    // The records must add up to the bytes the driver took, not the bytes asked.
    EXPECT_EQ(recorded, FDriver.Outgoing()) << "the records show the bytes the device took";
    EXPECT_EQ(FDriver.Outgoing(), Bytes(data.begin(), data.begin() + c.Written));
    unsigned events = 0;
    for (const std::string& entry : FRecorder.Timeline())
        events += entry == "event: 0x130";
    EXPECT_EQ(events, c.BlockWrittenEvents);
}

// Status ok, no count override and a valid handle, so the driver takes all it is asked.
const ScriptedFTDriver::Outcome Accept{};

// Chunk 0 writes everything in one piece, and chunk 4 over 10 bytes gives pieces of 4, 4 and 2. A
// failed piece stops the write with only earlier pieces counted. A short piece (3 of 4) records
// and counts the 3 taken, giving 4+3=7, then stops. The event follows only pieces whose reported
// count equals the count asked, so OnePieceShort and OverReported raise none.
INSTANTIATE_TEST_SUITE_P(
    Writes, FTD2xxDevWriteTest,
    testing::Values(
        WriteCase{"OnePiece", 6, 0, {}, lrOk, 6, {6}, {6}, 1},
        WriteCase{"Pieces", 10, 4, {}, lrOk, 10, {4, 4, 2}, {4, 4, 2}, 3},
        WriteCase{"ExactPieces", 8, 4, {}, lrOk, 8, {4, 4}, {4, 4}, 2},
        WriteCase{"ChunkLargerThanData", 6, 100, {}, lrOk, 6, {6}, {6}, 1},
        WriteCase{"Nothing", 0, 0, {}, lrOk, 0, {}, {}, 0},
        WriteCase{"NothingInChunks", 0, 4, {}, lrOk, 0, {}, {}, 0},
        WriteCase{"SecondPieceFails", 10, 4, {Accept, {ftIoError, {}, false}}, lrWriteFailed, 4, {4, 4}, {4}, 1},
        WriteCase{"SecondPieceShort", 10, 4, {Accept, {ftOk, 3u, false}}, lrCountMismatch, 7, {4, 4}, {4, 3}, 1},
        WriteCase{"OnePieceShort", 6, 0, {{ftOk, 0u, false}}, lrCountMismatch, 0, {6}, {0}, 0},
        WriteCase{"OverReported", 6, 0, {{ftOk, 9000u, false}}, lrCountMismatch, 6, {6}, {6}, 0}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.Name); });

TEST_F(FTD2xxDevTest, LetsASinkUseTheLinkWhileHandlingBlockWritten)
{
    // The handler reads the queued byte back during the block-written event, so the link must be
    // usable inside that event.
    Connect();
    FDriver.QueueIncoming({0x55});
    char echoed = 0;
    FRecorder.SetOnEvent([&](int code) {
        if (code == leBlockWritten)
            FDev->ReadByte(echoed);
    });
    const std::uint8_t frame[6] = {0xAF, 0, 0, 0, 0, 0};

    EXPECT_EQ(FDev->Write(frame, 6, nullptr, 0), lrOk);
    EXPECT_EQ(echoed, 0x55);
}

struct ReadByteCase {
    std::uint8_t Byte;
    const char* Line;
};

class FTD2xxDevReadByteTest : public FTD2xxDevTest, public testing::WithParamInterface<ReadByteCase> {};

TEST_P(FTD2xxDevReadByteTest, LogsTheByteInHexadecimalAndAsACharacter)
{
    Connect();
    FDriver.QueueIncoming({GetParam().Byte});
    char byte = 0;

    EXPECT_EQ(FDev->ReadByte(byte), lrOk);

    EXPECT_EQ(static_cast<std::uint8_t>(byte), GetParam().Byte);
    // The byte goes to the log as a message line, not as a transfer record. 0x0D, 0x9C and 0x00
    // print as a dot, while 0x41 and the space print as themselves.
    EXPECT_THAT(FRecorder.Messages(), ElementsAre(GetParam().Line));
    EXPECT_TRUE(FRecorder.MessageFlagsRight());
    EXPECT_TRUE(FRecorder.Transfers().empty());
    // Exactly one byte is asked of the driver.
    EXPECT_THAT(FDriver.Last(Call::Read).Args, ElementsAre(1u));
}

INSTANTIATE_TEST_SUITE_P(
    Values, FTD2xxDevReadByteTest,
    testing::Values(ReadByteCase{0x41, " [ << Read Byte 0x41]                                     A"},
                    ReadByteCase{0x0D, " [ << Read Byte 0x0D]                                     ."},
                    ReadByteCase{0x9C, " [ << Read Byte 0x9C]                                     ."},
                    ReadByteCase{0x20, " [ << Read Byte 0x20]                                      "},
                    ReadByteCase{0x00, " [ << Read Byte 0x00]                                     ."}));

TEST_F(FTD2xxDevTest, ReadByteThatGetsNothingLogsTheByteAsItWasAndReportsTheMismatch)
{
    Connect();
    char byte = 'Z';
    // With nothing queued, the byte keeps its old value 'Z', and that value is what gets logged,
    // as 0x5A.
    EXPECT_EQ(FDev->ReadByte(byte), lrCountMismatch);
    EXPECT_EQ(byte, 'Z');
    EXPECT_THAT(FRecorder.Messages(), ElementsAre(" [ << Read Byte 0x5A]                                     Z"));
}

TEST_F(FTD2xxDevTest, ReadByteThatFailsLogsNothing)
{
    Connect();
    FDriver.FailNext(Call::Read, ftIoError);
    char byte = 0;
    EXPECT_EQ(FDev->ReadByte(byte), lrReadFailed);
    EXPECT_TRUE(FRecorder.Timeline().empty());
    // The driver's failing status is kept for GetLastStatus.
    EXPECT_EQ(FDev->GetLastStatus(), ftIoError);
}

TEST_F(FTD2xxDevTest, PurgesOnlyTheReceiveSide)
{
    Connect();
    EXPECT_EQ(FDev->PurgeRx(), lrOk);
    // Only the receive-side purge flag goes to the driver.
    EXPECT_THAT(FDriver.Last(Call::Purge).Args, ElementsAre(ftPurgeRx));

    FDriver.FailNext(Call::Purge, ftIoError);
    EXPECT_EQ(FDev->PurgeRx(), lrPurgeFailed);
    EXPECT_TRUE(FRecorder.Timeline().empty());
}

TEST_F(FTD2xxDevTest, KeepsTheReceiveQueueCountOfTheLastRefresh)
{
    Connect();
    FDriver.SetQueueCount(17);
    std::uint32_t count = 0;

    // Refresh true asks the driver and stores the answer; refresh false returns the stored 17 even
    // though the driver now has 5.
    EXPECT_EQ(FDev->GetRxQueueCount(&count, true), lrOk);
    EXPECT_EQ(count, 17u);
    FDriver.SetQueueCount(5);
    EXPECT_EQ(FDev->GetRxQueueCount(&count, false), lrOk);
    EXPECT_EQ(count, 17u);
    EXPECT_EQ(FDriver.CountOf(Call::GetQueueStatus), 1u);

    FDriver.FailNext(Call::GetQueueStatus, ftIoError);
    // A failed refresh gives lrSetupFailed; a null out pointer is accepted.
    EXPECT_EQ(FDev->GetRxQueueCount(&count, true), lrSetupFailed);
    EXPECT_EQ(FDev->GetRxQueueCount(nullptr, true), lrOk);
}

TEST_F(FTD2xxDevTest, FailedDriverCallsThatDoNotSayTheDeviceIsGoneGiveTheirCodesAndKeepTheLink)
{
    Connect();
    // Failures other than a gone device give their result codes but leave the link up, with
    // nothing logged.
    FDriver.FailAlways(Call::Read, ftIoError);
    FDriver.FailAlways(Call::Write, ftIoError);
    Bytes buffer(16);
    char byte = 0;

    EXPECT_EQ(FDev->Read(buffer.data(), 16, nullptr), lrReadFailed);
    EXPECT_EQ(FDev->ReadByte(byte), lrReadFailed);
    EXPECT_EQ(FDev->Write(buffer.data(), 16, nullptr, 0), lrWriteFailed);
    EXPECT_TRUE(FDev->IsConnected());
    EXPECT_TRUE(FRecorder.Timeline().empty());
    EXPECT_EQ(FDev->Disconnect(), lrOk);
}

// The driver says the device left the bus, in whichever call meets it first: that call gives its
// usual failure, and then the link goes down as by Disconnect, with a line saying why, so the
// generator and the window see it. The generator's reset frame, written while the link goes down,
// fails too and starts nothing more.
TEST_F(FTD2xxDevTest, ADeviceReportedGoneTakesTheLinkDownAfterTheCallThatMetIt)
{
    struct Case {
        const char* Name;
        Call Kind;
        int (*Run)(TFTD2xxDev&);
        int Result;
    };
    const Case cases[] = {
        {"read", Call::Read, [](TFTD2xxDev& d) { std::uint8_t b[8]; return d.Read(b, 8, nullptr); }, lrReadFailed},
        {"byte", Call::Read, [](TFTD2xxDev& d) { char b = 0; return d.ReadByte(b); }, lrReadFailed},
        {"write", Call::Write, [](TFTD2xxDev& d) { const std::uint8_t b[6] = {}; return d.Write(b, 6, nullptr, 0); },
         lrWriteFailed},
        {"purge", Call::Purge, [](TFTD2xxDev& d) { return d.PurgeRx(); }, lrPurgeFailed},
        {"queue", Call::GetQueueStatus, [](TFTD2xxDev& d) { return d.GetRxQueueCount(nullptr, true); },
         lrSetupFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both calls succeed again at the start of each round, so the previous round's scripting
        // cannot spoil this Connect.
        FDriver.FailAlways(Call::Read, ftOk);
        FDriver.FailAlways(Call::Write, ftOk);
        Connect();
        ASSERT_FALSE(FDev->LostDevice());
        FDriver.FailAlways(c.Kind, ftDeviceGone);
        // Writes fail as gone too, so the reset frame written from the disconnecting handler
        // fails.
        FDriver.FailAlways(Call::Write, ftDeviceGone);
        int resetResult = lrOk;
        bool connectedDuringEvent = false;
        FRecorder.SetOnEvent([&](int code) {
            if (code == leDisconnecting) {
                const std::uint8_t reset[6] = {0xF0};
                resetResult = FDev->Write(reset, sizeof reset, nullptr, 0);
            }
            if (code == leDisconnected)
                connectedDuringEvent = FDev->IsConnected();
        });

        EXPECT_EQ(c.Run(*FDev), c.Result);

        EXPECT_FALSE(FDev->IsConnected());
        EXPECT_FALSE(connectedDuringEvent);
        EXPECT_TRUE(FDev->LostDevice());
        EXPECT_FALSE(FDriver.IsOpen());
        EXPECT_EQ(FDriver.CountOf(Call::Close), 1u);
        EXPECT_EQ(resetResult, lrWriteFailed);
        // A "Device gone" line comes first, then the usual disconnect sequence, with no record
        // from the failed reset write.
        EXPECT_THAT(FRecorder.Timeline(), ElementsAre("log:  [FTD2xx Device gone]", "event: 0x121",
                                                      "log:  [FTD2xx Disconnected]", "event: 0x120"));
        FRecorder.SetOnEvent(nullptr);
        FDriver.FailAlways(c.Kind, ftOk);
        FDriver.FailAlways(Call::Write, ftOk);

        // plugged in again
        EXPECT_EQ(FDev->Connect(), lrOk);
        // A fresh Connect clears the lost flag.
        EXPECT_FALSE(FDev->LostDevice());
        EXPECT_EQ(FDev->Disconnect(), lrOk);
        EXPECT_FALSE(FDev->LostDevice()); // asked for, not lost
    }
}

TEST_F(FTD2xxDevTest, AGoneDeviceWhoseCloseFailsStillLeavesTheLinkDown)
{
    Connect();
    FDriver.FailAlways(Call::Read, ftDeviceGone);
    FDriver.FailNext(Call::Close, ftIoError);
    std::uint8_t buffer[4];

    EXPECT_EQ(FDev->Read(buffer, 4, nullptr), lrReadFailed);

    EXPECT_FALSE(FDev->IsConnected());
    // Unlike a plain Disconnect whose close fails, a gone device leaves the link down even when
    // close fails.
    EXPECT_EQ(FDev->Disconnect(), lrNotConnected);
}

TEST_F(FTD2xxDevTest, ADeviceFoundGoneWhileTheOperatorDisconnectsIsNotALoss)
{
    Connect();
    FDriver.FailAlways(Call::Write, ftDeviceGone);
    FRecorder.SetOnEvent([&](int code) {
        if (code == leDisconnecting) {
            const std::uint8_t reset[6] = {0xF0};
            FDev->Write(reset, sizeof reset, nullptr, 0);
        }
    });

    // A gone device found inside Disconnect's own handler is not marked lost, and close runs only
    // once.
    EXPECT_EQ(FDev->Disconnect(), lrOk);

    EXPECT_FALSE(FDev->IsConnected());
    EXPECT_FALSE(FDev->LostDevice());
    EXPECT_EQ(FDriver.CountOf(Call::Close), 1u);
    EXPECT_THAT(FRecorder.Timeline(), ElementsAre("event: 0x121", "log:  [FTD2xx Disconnected]", "event: 0x120"));
}

struct SetterCase {
    const char* Name;
    int (*Set)(TFTD2xxDev&, int);
    int (*Get)(TFTD2xxDev&);
    int Value;
    int Result;
    // The value the getter must give afterwards; a refused value leaves the previous one in place.
    int StoredAfter;
};

class FTD2xxDevSetterTest : public FTD2xxDevTest, public testing::WithParamInterface<SetterCase> {};

TEST_P(FTD2xxDevSetterTest, StoresOrRefusesTheValue)
{
    const SetterCase& c = GetParam();
    EXPECT_EQ(c.Set(*FDev, c.Value), c.Result);
    EXPECT_EQ(c.Get(*FDev), c.StoredAfter);
    EXPECT_TRUE(FDriver.Calls().empty());
}

int SetBaud(TFTD2xxDev& d, int v) { return d.SetBaudRate(v); }
int GetBaud(TFTD2xxDev& d) { return d.GetBaudRate(); }
int SetBits(TFTD2xxDev& d, int v) { return d.SetDataBits(static_cast<std::uint8_t>(v)); }
int GetBits(TFTD2xxDev& d) { return d.GetDataBits(); }
int SetStop(TFTD2xxDev& d, int v) { return d.SetStopBits(v); }
int GetStop(TFTD2xxDev& d) { return d.GetStopBits(); }
int SetParity(TFTD2xxDev& d, int v) { return d.SetParity(v); }
int GetParity(TFTD2xxDev& d) { return d.GetParity(); }
int SetFlow(TFTD2xxDev& d, int v) { return d.SetFlowControl(v); }
int GetFlow(TFTD2xxDev& d) { return d.GetFlowControl(); }

INSTANTIATE_TEST_SUITE_P(
    Settings, FTD2xxDevSetterTest,
    testing::Values(SetterCase{"BaudZero", SetBaud, GetBaud, 0, lrBadParameter, 9600},
                    SetterCase{"BaudSame", SetBaud, GetBaud, 9600, lrOk, 9600},
                    SetterCase{"BaudNew", SetBaud, GetBaud, 115200, lrOk, 115200},
                    SetterCase{"BitsSeven", SetBits, GetBits, 7, lrOk, 7},
                    SetterCase{"BitsNine", SetBits, GetBits, 9, lrBadParameter, 8},
                    SetterCase{"StopOneAndAHalf", SetStop, GetStop, 1, lrBadParameter, 0},
                    SetterCase{"StopTwo", SetStop, GetStop, 2, lrOk, 2},
                    SetterCase{"StopOutOfRange", SetStop, GetStop, 7, lrOk, 7},
                    SetterCase{"ParityMark", SetParity, GetParity, 3, lrOk, 3},
                    SetterCase{"ParityUnknown", SetParity, GetParity, 5, lrBadParameter, 0},
                    SetterCase{"ParityNegative", SetParity, GetParity, -1, lrBadParameter, 0},
                    SetterCase{"FlowXonXoff", SetFlow, GetFlow, 2, lrOk, 2},
                    SetterCase{"FlowAnyCode", SetFlow, GetFlow, 42, lrOk, 42}),
    [](const testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.Name); });

TEST_F(FTD2xxDevTest, AnswersTheUnusedPortOperationsWithoutTouchingTheDevice)
{
    Connect();
    // Through the port interface, these operations return 0 and the timeouts read 0 whatever was
    // set, with no driver call and no log line.
    IVoComPort& port = *FDev;
    std::uint32_t status = 0;
    std::uint8_t latency = 0;
    for (const int result : {port.SetDtr(true), port.SetRts(true), port.SetBreak(true), port.GetModemStatus(&status),
                             port.SetEventChar('x', true), port.SetErrorChar('y', true), port.SetLatencyTimer(2),
                             port.GetLatencyTimer(&latency), port.SetUsbParameters(64, 64), port.ResetDevice(),
                             port.PurgeTx(), port.StopInTask()})
        EXPECT_EQ(result, 0);
    port.SetReadTimeout(500);
    port.SetWriteTimeout(500);
    EXPECT_EQ(port.GetReadTimeout(), 0u);
    EXPECT_EQ(port.GetWriteTimeout(), 0u);
    port.SetXonChar(1);
    port.SetXoffChar(2);
    port.SetDtrDsrHandshake(true);
    EXPECT_TRUE(FDriver.Calls().empty());
    EXPECT_TRUE(FRecorder.Timeline().empty());
}

} // namespace
