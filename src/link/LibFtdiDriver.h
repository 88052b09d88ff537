#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "link/FTDriver.h"

namespace Vo::Link {

// The bridge driver on libftdi1. Open lists the FTDI devices (vendor 0x0403 with the usual
// products) and opens the one at the index. A read returns when all asked bytes came or the read
// time-out passed; a time-out of 0 means the defaults below, so that no call waits for ever.
// Device information: libftdi1's chip type, id = vendor << 16 | product, serial number and
// description from the USB strings.
//
// Failures: a device that left the bus gives ftDeviceGone. Reads (through libftdi1) and writes
// (straight to libusb) see libusb's LIBUSB_ERROR_NO_DEVICE (ENODEV underneath); libftdi1 says -666
// "USB device unavailable" when it holds no device; for flushes and its other requests it keeps
// the reason to itself, so after any failure libusb is also asked for the device's configuration,
// which it answers with LIBUSB_ERROR_NO_DEVICE once the device is gone. Every other failure is
// ftIoError. Open gives
// ftAccessDenied when libusb may not open the device (LIBUSB_ERROR_ACCESS) or libftdi1 finds the
// permissions inappropriate, ftDeviceNotFound when there is no such device, and
// ftDeviceNotOpened for the rest (the interface claimed by another program, a failed reset).
class TLibFtdiDriver final : public IFTDriver {
public:
    static constexpr std::uint16_t VendorId = 0x0403;
    static constexpr std::uint16_t ProductIds[] = {0x6001, 0x6010, 0x6011, 0x6014, 0x6015};
    static constexpr std::uint32_t DefaultReadTimeoutMs = 1000;
    static constexpr std::uint32_t DefaultWriteTimeoutMs = 1000;

    TLibFtdiDriver();
    ~TLibFtdiDriver() override;
    TLibFtdiDriver(const TLibFtdiDriver&) = delete;
    TLibFtdiDriver& operator=(const TLibFtdiDriver&) = delete;

    TFTStatus Open(int deviceIndex, TFTHandle* handle) override;
    TFTStatus GetDeviceInfo(TFTHandle handle, std::uint32_t* deviceType, std::uint32_t* deviceId,
                            char* serialNumber, char* description) override;
    TFTStatus SetBaudRate(TFTHandle handle, std::uint32_t baudRate) override;
    TFTStatus SetDataCharacteristics(TFTHandle handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                     std::uint8_t parity) override;
    TFTStatus SetFlowControl(TFTHandle handle, std::uint16_t flowControl, std::uint8_t xon,
                             std::uint8_t xoff) override;
    TFTStatus SetTimeouts(TFTHandle handle, std::uint32_t readTimeout, std::uint32_t writeTimeout) override;
    // The device is released even when the bridge is already gone, so a pulled device can be
    // disconnected and connected again.
    TFTStatus Close(TFTHandle handle) override;
    TFTStatus Read(TFTHandle handle, void* buffer, std::uint32_t count, std::uint32_t* got) override;
    TFTStatus Write(TFTHandle handle, const void* data, std::uint32_t count, std::uint32_t* written) override;
    // Mask 1 empties the receive side (ours and the chip's), mask 2 the transmit side.
    TFTStatus Purge(TFTHandle handle, std::uint32_t mask) override;
    // Bytes waiting: those already taken from the chip plus those it hands over when asked now.
    TFTStatus GetQueueStatus(TFTHandle handle, std::uint32_t* count) override;

private:
    class TDevice;
    // What a failure of libftdi1 on an open device means; result is what the call returned.
    static TFTStatus FailureStatus(const TDevice& device, int result);
    TDevice* Find(TFTHandle handle) const;

    std::vector<std::unique_ptr<TDevice>> FDevices;
};

} // namespace Vo::Link
