#include <gtest/gtest.h>

#include "LinkRecorder.h"
#include "link/FTD2xxDev.h"
#include "link/LibFtdiDriver.h"

using namespace Vo::Link;

namespace {

// On a bench with a bridge plugged in these tests have nothing to say.
bool BridgeAttached()
{
    TLibFtdiDriver driver;
    TFTHandle handle = nullptr;
    if (driver.Open(0, &handle) != ftOk)
        return false;
    driver.Close(handle);
    return true;
}

// This machine has no instrument on its USB bridge, so these run against real libftdi1 and
// see what the program sees with nothing plugged in.
TEST(LibFtdiDriver, FindsNoDeviceToOpen)
{
    if (BridgeAttached())
        GTEST_SKIP() << "an FTDI bridge is attached";
    TLibFtdiDriver driver;
    TFTHandle handle = &driver;
    EXPECT_NE(driver.Open(0, &handle), ftOk);
    EXPECT_EQ(handle, nullptr);
    EXPECT_NE(driver.Open(-1, &handle), ftOk);
    EXPECT_NE(driver.Open(0, nullptr), ftOk);
}

TEST(LibFtdiDriver, RefusesHandlesItDidNotOpen)
{
    TLibFtdiDriver driver;
    int notADevice = 0;
    char buffer[16] = {};
    std::uint32_t count = 7;

    EXPECT_EQ(driver.Read(&notADevice, buffer, sizeof buffer, &count), ftInvalidHandle);
    EXPECT_EQ(count, 0u);
    count = 7;
    EXPECT_EQ(driver.Write(&notADevice, buffer, sizeof buffer, &count), ftInvalidHandle);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(driver.GetQueueStatus(nullptr, &count), ftInvalidHandle);
    EXPECT_EQ(driver.Purge(&notADevice, ftPurgeRx), ftInvalidHandle);
    EXPECT_EQ(driver.SetTimeouts(&notADevice, 0, 0), ftInvalidHandle);
    EXPECT_EQ(driver.GetDeviceInfo(&notADevice, nullptr, nullptr, buffer, nullptr), ftInvalidHandle);
    EXPECT_EQ(driver.Close(&notADevice), ftInvalidHandle);
}

TEST(LibFtdiDriver, LeavesTheTransportDisconnectedWithoutTrace)
{
    if (BridgeAttached())
        GTEST_SKIP() << "an FTDI bridge is attached";
    TLibFtdiDriver driver;
    LinkRecorder recorder;
    TFTD2xxDev dev(driver);
    dev.SetLogSinks(&recorder, &recorder);
    dev.SetEventSink(&recorder);

    EXPECT_EQ(dev.Connect(), lrOpenFailed);
    EXPECT_FALSE(dev.IsConnected());
    EXPECT_TRUE(recorder.Timeline().empty());
    EXPECT_NE(dev.GetLastStatus(), ftOk);
}

} // namespace
