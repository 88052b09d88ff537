/*
 * Implements the bridge driver interface on libftdi1 and libusb. Open lists matching bridges by
 * vendor and product id, opens the one at the given index and keeps a TDevice for it; the
 * TDevice's address is the handle it returns. Every later call looks the handle up in FDevices.
 * Failures from libftdi1 or libusb go through FailureStatus, which tells a device gone from the
 * bus apart from an I/O error that a retry might get past. GetQueueStatus moves bytes from the
 * chip into the device's Pending buffer, and Read hands those out before it asks the chip for
 * more.
 */
#include "link/LibFtdiDriver.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <string>

namespace Vo::Link {

namespace {

// Lets unique_ptr free the ftdi context with ftdi_free on every early return of Open, before a
// TDevice takes it over.
struct TContextDeleter {
    void operator()(ftdi_context* context) const { ftdi_free(context); }
};
using TContextPtr = std::unique_ptr<ftdi_context, TContextDeleter>;

// Device lists found by product id, freed together.
class TDeviceLists {
public:
    // Devices are collected product id by product id, each in the order its list gives, so Open's
    // index counts across the joined sequence: with two bridges of the first product and one of
    // the second, index 2 is the second product's bridge.
    explicit TDeviceLists(ftdi_context* context)
    {
        for (const std::uint16_t product : TLibFtdiDriver::ProductIds) {
            ftdi_device_list* list = nullptr;
            // ftdi_usb_find_all returns how many it found, or a negative error; only a positive
            // count adds devices.
            if (ftdi_usb_find_all(context, &list, TLibFtdiDriver::VendorId, product) > 0) {
                for (ftdi_device_list* item = list; item; item = item->next)
                    FDevices.push_back(item->dev);
            }
            // The list is stored in every case, so that the destructor frees whatever each search
            // allocated.
            FLists.push_back(list);
        }
    }
    // Open uses the device pointers only while this object is alive, since they come from the
    // lists freed here.
    ~TDeviceLists()
    {
        for (ftdi_device_list*& list : FLists)
            ftdi_list_free(&list);
    }
    // Copies are deleted because two copies would free the same lists twice.
    TDeviceLists(const TDeviceLists&) = delete;
    TDeviceLists& operator=(const TDeviceLists&) = delete;

    const std::vector<libusb_device*>& Devices() const { return FDevices; }

private:
    std::vector<ftdi_device_list*> FLists;
    std::vector<libusb_device*> FDevices;
};

// Copies at most size - 1 characters and always terminates, so size must be at least 1; a
// 20-character serial number in 16 bytes keeps its first 15.
void CopyTerminated(char* target, std::size_t size, const std::string& text)
{
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

// libftdi1 and libusb take int lengths; larger counts are cut to INT_MAX, and the read loop asks
// again for the rest.
int ClampToInt(std::uint32_t value)
{
    return static_cast<int>(std::min<std::uint32_t>(value, INT_MAX));
}

// libftdi1's "USB device unavailable": the context holds no device.
constexpr int kNoUsbDevice = -666;
// ftdi_usb_open_dev's "libusb_open() failed" and "inappropriate permissions on device!".
constexpr int kOpenFailed = -4;
constexpr int kPermissionsInappropriate = -8;

// Why libftdi1 could not open the device: libusb is asked again, since libftdi1 drops its answer.
TFTStatus OpenFailureStatus(libusb_device* device, int result)
{
    if (result == kPermissionsInappropriate)
        return ftAccessDenied;
    if (result != kOpenFailed)
        return ftDeviceNotOpened;
    // libusb is asked to open the device itself to learn the reason. If that succeeds, the probe
    // handle is closed at once and the failure stays ftDeviceNotOpened; an access error or a
    // vanished device maps to its own status.
    libusb_device_handle* handle = nullptr;
    const int opened = libusb_open(device, &handle);
    if (opened == 0) {
        libusb_close(handle);
        return ftDeviceNotOpened;
    }
    if (opened == LIBUSB_ERROR_ACCESS)
        return ftAccessDenied;
    if (opened == LIBUSB_ERROR_NO_DEVICE)
        return ftDeviceNotFound;
    return ftDeviceNotOpened;
}

} // namespace

// One open bridge; its address is the handle, valid until Close erases it from FDevices.
class TLibFtdiDriver::TDevice {
public:
    explicit TDevice(TContextPtr context) : Context(std::move(context)) {}

