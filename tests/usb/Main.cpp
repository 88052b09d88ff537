#include <gtest/gtest.h>

#include "UmockdevPreload.h"

int main(int argc, char** argv)
{
    // libusb finds the emulated bridge only through umockdev's preload library.
    Vo::Usb::RerunUnderUmockdevPreload(argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
