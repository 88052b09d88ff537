/*
 * Implements the bridge driver interface over a TSimInstrument. Write hands bytes straight to the
 * instrument's Receive, Read takes them from Transmit, and Purge and GetQueueStatus reach its
 * output queue. Only one handle is valid, the driver's own address, and only between a successful
 * Open and Close. FIoFault, FPresent and FOpensToFail are checked on each call, so tests can
 * change them between calls.
 */
#include "sim/SimDriver.h"

#include <algorithm>
#include <cstring>

namespace Vo::Sim {

using namespace Link;

// FOwned is declared before FInstrument, so it is constructed first and get() returns the new
// instrument.
TSimDriver::TSimDriver() : FOwned(std::make_unique<TSimInstrument>()), FInstrument(FOwned.get()) {}

// Nothing is owned here, and FOwned stays empty.
TSimDriver::TSimDriver(TSimInstrument& instrument) : FInstrument(&instrument) {}

TSimDriver::~TSimDriver() = default;

TFTStatus TSimDriver::Open(int deviceIndex, TFTHandle* handle)
{
    // A null handle pointer is rejected before the attempt is counted.
    if (!handle)
        return ftInvalidParameter;
    *handle = nullptr;
    // Every attempt past the null check is counted, including those that then fail.
    ++FOpenAttempts;
    // Scheduled failures come before every other check, so they apply even when the device is
    // absent or already open.
    if (FOpensToFail > 0) {
        --FOpensToFail;
        return FOpenFailure;
    }
    if (!FPresent || FIoFault == TIoFault::Gone || deviceIndex != 0)
        return ftDeviceNotFound;
    // A second Open while one is open fails until Close clears FOpen.
    if (FOpen)
        return ftDeviceNotOpened; // one host at a time, as with a real bridge
    FOpen = true;
    *handle = this;
    return ftOk;
}

TFTStatus TSimDriver::GetDeviceInfo(TFTHandle handle, std::uint32_t* deviceType, std::uint32_t* deviceId,
                                    char* serialNumber, char* description)
{
    if (!IsOurHandle(handle))
        return ftInvalidHandle;
    if (FIoFault == TIoFault::Gone)
        return ftDeviceGone;
    if (deviceType)
        *deviceType = kDeviceType;
    if (deviceId)
        *deviceId = kDeviceId;
    if (serialNumber) {
        // At most size-1 characters are copied and the last byte is set to zero, so the result is
        // always terminated.
        std::strncpy(serialNumber, kSerialNumber, ftSerialNumberSize - 1);
        serialNumber[ftSerialNumberSize - 1] = '\0';
    }
    if (description) {
        std::strncpy(description, kDescription, ftDescriptionSize - 1);
        description[ftDescriptionSize - 1] = '\0';
    }
    return ftOk;
}

TFTStatus TSimDriver::SetBaudRate(TFTHandle handle, std::uint32_t baudRate)
{
    if (!IsOurHandle(handle))
        return ftInvalidHandle;
    if (FIoFault == TIoFault::Gone)
        return ftDeviceGone;
    // Any nonzero rate is accepted.
    return baudRate == 0 ? ftInvalidParameter : ftOk;
}

TFTStatus TSimDriver::SetDataCharacteristics(TFTHandle handle, std::uint8_t, std::uint8_t, std::uint8_t)
{
    return SettingStatus(handle);
}

TFTStatus TSimDriver::SetFlowControl(TFTHandle handle, std::uint16_t, std::uint8_t, std::uint8_t)
{
    return SettingStatus(handle);
}

TFTStatus TSimDriver::SetTimeouts(TFTHandle handle, std::uint32_t, std::uint32_t)
{
    return SettingStatus(handle);
}

TFTStatus TSimDriver::SettingStatus(TFTHandle handle) const
{
    if (!IsOurHandle(handle))
        return ftInvalidHandle;
    return FIoFault == TIoFault::Gone ? ftDeviceGone : ftOk;
}

TFTStatus TSimDriver::Close(TFTHandle handle)
{
    if (!IsOurHandle(handle))
        return ftInvalidHandle;
    // There is no fault check here, so a handle can be closed while the device is Gone.
    FOpen = false;
    return ftOk;
}

TFTStatus TSimDriver::Read(TFTHandle handle, void* buffer, std::uint32_t count, std::uint32_t* got)
{
    // got is cleared first, so every failure reports zero bytes.
    if (got)
        *got = 0;
    if (!IsOurHandle(handle))
        return ftInvalidHandle;
    if (!buffer && count > 0)
        return ftInvalidParameter;
    // Fail is checked before Gone and Short. Short succeeds with nothing moved.
    if (FIoFault == TIoFault::Fail)
        return ftIoError;
    if (FIoFault == TIoFault::Gone)
        return ftDeviceGone;
    if (FIoFault == TIoFault::Short)
        return ftOk;
    // results are ready at once, so a short read means the instrument has nothing more to say
    const std::size_t n = count > 0 ? FInstrument->Transmit(static_cast<std::uint8_t*>(buffer), count) : 0;
    if (got)
        *got = static_cast<std::uint32_t>(n);
    return ftOk;
}

TFTStatus TSimDriver::Write(TFTHandle handle, const void* data, std::uint32_t count, std::uint32_t* written)
{
    if (written)
        *written = 0;
    if (!IsOurHandle(handle))
        return ftInvalidHandle;
    if (!data && count > 0)
        return ftInvalidParameter;
    if (FIoFault == TIoFault::Fail)
        return ftIoError;
    if (FIoFault == TIoFault::Gone)
        return ftDeviceGone;
    if (FIoFault == TIoFault::Short)
        return ftOk;
    // The whole count is passed in one call and reported as written.
    if (count > 0)
        FInstrument->Receive(static_cast<const std::uint8_t*>(data), count);
    if (written)
        *written = count;
    return ftOk;
}

TFTStatus TSimDriver::Purge(TFTHandle handle, std::uint32_t mask)
{
    if (!IsOurHandle(handle))
        return ftInvalidHandle;
    if (FIoFault == TIoFault::Fail)
        return ftIoError;
    if (FIoFault == TIoFault::Gone)
        return ftDeviceGone;
    // Only the receive bit acts. Write hands its bytes to the instrument at once, so nothing waits
    // on the transmit side.
    if (mask & ftPurgeRx)
        FInstrument->PurgeOutput();
    return ftOk;
}

TFTStatus TSimDriver::GetQueueStatus(TFTHandle handle, std::uint32_t* count)
{
    if (!IsOurHandle(handle))
        return ftInvalidHandle;
    if (!count)
        return ftInvalidParameter;
    if (FIoFault == TIoFault::Fail)
        return ftIoError;
    if (FIoFault == TIoFault::Gone)
        return ftDeviceGone;
    // Short reports nothing waiting, which matches reads that move nothing.
    if (FIoFault == TIoFault::Short) {
        *count = 0;
        return ftOk;
    }
    *count = static_cast<std::uint32_t>(FInstrument->PendingOutput());
    return ftOk;
}

} // namespace Vo::Sim
