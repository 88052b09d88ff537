#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EmulatedBridge.h"
#include "link/LibFtdiDriver.h"

// The libftdi1 driver and the emulated bridge it finds through libusb. The driver is made after
// the bridge and goes before it, so that no libusb context outlives the testbed.
class DriverOnBridge : public testing::Test {
protected:
    void TearDown() override { EXPECT_THAT(FBridge.UnknownRequests(), testing::IsEmpty()); }

    Vo::Link::TFTHandle OpenFirst()
    {
        Vo::Link::TFTHandle handle = nullptr;
        EXPECT_EQ(FDriver.Open(0, &handle), Vo::Link::ftOk);
        return handle;
    }

    Vo::Usb::TEmulatedBridge FBridge;
    Vo::Link::TLibFtdiDriver FDriver;
};
