// The libftdi1 driver through libftdi1, libusb and usbdevfs against the emulated FT232R bridge.
// libusb's time-outs run in real time: a call that is meant to run out of time gets kShortMs;
// a call that must get its bytes keeps the driver's default, which it never waits out, so that a
// busy machine cannot make it fail.
#include <cstring>
#include <numeric>
#include <vector>

#include "DriverOnBridge.h"
#include "OneSweep.h"
#include "sim/SimInstrument.h"

using namespace Vo::Link;
using Vo::Usb::TFT232RChip;
using Vo::Usb::TUsbSetupPacket;

namespace {

// Used only where a call is expected to wait out its whole time-out and then get nothing or fail,
// so the test loses little time.
constexpr std::uint32_t kShortMs = 50;
// Long enough for a 4096-byte answer to arrive on a loaded machine, yet short enough that a read
// asking for more than the answer ends soon after it.
constexpr std::uint32_t kEnoughMs = 300;
constexpr std::uint32_t kTypeR = 3; // libftdi1's chip type of the FT232R and FT245R

// Writes each buffer as its own Write call, so the frame and table boundaries reach the chip as
// the host makes them. ASSERT returns only from this helper, so the calling test runs on and fails
// at its own checks.
void WriteAll(TLibFtdiDriver& driver, TFTHandle handle, const std::vector<std::vector<std::uint8_t>>& writes)
{
    for (const auto& bytes : writes) {
        std::uint32_t written = 0;
        ASSERT_EQ(driver.Write(handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written), ftOk);
        ASSERT_EQ(written, bytes.size());
    }
}

// Asks for count bytes and shrinks the vector to the number that came, so a read cut short by its
// time-out shows as a shorter vector, not as trailing zeros. EXPECT rather than ASSERT lets the
// caller still compare what arrived.
std::vector<std::uint8_t> ReadBytes(TLibFtdiDriver& driver, TFTHandle handle, std::uint32_t count)
{
    std::vector<std::uint8_t> bytes(count);
    std::uint32_t got = 0;
    EXPECT_EQ(driver.Read(handle, bytes.data(), count, &got), ftOk);
    bytes.resize(got);
    return bytes;
}

TEST_F(DriverOnBridge, ListsTheBridgeOpensItByIndexAndTellsWhatItIs)
{
    TFTHandle handle = nullptr;
    // There is only one bridge, so index 1 is not found, and the handle must stay null.
    EXPECT_EQ(FDriver.Open(1, &handle), ftDeviceNotFound);
    EXPECT_EQ(handle, nullptr);
    ASSERT_EQ(FDriver.Open(0, &handle), ftOk);
    ASSERT_NE(handle, nullptr);

    std::uint32_t type = 0;
    std::uint32_t id = 0;
    char serial[ftSerialNumberSize];
    char description[ftDescriptionSize];
    // Both buffers are filled with 'x' first, so EXPECT_STREQ passes only if GetDeviceInfo writes
    // its own terminator inside each buffer.
    std::memset(serial, 'x', sizeof serial);
    std::memset(description, 'x', sizeof description);
    ASSERT_EQ(FDriver.GetDeviceInfo(handle, &type, &id, serial, description), ftOk);
    EXPECT_EQ(type, kTypeR);
    EXPECT_EQ(id, 0x04036001u);
    EXPECT_STREQ(serial, FBridge.Identity().SerialNumber.c_str());
    EXPECT_STREQ(description, FBridge.Identity().Description.c_str());
    // The kernel's serial driver let go of the bridge and libusb holds its interface.
    EXPECT_FALSE(FBridge.Device().IsKernelDriverBound());
    EXPECT_TRUE(FBridge.Device().IsInterfaceClaimed());
}

// Builds its own bridge because the fixture's bridge has the default identity. The bridge is
// declared before the driver, so the driver is destroyed first, as in the fixture.
TEST(DriverOnBridgeIdentity, StringsLongerThanTheirBuffersAreCutAndStayTerminated)
{
    Vo::Usb::TFT232RDescriptors identity;
    identity.SerialNumber = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    identity.Description = std::string(70, 'D');
    Vo::Usb::TEmulatedBridge bridge(identity);
    TLibFtdiDriver driver;
    TFTHandle handle = nullptr;
    ASSERT_EQ(driver.Open(0, &handle), ftOk);
    char serial[ftSerialNumberSize];
    char description[ftDescriptionSize];
    ASSERT_EQ(driver.GetDeviceInfo(handle, nullptr, nullptr, serial, description), ftOk);
    // The 26-letter serial is expected to be cut to its first fifteen letters and then terminated.
    EXPECT_STREQ(serial, "ABCDEFGHIJKLMNO");
    // The description is compared as std::string so that a length mismatch shows; its 70 'D's must
    // come back as ftDescriptionSize - 1 of them.
    EXPECT_EQ(std::string(description), std::string(ftDescriptionSize - 1, 'D'));
}

// libftdi1's open resets the chip and sets 9600 baud, whatever the bridge had before.
TEST_F(DriverOnBridge, OpeningResetsTheChipAndSetsItTo9600Baud)
{
    const TFTHandle handle = OpenFirst();
    ASSERT_NE(handle, nullptr);
    const std::vector<TUsbSetupPacket> requests = FBridge.Chip().Requests();
    // During the open exactly two vendor requests reach the chip, a port reset and then the baud
    // rate; any extra request would break this count.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Request, TFT232RChip::rqReset);
    EXPECT_EQ(requests[0].Value, TFT232RChip::kResetPort);
    EXPECT_EQ(requests[1].Request, TFT232RChip::rqSetBaudRate);
    EXPECT_EQ(FBridge.Chip().Settings().BaudRate, 9600u);
}

// One row of line settings. Each value goes straight to the driver's setter, and every value
// except the baud rate must come back unchanged from the chip.
struct LineCase {
    std::uint32_t BaudRate;
    std::uint8_t WordLength;
    std::uint8_t StopBits;
    std::uint8_t Parity;
    std::uint16_t Flow;
};

class LineSettingsOnBridge : public DriverOnBridge, public testing::WithParamInterface<LineCase> {};

TEST_P(LineSettingsOnBridge, ReachTheChip)
{
    const LineCase& c = GetParam();
    const TFTHandle handle = OpenFirst();
    ASSERT_EQ(FDriver.SetBaudRate(handle, c.BaudRate), ftOk);
    ASSERT_EQ(FDriver.SetDataCharacteristics(handle, c.WordLength, c.StopBits, c.Parity), ftOk);
    ASSERT_EQ(FDriver.SetFlowControl(handle, c.Flow, 0x11, 0x13), ftOk);

    const TFT232RChip::TLineSettings chip = FBridge.Chip().Settings();
    // With 3% of slack, the 3000000 row passes for any chip rate between 2910000 and 3090000.
    EXPECT_NEAR(chip.BaudRate, c.BaudRate, c.BaudRate * 0.03); // the chip's divisor has eighths
    EXPECT_EQ(chip.DataBits, c.WordLength);
    EXPECT_EQ(chip.StopBits, c.StopBits);
    EXPECT_EQ(chip.Parity, c.Parity);
    EXPECT_EQ(chip.FlowControl, c.Flow);
    // Xon and Xoff only matter for software flow control, so the other rows leave them unchecked.
    if (c.Flow == ftFlowXonXoff) {
        EXPECT_EQ(chip.Xon, 0x11);
        EXPECT_EQ(chip.Xoff, 0x13);
    }
}

// The rows span 9600 to 3000000 baud, both word lengths, both stop-bit counts, parity values 0, 1,
// 2 and 4, and four different flow-control modes.
INSTANTIATE_TEST_SUITE_P(Cases, LineSettingsOnBridge,
                         testing::Values(LineCase{9600, ftBits8, ftStopBits1, 0, ftFlowNone},
                                         LineCase{115200, ftBits7, ftStopBits2, 2, ftFlowRtsCts},
                                         LineCase{921600, ftBits8, ftStopBits2, 1, ftFlowDtrDsr},
                                         LineCase{3000000, ftBits8, ftStopBits1, 4, ftFlowXonXoff}));

TEST_F(DriverOnBridge, FramesAndBlocksReachTheInstrumentWhole)
{
    const TFTHandle handle = OpenFirst();
    const TOneSweep sweep = OneSweep();
    WriteAll(FDriver, handle, sweep.Writes);

    const auto& instrument = FBridge.Instrument();
    // Five writes give only three opcodes: the two 4096-byte table writes must count as data, not
    // as frames.
    EXPECT_EQ(instrument.Opcodes(), (std::vector<std::uint8_t>{0xAE, 0x20, 0xAF}));
    EXPECT_TRUE(instrument.HasSweepTables());
    EXPECT_EQ(instrument.SweepCount(), 1u);
    EXPECT_TRUE(instrument.ProtocolErrors().empty()) << instrument.ProtocolErrorText();
}

// The answer comes in 64-byte packets of 62 bytes each after the two status bytes, in two bulk
// transfers; the reader gets the bytes alone, in order, however it asks for them.
TEST_F(DriverOnBridge, A4096ByteAnswerIsReadAcrossPacketsWithoutTheirStatusBytes)
{
    // Three splits of the same 4096 bytes. The first is one read. The second has reads that end
    // just before, on and just after a packet's 62 data bytes: 1+61 ends at 62, the next at 124
    // and the next at 187. The third splits after 64 full packets, since 64 × 62 = 3968.
    const std::vector<std::vector<std::uint32_t>> ways = {
        {4096},
        {1, 61, 62, 63, 1000, 2909},
        {3968, 128},
    };
    const TFTHandle handle = OpenFirst();
    const TOneSweep sweep = OneSweep();
    Vo::Sim::TSimInstrument reference;
    for (const auto& pieces : ways) {
        // Checks the row itself, so a miscounted split fails here rather than as a short answer.
        ASSERT_EQ(std::accumulate(pieces.begin(), pieces.end(), 0u), 4096u);
        WriteAll(FDriver, handle, sweep.Writes);
        // The reference instrument sees the same sweeps in the same order as the bridge's
        // instrument, so each round's expected answer follows on from the previous round just as
        // the bridge's does.
        const std::vector<std::uint8_t> expected = AnswerTo(reference, sweep);
        std::vector<std::uint8_t> answer;
        for (const std::uint32_t piece : pieces) {
            const std::vector<std::uint8_t> bytes = ReadBytes(FDriver, handle, piece);
            ASSERT_EQ(bytes.size(), piece);
            answer.insert(answer.end(), bytes.begin(), bytes.end());
        }
        EXPECT_EQ(answer, expected) << "read in " << pieces.size() << " pieces";
    }
}

TEST_F(DriverOnBridge, QueueStatusCountsTheWaitingAnswerAndTheReadStillGetsIt)
{
    const TFTHandle handle = OpenFirst();
    // Starts at 99 so that a call that left count untouched cannot pass as 0.
    std::uint32_t count = 99;
    ASSERT_EQ(FDriver.GetQueueStatus(handle, &count), ftOk);
    EXPECT_EQ(count, 0u);

    const TOneSweep sweep = OneSweep();
    WriteAll(FDriver, handle, sweep.Writes);
    ASSERT_EQ(FDriver.GetQueueStatus(handle, &count), ftOk);
    EXPECT_EQ(count, 4096u);
    EXPECT_EQ(ReadBytes(FDriver, handle, 4096), sweep.Answer);
    ASSERT_EQ(FDriver.GetQueueStatus(handle, &count), ftOk);
    EXPECT_EQ(count, 0u);
}

TEST_F(DriverOnBridge, PurgeDropsTheAnswerInTheChipAndInTheDriver)
{
    const TFTHandle handle = OpenFirst();
    const TOneSweep sweep = OneSweep();
    WriteAll(FDriver, handle, sweep.Writes);
    EXPECT_EQ(ReadBytes(FDriver, handle, 10).size(), 10u);
    std::uint32_t count = 0;
    // Reading 10 bytes pulls more than 10 from the chip, so bytes still wait on the driver side
    // and the purge has something to drop there.
    ASSERT_EQ(FDriver.GetQueueStatus(handle, &count), ftOk); // part of it taken into the driver
    ASSERT_GT(count, 0u);

    ASSERT_EQ(FDriver.Purge(handle, ftPurgeRx), ftOk);
    // Short time-outs for the last read, which must wait out its time-out and return nothing
    // because the purge emptied both the chip and the driver.
    ASSERT_EQ(FDriver.SetTimeouts(handle, kShortMs, kShortMs), ftOk);
    EXPECT_EQ(FBridge.Chip().PendingToHost(), 0u);
    ASSERT_EQ(FDriver.GetQueueStatus(handle, &count), ftOk);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(ReadBytes(FDriver, handle, 10).empty());
}

TEST_F(DriverOnBridge, AReadCutShortByItsTimeOutReturnsTheBytesThatCame)
{
    const TFTHandle handle = OpenFirst();
    ASSERT_EQ(FDriver.SetTimeouts(handle, kShortMs, kShortMs), ftOk);
    // Nothing was written, so the read gets no bytes and ends after kShortMs, still with ftOk, as
    // ReadBytes expects.
    EXPECT_TRUE(ReadBytes(FDriver, handle, 6).empty());

    // Time enough to take the whole answer even on a busy machine, then it runs out.
    ASSERT_EQ(FDriver.SetTimeouts(handle, kEnoughMs, kEnoughMs), ftOk);
    const TOneSweep sweep = OneSweep();
    WriteAll(FDriver, handle, sweep.Writes);
    // Asks for 5000 of the 4096 answer bytes; once kEnoughMs runs out, the read returns the whole
    // answer with ftOk.
    EXPECT_EQ(ReadBytes(FDriver, handle, 5000), sweep.Answer);
}

TEST_F(DriverOnBridge, AWriteTheChipDoesNotTakeFailsAtItsTimeOutAndDeliversNothing)
{
    const TFTHandle handle = OpenFirst();
    ASSERT_EQ(FDriver.SetTimeouts(handle, kShortMs, kShortMs), ftOk);
    // The chip refuses every bulk OUT byte, so the write waits for its time-out and is discarded
    // with nothing taken.
    FBridge.Chip().SetTakesBytes(false);
    const std::uint8_t reset[6] = {0xF0, 0, 0, 0, 0, 0};
    std::uint32_t written = 99;
    // A refused write fails as ftIoError with a count of 0, not as ftOk with a short count.
    EXPECT_EQ(FDriver.Write(handle, reset, sizeof reset, &written), ftIoError);
    EXPECT_EQ(written, 0u);

    FBridge.Chip().SetTakesBytes(true);
    // 0 brings back the driver's default, which this write never waits out now that the chip takes
    // bytes again.
    ASSERT_EQ(FDriver.SetTimeouts(handle, 0, 0), ftOk);
    const std::uint8_t update[6] = {0x7F, 0, 0, 0, 0, 0};
    EXPECT_EQ(FDriver.Write(handle, update, sizeof update, &written), ftOk);
    EXPECT_EQ(written, 6u);
    // Only the update frame arrived, so the refused reset frame did not reach the instrument later
    // either.
    EXPECT_EQ(FBridge.Instrument().Opcodes(), std::vector<std::uint8_t>{0x7F});
}

// The chip's buffer fills part-way through a write: the bytes that went are told, as the
// driver promises, so that nobody takes the instrument to have received nothing.
TEST_F(DriverOnBridge, AWriteCutShortByItsTimeOutTellsHowManyBytesWent)
{
    const TFTHandle handle = OpenFirst();
    ASSERT_EQ(FDriver.SetTimeouts(handle, kShortMs, kShortMs), ftOk);
    std::vector<std::uint8_t> updates(100 * 6, 0);
    for (std::size_t i = 0; i < updates.size(); i += 6)
        updates[i] = 0x7F;
    // The chip takes 60 bytes, ten whole 6-byte frames, and refuses the rest; the discarded
    // transfer reports those 60.
    FBridge.Chip().TakeOnly(10 * 6);
    std::uint32_t written = 0;
    EXPECT_EQ(FDriver.Write(handle, updates.data(), static_cast<std::uint32_t>(updates.size()), &written), ftIoError);
    // The write is still ftIoError, but written carries the 60 bytes, and the instrument saw
    // exactly the ten updates they hold.
    EXPECT_EQ(written, 60u);
    EXPECT_EQ(FBridge.Instrument().UpdateCount(), 10u);
}

TEST_F(DriverOnBridge, CloseLetsGoOfTheBridgeAndItOpensAgain)
{
    const TFTHandle first = OpenFirst();
    ASSERT_EQ(FDriver.Close(first), ftOk);
    EXPECT_FALSE(FBridge.Device().IsInterfaceClaimed());
    // After the first close the driver no longer knows this handle, so a second close is refused.
    EXPECT_EQ(FDriver.Close(first), ftInvalidHandle);

    const TFTHandle second = OpenFirst();
    ASSERT_NE(second, nullptr);
    // A write through the new handle shows that the interface was claimed again, not only that
    // Open returned a handle.
    WriteAll(FDriver, second, {{0x7F, 0, 0, 0, 0, 0}});
    EXPECT_EQ(FBridge.Instrument().UpdateCount(), 1u);
}

// While open, /dev/ttyUSB* is gone; after the close it is back for other programs.
TEST_F(DriverOnBridge, ClosingGivesTheBridgeBackToTheKernelsSerialDriver)
{
    const TFTHandle handle = OpenFirst();
    EXPECT_FALSE(FBridge.Device().IsKernelDriverBound());
    ASSERT_EQ(FDriver.Close(handle), ftOk);
    EXPECT_TRUE(FBridge.Device().IsKernelDriverBound());
}

TEST_F(DriverOnBridge, ABridgePulledOutFailsEveryCallButCloseAndIsNotFoundUntilPluggedInAgain)
{
    const TFTHandle handle = OpenFirst();
    FBridge.Unplug();

    std::uint8_t bytes[6] = {0x7F, 0, 0, 0, 0, 0};
    std::uint32_t moved = 99;
    // After Unplug, every usbdevfs request fails with ENODEV. The driver reports this as
    // ftDeviceGone and sets the count to 0 rather than leaving it at 99.
    EXPECT_EQ(FDriver.Read(handle, bytes, sizeof bytes, &moved), ftDeviceGone);
    EXPECT_EQ(moved, 0u);
    EXPECT_EQ(FDriver.Write(handle, bytes, sizeof bytes, &moved), ftDeviceGone);
    EXPECT_EQ(moved, 0u);
    EXPECT_EQ(FDriver.Purge(handle, ftPurgeRx), ftDeviceGone);
    EXPECT_EQ(FDriver.GetQueueStatus(handle, &moved), ftDeviceGone);
    // Close still succeeds, so the handle can be freed while the device is gone.
    EXPECT_EQ(FDriver.Close(handle), ftOk);

    TFTHandle again = nullptr;
    // While unplugged, no bridge is listed, so index 0 is not found.
    EXPECT_EQ(FDriver.Open(0, &again), ftDeviceNotFound);
    FBridge.PlugIn();
    again = OpenFirst();
    ASSERT_NE(again, nullptr);
    WriteAll(FDriver, again, {{0x7F, 0, 0, 0, 0, 0}});
    EXPECT_EQ(FBridge.Instrument().UpdateCount(), 1u);
}

} // namespace