    TContextPtr Context;
    std::uint32_t Type = 0;
    std::uint32_t Id = 0;
    std::string SerialNumber;
    std::string Description;
    std::uint32_t ReadTimeoutMs = DefaultReadTimeoutMs;
    std::uint32_t WriteTimeoutMs = DefaultWriteTimeoutMs;
    // Bytes a queue query took from the chip and no read has taken yet.
    std::vector<std::uint8_t> Pending;
};

TLibFtdiDriver::TLibFtdiDriver() = default;

// Closes the USB side of every bridge still open; the contexts are freed when FDevices is
// destroyed afterwards.
TLibFtdiDriver::~TLibFtdiDriver()
{
    for (const auto& device : FDevices)
        ftdi_usb_close(device->Context.get());
}

// Reports the device gone on libusb's no-device error, on libftdi1's own no-device code, or when
// the context holds no USB handle; otherwise it asks for the configuration, which also fails with
// no-device once the bridge is unplugged. Anything else is ftIoError.
TFTStatus TLibFtdiDriver::FailureStatus(const TDevice& device, int result)
{
    const libusb_device_handle* usb = device.Context->usb_dev;
    if (result == LIBUSB_ERROR_NO_DEVICE || result == kNoUsbDevice || !usb)
        return ftDeviceGone;
    int configuration = 0;
    if (libusb_get_configuration(device.Context->usb_dev, &configuration) == LIBUSB_ERROR_NO_DEVICE)
        return ftDeviceGone;
    return ftIoError;
}

// A linear search; every call but Open and Close starts here and answers ftInvalidHandle when it
// finds nothing, as for a handle already closed.
TLibFtdiDriver::TDevice* TLibFtdiDriver::Find(TFTHandle handle) const
{
    for (const auto& device : FDevices)
        if (device.get() == handle)
            return device.get();
    return nullptr;
}

TFTStatus TLibFtdiDriver::Open(int deviceIndex, TFTHandle* handle)
{
    if (!handle)
        return ftInvalidParameter;
    *handle = nullptr;
    // A negative index cannot match any listed device.
    if (deviceIndex < 0)
        return ftDeviceNotFound;
    TContextPtr context(ftdi_new());
    if (!context)
        return ftOtherError;

    TDeviceLists lists(context.get());
    // Also covers the case where no bridge is plugged in and the list is empty.
    if (static_cast<std::size_t>(deviceIndex) >= lists.Devices().size())
        return ftDeviceNotFound;
    libusb_device* usbDevice = lists.Devices()[static_cast<std::size_t>(deviceIndex)];
    // The kernel's serial driver lets go of the bridge while it is open and gets it back at the
    // close, so /dev/ttyUSB* returns for other programs.
    context->module_detach_mode = AUTO_DETACH_REATACH_SIO_MODULE;
    const int opened = ftdi_usb_open_dev(context.get(), usbDevice);
    if (opened < 0)
        return OpenFailureStatus(usbDevice, opened);

    // From here the TDevice owns the context; an early return would free it.
    auto device = std::make_unique<TDevice>(std::move(context));
    ftdi_context* ftdi = device->Context.get();
    device->Type = static_cast<std::uint32_t>(ftdi->type);
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(usbDevice, &descriptor) == 0)
        device->Id = static_cast<std::uint32_t>(descriptor.idVendor) << 16 | descriptor.idProduct;
    char serialNumber[ftSerialNumberSize] = {};
    char description[ftDescriptionSize] = {};
    // The open device stays open: this variant of the string query does not close it.
    if (ftdi_usb_get_strings2(ftdi, usbDevice, nullptr, 0, description, sizeof description, serialNumber,
                              sizeof serialNumber) == 0) {
        // strnlen bounds the length in case a string comes back unterminated. If the string query
        // fails, both strings stay empty and the open still succeeds.
        device->SerialNumber.assign(serialNumber, strnlen(serialNumber, sizeof serialNumber));
        device->Description.assign(description, strnlen(description, sizeof description));
    }
    *handle = device.get();
    FDevices.push_back(std::move(device));
    return ftOk;
}

TFTStatus TLibFtdiDriver::GetDeviceInfo(TFTHandle handle, std::uint32_t* deviceType, std::uint32_t* deviceId,
                                        char* serialNumber, char* description)
{
    const TDevice* device = Find(handle);
    if (!device)
        return ftInvalidHandle;
    if (deviceType)
        *deviceType = device->Type;
    if (deviceId)
        *deviceId = device->Id;
    if (serialNumber)
        CopyTerminated(serialNumber, ftSerialNumberSize, device->SerialNumber);
    if (description)
        CopyTerminated(description, ftDescriptionSize, device->Description);
    return ftOk;
}

TFTStatus TLibFtdiDriver::SetBaudRate(TFTHandle handle, std::uint32_t baudRate)
{
    TDevice* device = Find(handle);
    if (!device)
        return ftInvalidHandle;
    // libftdi1 takes an int, so 0 and values above INT_MAX are refused before the call.
    if (baudRate == 0 || baudRate > INT_MAX)
        return ftInvalidParameter;
    const int result = ftdi_set_baudrate(device->Context.get(), static_cast<int>(baudRate));
    // Mapped to ftInvalidParameter rather than through FailureStatus, so an unreachable rate is
    // not taken for an I/O error or a lost device.
    if (result == -1) // a rate the chip cannot make
        return ftInvalidParameter;
    return result < 0 ? FailureStatus(*device, result) : ftOk;
}

TFTStatus TLibFtdiDriver::SetDataCharacteristics(TFTHandle handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                                 std::uint8_t parity)
{
    TDevice* device = Find(handle);
    if (!device)
        return ftInvalidHandle;
    // Stop bits 0, 1 and 2 mean one, one and a half, and two. Parity 0 to 4 is cast straight to
    // libftdi1's none, odd, even, mark and space.
    if ((wordLength != 7 && wordLength != 8) || stopBits > 2 || parity > 4)
        return ftInvalidParameter;
    const auto bits = wordLength == 8 ? BITS_8 : BITS_7;
    const auto stop = stopBits == 0 ? STOP_BIT_1 : stopBits == 1 ? STOP_BIT_15 : STOP_BIT_2;
    const auto parityType = static_cast<ftdi_parity_type>(parity);
    const int result = ftdi_set_line_property(device->Context.get(), bits, stop, parityType);
    return result < 0 ? FailureStatus(*device, result) : ftOk;
}

TFTStatus TLibFtdiDriver::SetFlowControl(TFTHandle handle, std::uint16_t flowControl, std::uint8_t xon,
                                         std::uint8_t xoff)
{
    TDevice* device = Find(handle);
    if (!device)
        return ftInvalidHandle;
    ftdi_context* ftdi = device->Context.get();
    int result;
    // Only the four exact values are accepted, so a combination such as ftFlowRtsCts |
    // ftFlowDtrDsr is refused.
    switch (flowControl) {
    case ftFlowNone: result = ftdi_setflowctrl(ftdi, SIO_DISABLE_FLOW_CTRL); break;
    case ftFlowRtsCts: result = ftdi_setflowctrl(ftdi, SIO_RTS_CTS_HS); break;
    case ftFlowDtrDsr: result = ftdi_setflowctrl(ftdi, SIO_DTR_DSR_HS); break;
    case ftFlowXonXoff: result = ftdi_setflowctrl_xonxoff(ftdi, xon, xoff); break;
    default: return ftInvalidParameter;
    }
    return result < 0 ? FailureStatus(*device, result) : ftOk;
}

TFTStatus TLibFtdiDriver::SetTimeouts(TFTHandle handle, std::uint32_t readTimeout, std::uint32_t writeTimeout)
{
    TDevice* device = Find(handle);
    if (!device)
        return ftInvalidHandle;
    // 0 falls back to the default, keeping the interface's rule that no call waits for ever.
    device->ReadTimeoutMs = readTimeout != 0 ? readTimeout : DefaultReadTimeoutMs;
    device->WriteTimeoutMs = writeTimeout != 0 ? writeTimeout : DefaultWriteTimeoutMs;
    return ftOk;
}

TFTStatus TLibFtdiDriver::Close(TFTHandle handle)
{
    // Erasing destroys the TDevice and frees its context, so a second Close of the same handle
    // answers ftInvalidHandle.
    const auto found = std::find_if(FDevices.begin(), FDevices.end(),
                                    [handle](const auto& device) { return device.get() == handle; });
    if (found == FDevices.end())
        return ftInvalidHandle;
    // Fails only to release the interface of a device that is gone; the USB handle is closed anyway.
    ftdi_usb_close((*found)->Context.get());
    FDevices.erase(found);
    return ftOk;
}

TFTStatus TLibFtdiDriver::Read(TFTHandle handle, void* buffer, std::uint32_t count, std::uint32_t* got)
{
    // Zeroed first so that even an early failure reports a count.
    if (got)
        *got = 0;
    TDevice* device = Find(handle);
    if (!device)
        return ftInvalidHandle;
    if (count != 0 && !buffer)
        return ftInvalidParameter;
    auto* target = static_cast<unsigned char*>(buffer);

    // Pending bytes come first and in order: with 10 pending and count 4, four are copied and six
    // stay for the next read.
    const std::uint32_t fromPending = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(device->Pending.size()));
    std::copy_n(device->Pending.begin(), fromPending, target);
    device->Pending.erase(device->Pending.begin(), device->Pending.begin() + fromPending);
    std::uint32_t received = fromPending;

