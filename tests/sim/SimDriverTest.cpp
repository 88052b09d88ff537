/*
 * Tests the simulated USB driver both on its own and through the TFTD2xxDev transport. The tests
 * cover listing and opening the single simulated device, reading what the instrument has queued,
 * purging it, and the faults the driver can be told to fake. Each test builds a fresh TSimDriver,
 * so no state carries from one test to the next. The fault tests call the raw driver API to see
 * its status codes, and go through the transport to see the result codes it turns them into.
 * Faults are switched on the driver by SetIoFault, SetPresent and FailNextOpens, and once they are
 * cleared the same driver opens again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "link/FTD2xxDev.h"
#include "sim/SimDriver.h"

using namespace Vo::Link;
using Vo::Sim::TSimDriver;

namespace {

TEST(SimDriver, ListsOneKelvoSimulator)
{
    TSimDriver driver;
    TFTHandle handle = nullptr;
    // Only index 0 exists, so index 1 reports not found and leaves the handle at nullptr.
    EXPECT_EQ(driver.Open(1, &handle), ftDeviceNotFound);
    EXPECT_EQ(handle, nullptr);
    ASSERT_EQ(driver.Open(0, &handle), ftOk);
    ASSERT_NE(handle, nullptr);

    std::uint32_t type = 0, id = 0;
    char serial[ftSerialNumberSize];
    char description[ftDescriptionSize];
    // Both buffers are filled with 'x' beforehand, so the string checks pass only if GetDeviceInfo
    // writes a terminator inside the fixed sizes.
    std::memset(serial, 'x', sizeof serial);
    std::memset(description, 'x', sizeof description);
    ASSERT_EQ(driver.GetDeviceInfo(handle, &type, &id, serial, description), ftOk);
    EXPECT_STREQ(description, "Kelvo simulator");
    EXPECT_STREQ(serial, TSimDriver::kSerialNumber);
    EXPECT_LT(std::strlen(serial), ftSerialNumberSize);

    TFTHandle second = nullptr;
    // While the first handle is held, a second Open on index 0 must fail.
    EXPECT_NE(driver.Open(0, &second), ftOk); // one host at a time
    EXPECT_EQ(driver.Close(handle), ftOk);
    // Once closed, a handle is dead: a second Close and any Write on it report ftInvalidHandle.
    EXPECT_EQ(driver.Close(handle), ftInvalidHandle);
    EXPECT_EQ(driver.Write(handle, "\xF0\0\0\0\0\0", 6, nullptr), ftInvalidHandle);
}

TEST(SimDriver, TransportConnectsAndLearnsTheDevice)
{
    TSimDriver driver;
    TFTD2xxDev link(driver);
    ASSERT_EQ(link.Connect(), lrOk);
    EXPECT_EQ(link.GetDescription(), "Kelvo simulator");
    EXPECT_EQ(link.GetSerialNumber(), TSimDriver::kSerialNumber);
    link.SetApplyLineSettings(true);
    // With line settings applied, Reconnect also goes through the driver's setup calls, and the
    // simulator must accept every one of them.
    EXPECT_EQ(link.Reconnect(), lrOk); // line settings are accepted too
    EXPECT_EQ(link.Disconnect(), lrOk);
    // Disconnect through the transport has to close the driver's handle as well.
    EXPECT_FALSE(driver.IsOpen());
}

TEST(SimDriver, AbsentDeviceCannotBeOpened)
{
    TSimDriver driver;
    // With the device marked absent, the driver's Open fails, so Connect reports lrOpenFailed and
    // the link is left unconnected.
    driver.SetPresent(false);
    TFTD2xxDev link(driver);
    EXPECT_EQ(link.Connect(), lrOpenFailed);
    EXPECT_FALSE(link.IsConnected());
}

TEST(SimDriver, ReadsTakeWhatIsWaitingAndPurgeDropsIt)
{
    TSimDriver driver;
    TFTD2xxDev link(driver);
    ASSERT_EQ(link.Connect(), lrOk);
    auto& instrument = driver.Instrument();
    // frequency-response mode, tables, start: 4096 bytes wait
    const std::uint8_t setup[] = {0xAE, 0xFC, 0x20, 0, 0, 0, 0x20, 0x20, 0, 0, 0, 0};
    // The mode frame and the table header go out as two six-byte writes. The header's data bytes
    // 0x20, 0x00 read high byte first give 0x2000 = 8192, the block size that the one 8192-byte
    // write then fills.
    ASSERT_EQ(link.Write(setup, 6, nullptr, 0), lrOk);
    ASSERT_EQ(link.Write(setup + 6, 6, nullptr, 0), lrOk);
    const std::vector<std::uint8_t> tables(8192, 0);
    ASSERT_EQ(link.Write(tables.data(), 8192, nullptr, 0), lrOk);
    const std::uint8_t start[] = {0xAF, 0, 0, 0, 0, 0};
    ASSERT_EQ(link.Write(start, 6, nullptr, 0), lrOk);

    std::uint32_t waiting = 0;
    ASSERT_EQ(link.GetRxQueueCount(&waiting, true), lrOk);
    // The whole 4096-byte sweep result is counted right after the start frame, with no wait.
    EXPECT_EQ(waiting, 4096u);

    std::vector<std::uint8_t> buffer(5000);
    std::uint32_t got = 0;
    EXPECT_EQ(link.Read(buffer.data(), 96, &got), lrOk);
    EXPECT_EQ(got, 96u);
    // Only 4000 bytes remain (4096 minus the 96 already read), so a 5000-byte request returns
    // those 4000 and reports the shortfall as lrCountMismatch.
    EXPECT_EQ(link.Read(buffer.data(), 5000, &got), lrCountMismatch);
    EXPECT_EQ(got, 4000u);

    // A second start queues a fresh result, and PurgeRx throws it away, so the next one-byte read
    // finds nothing.
    ASSERT_EQ(link.Write(start, 6, nullptr, 0), lrOk);
    EXPECT_EQ(link.PurgeRx(), lrOk);
    EXPECT_EQ(instrument.PendingOutput(), 0u);
    EXPECT_EQ(link.Read(buffer.data(), 1, &got), lrCountMismatch);
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(instrument.ProtocolErrors().empty()) << instrument.ProtocolErrorText();
}

TEST(SimDriver, DrivesAnInstrumentTheCallerKeeps)
{
    Vo::Sim::TSimInstrument instrument;
    // The driver works on an instrument that the test owns, and Instrument() hands back that very
    // object.
    TSimDriver driver(instrument);
    TFTD2xxDev link(driver);
    ASSERT_EQ(link.Connect(), lrOk);
    const std::uint8_t reset[] = {0xF0, 0, 0, 0, 0, 0};
    ASSERT_EQ(link.Write(reset, 6, nullptr, 0), lrOk);
    EXPECT_EQ(&driver.Instrument(), &instrument);
    EXPECT_EQ(instrument.Opcodes(), std::vector<std::uint8_t>{0xF0});
}

} // namespace

namespace {

// What the transport makes of each way a gone device answers: the calls report it, nothing
// reaches the instrument, and the handle can still be let go of.
TEST(SimDriver, ReadsAndWritesOfAGoneDeviceFailOrComeShortAndItStillCloses)
{
    // Each row pairs a fault mode with the transport result expected from each kind of call. Fail
    // turns every call into an error. Short makes reads and writes report a count mismatch but
    // lets the purge and the queue query pass.
    struct Case {
        TSimDriver::TIoFault Fault;
        int WriteResult;
        int ReadResult;
        int PurgeResult;
        int QueueResult;
    };
    const Case cases[] = {
        {TSimDriver::TIoFault::Fail, lrWriteFailed, lrReadFailed, lrPurgeFailed, lrSetupFailed},
        {TSimDriver::TIoFault::Short, lrCountMismatch, lrCountMismatch, lrOk, lrOk},
    };
    const std::uint8_t reset[] = {0xF0, 0, 0, 0, 0, 0};
    for (const Case& c : cases) {
        TSimDriver driver;
        TFTD2xxDev link(driver);
        ASSERT_EQ(link.Connect(), lrOk);
        const std::uint8_t start[] = {0xAF, 0, 0, 0, 0, 0};
        // Queuing a result first means a read under the fault would find data if the fault did not
        // stop it.
        ASSERT_EQ(link.Write(start, 6, nullptr, 0), lrOk); // something would be waiting to be read

        driver.SetIoFault(c.Fault);
        std::uint32_t moved = 99;
        EXPECT_EQ(link.Write(reset, 6, &moved, 0), c.WriteResult);
        // Under either fault the moved count is set to zero, overwriting the 99 placed there
        // beforehand.
        EXPECT_EQ(moved, 0u);
        std::uint8_t buffer[16] = {};
        moved = 99;
        EXPECT_EQ(link.Read(buffer, sizeof buffer, &moved), c.ReadResult);
        // The moved count is checked only when the read did not fail outright.
        if (c.ReadResult != lrReadFailed) {
            EXPECT_EQ(moved, 0u);
        }
        char byte = 0;
        EXPECT_NE(link.ReadByte(byte), lrOk);
        EXPECT_EQ(link.PurgeRx(), c.PurgeResult);
        std::uint32_t waiting = 99;
        EXPECT_EQ(link.GetRxQueueCount(&waiting, true), c.QueueResult);
        if (c.QueueResult == lrOk) {
            EXPECT_EQ(waiting, 0u);
        }
        // Only the start frame sent before the fault reached the instrument; the reset written
        // under the fault never did.
        EXPECT_EQ(driver.Instrument().Opcodes(), std::vector<std::uint8_t>{0xAF});

        EXPECT_EQ(link.Disconnect(), lrOk);
        EXPECT_FALSE(link.IsConnected());
        EXPECT_FALSE(driver.IsOpen());

        // plugged in again: the next connection carries data
        driver.SetIoFault(TSimDriver::TIoFault::None);
        // The instrument keeps its record across the disconnect, so its opcodes show the earlier
        // start followed by the new reset.
        ASSERT_EQ(link.Connect(), lrOk);
        EXPECT_EQ(link.Write(reset, 6, nullptr, 0), lrOk);
        EXPECT_EQ(driver.Instrument().Opcodes(), (std::vector<std::uint8_t>{0xAF, 0xF0}));
    }
}

// A pulled cable: every call on the open handle says the device is gone, only closing works, and
// the device is not listed until it is plugged in again.
TEST(SimDriver, APulledCableReportsTheDeviceGoneUntilItIsPluggedInAgain)
{
    TSimDriver driver;
    TFTHandle handle = nullptr;
    ASSERT_EQ(driver.Open(0, &handle), ftOk);
    // Gone is set after the open, so the handle that is already open meets it on every call.
    driver.SetIoFault(TSimDriver::TIoFault::Gone);

    std::uint8_t buffer[6] = {0xF0};
    std::uint32_t count = 99;
    EXPECT_EQ(driver.Write(handle, buffer, 6, &count), ftDeviceGone);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(driver.Read(handle, buffer, 6, &count), ftDeviceGone);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(driver.Purge(handle, ftPurgeRx), ftDeviceGone);
    EXPECT_EQ(driver.GetQueueStatus(handle, &count), ftDeviceGone);
    // Even the info and setup calls report ftDeviceGone, and the failed write leaves the
    // instrument with no opcodes.
    EXPECT_EQ(driver.GetDeviceInfo(handle, nullptr, nullptr, nullptr, nullptr), ftDeviceGone);
    EXPECT_EQ(driver.SetTimeouts(handle, 0, 0), ftDeviceGone);
    EXPECT_EQ(driver.SetBaudRate(handle, 9600), ftDeviceGone);
    EXPECT_TRUE(driver.Instrument().Opcodes().empty());
    EXPECT_EQ(driver.Close(handle), ftOk);
    // While Gone stays set, the device is not listed, so reopening it fails as not found.
    EXPECT_EQ(driver.Open(0, &handle), ftDeviceNotFound);

    driver.SetIoFault(TSimDriver::TIoFault::None);
    ASSERT_EQ(driver.Open(0, &handle), ftOk);
    EXPECT_EQ(driver.Write(handle, buffer, 6, &count), ftOk);
    EXPECT_EQ(driver.Instrument().Opcodes(), std::vector<std::uint8_t>{0xF0});
}

// Through the transport the pull takes the link down at the first call that meets it.
TEST(SimDriver, TheTransportLetsGoOfAPulledDevice)
{
    TSimDriver driver;
    TFTD2xxDev link(driver);
    ASSERT_EQ(link.Connect(), lrOk);
    driver.SetIoFault(TSimDriver::TIoFault::Gone);
    const std::uint8_t start[] = {0xAF, 0, 0, 0, 0, 0};

    // The driver reports the device gone on this write. The transport then closes its own handle
    // and raises LostDevice, so the tests below see the link down.
    EXPECT_EQ(link.Write(start, 6, nullptr, 0), lrWriteFailed);

    EXPECT_FALSE(link.IsConnected());
    EXPECT_TRUE(link.LostDevice());
    EXPECT_FALSE(driver.IsOpen());
    EXPECT_EQ(link.Connect(), lrOpenFailed);
    // GetLastStatus keeps the driver's own ftDeviceNotFound from the failed open.
    EXPECT_EQ(link.GetLastStatus(), ftDeviceNotFound);
}

TEST(SimDriver, OpensFailAsManyTimesAsToldThenSucceed)
{
    TSimDriver driver;
    TFTD2xxDev link(driver);
    // Two failing opens are armed, and each Connect uses one of them up.
    driver.FailNextOpens(2);
    EXPECT_EQ(link.Connect(), lrOpenFailed);
    EXPECT_EQ(link.Connect(), lrOpenFailed);
    EXPECT_EQ(link.GetLastStatus(), ftDeviceNotFound);
    EXPECT_FALSE(driver.IsOpen());
    EXPECT_EQ(link.Connect(), lrOk);
    // OpenAttempts counts failed and successful opens alike: two failures plus one success give 3.
    EXPECT_EQ(driver.OpenAttempts(), 3u);

    // an absent device stays absent whatever is left of the count
    link.Disconnect();
    driver.SetPresent(false);
    EXPECT_EQ(link.Connect(), lrOpenFailed);
    driver.SetPresent(true);
    // Once the device is present again the open succeeds, since the armed failures were already
    // used up above.
    EXPECT_EQ(link.Connect(), lrOk);
}

} // namespace
