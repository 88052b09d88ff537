#pragma once

#include <cstdint>

namespace Vo::Link {

// The USB bridge driver as the transport sees it: eleven calls, each returning a status,
// 0 for success. Implemented on libftdi1 for real hardware, by the simulated instrument,
// and by scripted fakes in tests.
using TFTHandle = void*;
using TFTStatus = int;

constexpr TFTStatus ftOk = 0;
constexpr TFTStatus ftInvalidHandle = 1;
// Open: no bridge at that index (none plugged in, or fewer than the index).
constexpr TFTStatus ftDeviceNotFound = 2;
// Open: the bridge is there but could not be opened (another program holds it, say).
constexpr TFTStatus ftDeviceNotOpened = 3;
// A transfer or request failed; the device may still be there, and a later call may succeed.
constexpr TFTStatus ftIoError = 4;
constexpr TFTStatus ftInvalidParameter = 6;
constexpr TFTStatus ftOtherError = 18;
// The device left the bus while open (unplugged, or powered off): every later call on the handle
// fails the same way, and only Close still succeeds, releasing what the handle held. Never given
// for a failure the device could recover from; that is ftIoError.
constexpr TFTStatus ftDeviceGone = 32;
// Open: the bridge is there but this user may not use it (the permissions of its USB device
// node).
constexpr TFTStatus ftAccessDenied = 33;

// Values of the line-setting calls.
constexpr std::uint8_t ftBits8 = 8;
constexpr std::uint8_t ftBits7 = 7;
constexpr std::uint8_t ftStopBits1 = 0;
constexpr std::uint8_t ftStopBits2 = 2;
constexpr std::uint16_t ftFlowNone = 0x0000;
constexpr std::uint16_t ftFlowRtsCts = 0x0100;
constexpr std::uint16_t ftFlowDtrDsr = 0x0200;
constexpr std::uint16_t ftFlowXonXoff = 0x0400;
constexpr std::uint32_t ftPurgeRx = 1;
constexpr std::uint32_t ftPurgeTx = 2;

constexpr std::uint32_t ftSerialNumberSize = 16; // with the terminating zero
constexpr std::uint32_t ftDescriptionSize = 64;

class IFTDriver {
public:
    virtual ~IFTDriver() = default;

    virtual TFTStatus Open(int deviceIndex, TFTHandle* handle) = 0;
    // serialNumber has ftSerialNumberSize bytes, description ftDescriptionSize; both come back
    // zero-terminated.
    virtual TFTStatus GetDeviceInfo(TFTHandle handle, std::uint32_t* deviceType, std::uint32_t* deviceId,
                                    char* serialNumber, char* description) = 0;
    virtual TFTStatus SetBaudRate(TFTHandle handle, std::uint32_t baudRate) = 0;
    virtual TFTStatus SetDataCharacteristics(TFTHandle handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                             std::uint8_t parity) = 0;
    virtual TFTStatus SetFlowControl(TFTHandle handle, std::uint16_t flowControl, std::uint8_t xon,
                                     std::uint8_t xoff) = 0;
    // Milliseconds; 0 means the driver's own bounded default, so that no call waits for ever.
    virtual TFTStatus SetTimeouts(TFTHandle handle, std::uint32_t readTimeout, std::uint32_t writeTimeout) = 0;
    virtual TFTStatus Close(TFTHandle handle) = 0;
    // Returns when all asked bytes came or the read time-out passed; *got is how many came.
    virtual TFTStatus Read(TFTHandle handle, void* buffer, std::uint32_t count, std::uint32_t* got) = 0;
    virtual TFTStatus Write(TFTHandle handle, const void* data, std::uint32_t count, std::uint32_t* written) = 0;
    virtual TFTStatus Purge(TFTHandle handle, std::uint32_t mask) = 0;
    virtual TFTStatus GetQueueStatus(TFTHandle handle, std::uint32_t* count) = 0;
};

} // namespace Vo::Link