    // libftdi1 hands over what came and returns when the chip has nothing more, at the latest
    // after its latency time, so this loop sleeps in USB transfers rather than spinning.
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole call; each ftdi_read_data gets only the time still left as its
    // USB time-out.
    const auto deadline = Clock::now() + std::chrono::milliseconds(device->ReadTimeoutMs);
    ftdi_context* ftdi = device->Context.get();
    while (received < count) {
        // Whole milliseconds are counted, so under 1 ms left truncates to 0 and ends the loop with
        // a short read.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        ftdi->usb_read_timeout = static_cast<int>(std::min<long long>(left, INT_MAX));
        const int n = ftdi_read_data(ftdi, target + received, ClampToInt(count - received));
        if (n == LIBUSB_ERROR_TIMEOUT) // the time is up: a short read, not a failure
            break;
        if (n < 0) {
            if (got)
                *got = received;
            // The bytes already placed in the buffer are reported along with the failure.
            return FailureStatus(*device, n);
        }
        received += static_cast<std::uint32_t>(n);
    }
    if (got)
        *got = received;
    return ftOk;
}

TFTStatus TLibFtdiDriver::Write(TFTHandle handle, const void* data, std::uint32_t count, std::uint32_t* written)
{
    if (written)
        *written = 0;
    TDevice* device = Find(handle);
    if (!device)
        return ftInvalidHandle;
    if (count != 0 && !data)
        return ftInvalidParameter;
    // Piece by piece, so the whole write keeps to the time-out and a failure still tells how much
    // went out.
    const auto* source = static_cast<const unsigned char*>(data);
    ftdi_context* ftdi = device->Context.get();
    // Pieces have libftdi1's write chunk size, at least 1 byte.
    const std::uint32_t pieceSize = std::max(1u, ftdi->writebuffer_chunksize);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(device->WriteTimeoutMs);
    std::uint32_t sent = 0;
    // If the deadline passes between pieces, the loop ends and the call returns ftOk with *written
    // below count; only a failing transfer returns an error.
    while (sent < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        // Straight to libusb rather than through ftdi_write_data, which forgets how much of a
        // piece went out when the time runs out part-way.
        int moved = 0;
        // in_ep is the endpoint libftdi1's own writes use.
        const int result =
            libusb_bulk_transfer(ftdi->usb_dev, static_cast<unsigned char>(ftdi->in_ep),
                                 const_cast<unsigned char*>(source + sent),
                                 ClampToInt(std::min(count - sent, pieceSize)), &moved,
                                 static_cast<unsigned int>(std::min<long long>(left, INT_MAX)));
        // The moved bytes are added before the result is checked, so a piece cut short still
        // counts what went out.
        sent += static_cast<std::uint32_t>(std::max(moved, 0));
        if (result < 0) { // a time-out is a failure like any other
            if (written)
                *written = sent;
            return FailureStatus(*device, result);
        }
    }
    if (written)
        *written = sent;
    return ftOk;
}

TFTStatus TLibFtdiDriver::Purge(TFTHandle handle, std::uint32_t mask)
{
    TDevice* device = Find(handle);
    if (!device)
        return ftInvalidHandle;
    // Any other bit is refused; a mask of 0 does nothing and returns ftOk.
    if ((mask & ~(ftPurgeRx | ftPurgeTx)) != 0)
        return ftInvalidParameter;
    int result = 0;
    if (mask & ftPurgeRx) {
        // Bytes already taken from the chip into Pending are dropped along with the chip's receive
        // buffer.
        device->Pending.clear();
        // std::min keeps a failure from either flush, while both flushes still run.
        result = std::min(result, ftdi_tciflush(device->Context.get()));
    }
    if (mask & ftPurgeTx)
        result = std::min(result, ftdi_tcoflush(device->Context.get()));
    return result < 0 ? FailureStatus(*device, result) : ftOk;
}

TFTStatus TLibFtdiDriver::GetQueueStatus(TFTHandle handle, std::uint32_t* count)
{
    TDevice* device = Find(handle);
    if (!device)
        return ftInvalidHandle;
    if (!count)
        return ftInvalidParameter;
    // The chip answers a bulk read within its latency time (16 ms by default), with or without data.
    constexpr int PollTimeoutMs = 100;
    ftdi_context* ftdi = device->Context.get();
    ftdi->usb_read_timeout = PollTimeoutMs;
    unsigned char chunk[4096];
    // Up to 4096 bytes are taken from the chip into Pending, so asking for the queue consumes data
    // that a later Read then delivers.
    const int n = ftdi_read_data(ftdi, chunk, sizeof chunk);
    // A time-out only means nothing came; the count is then what is already held.
    if (n < 0 && n != LIBUSB_ERROR_TIMEOUT)
        return FailureStatus(*device, n);
    if (n > 0)
        device->Pending.insert(device->Pending.end(), chunk, chunk + n);
    *count = static_cast<std::uint32_t>(device->Pending.size()) + ftdi->readbuffer_remaining;
    return ftOk;
}

} // namespace Vo::Link
