/*
 * Answers the usbdevfs ioctls of one emulated device node through umockdev's ioctl handler.
 * OnIoctl passes each ioctl to Handle under FLock. Handle routes control transfers either to the
 * standard requests answered from the descriptors or to the chip, and bulk transfers to the chip's
 * endpoints. Each submitted URB is completed into FDone, except a bulk OUT the chip does not take
 * whole, which waits in FWaitingOut and is retried on each reap. Claim, kernel-driver and
 * configuration state live here, and after Unplug every request except reaping fails with ENODEV.
 */
#include "UsbDevfsDevice.h"

#include <linux/ioctl.h>
#include <linux/usb/ch9.h>
#include <linux/usbdevice_fs.h>
#include <umockdev.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "FT232RChip.h"

namespace Vo::Usb {

namespace {

constexpr char kKernelDriver[] = "ftdi_sio";
constexpr char kUsbfsDriver[] = "usbfs"; // how the kernel names a claim made through usbdevfs
constexpr std::uint8_t kInterface = 0;
// What a current kernel offers, less memory mapping and scatter-gather, which libusb need not use.
constexpr std::uint32_t kCapabilities = USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION |
                                        USBDEVFS_CAP_NO_PACKET_SIZE_LIM | USBDEVFS_CAP_REAP_AFTER_DISCONNECT;
constexpr std::size_t kSetupBytes = 8;

// The host memory an ioctl argument points to, copied here; changes go back when the ioctl
// completes.
TGObjectPtr<UMockdevIoctlData> Resolve(UMockdevIoctlData* data, std::size_t offset, std::size_t length)
{
    GError* error = nullptr;
    TGObjectPtr<UMockdevIoctlData> resolved(umockdev_ioctl_data_resolve(data, offset, length, &error));
    TGErrorPtr owned(error);
    return resolved;
}

template <typename T>
T* As(const TGObjectPtr<UMockdevIoctlData>& data)
{
    // Returns null when the resolved data is shorter than T, so a short argument is never read
    // past its end.
    return data && static_cast<std::size_t>(data->data_len) >= sizeof(T) ? reinterpret_cast<T*>(data->data)
                                                                          : nullptr;
}

long Fail(int* error, int code)
{
    *error = code;
    return -1;
}

} // namespace

TUsbDevfsDevice::TUsbDevfsDevice(const TFT232RDescriptors& descriptors, TFT232RChip& chip)
    : FDescriptors(descriptors), FChip(chip), FHandler(umockdev_ioctl_base_new())
{
    // The signal is connected with this object as its data, which the destructor uses to
    // disconnect it before the object goes.
    g_signal_connect_after(FHandler.get(), "handle-ioctl", G_CALLBACK(&TUsbDevfsDevice::OnIoctl), this);
}

TUsbDevfsDevice::~TUsbDevfsDevice()
{
    g_signal_handlers_disconnect_by_data(FHandler.get(), this);
}

gboolean TUsbDevfsDevice::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self)
{
    auto* device = static_cast<TUsbDevfsDevice*>(self);
    int error = 0;
    const long result = device->Handle(umockdev_ioctl_client_get_request(client),
                                       umockdev_ioctl_client_get_arg(client), &error);
    // Completing writes resolved argument memory back to the program, including any URB a reap
    // handed out. Only after that may FReaped let those URBs go.
    umockdev_ioctl_client_complete(client, result, error);
    std::lock_guard<std::mutex> guard(device->FLock);
    device->FReaped.clear(); // written back by the completion
    return TRUE;
}

long TUsbDevfsDevice::Handle(unsigned long request, UMockdevIoctlData* argument, int* error)
{
    std::lock_guard<std::mutex> guard(FLock);
    // Reaping is handled before the unplugged check, so a program can still collect URBs completed
    // before or by Unplug. Reap turns to ENODEV once none remain. Both reap forms answer at once,
    // with EAGAIN when nothing is done.
    if (request == USBDEVFS_REAPURBNDELAY || request == USBDEVFS_REAPURB)
        return Reap(argument, error);
    if (FUnplugged)
        return Fail(error, ENODEV);

    switch (request) {
    case USBDEVFS_GET_CAPABILITIES: {
        const auto capabilities = Resolve(argument, 0, sizeof(std::uint32_t));
        if (!capabilities)
            return Fail(error, EFAULT);
        *As<std::uint32_t>(capabilities) = kCapabilities;
        return 0;
    }
    case USBDEVFS_SUBMITURB: return Submit(argument, error);
    case USBDEVFS_DISCARDURB: return Discard(argument, error);
    case USBDEVFS_CLAIMINTERFACE: return Claim(argument, false, error);
    case USBDEVFS_DISCONNECT_CLAIM: return Claim(argument, true, error);
    case USBDEVFS_RELEASEINTERFACE: return Release(argument, error);
    case USBDEVFS_GETDRIVER: return GetDriver(argument, error);
    case USBDEVFS_IOCTL: return DriverIoctl(argument, error);
    case USBDEVFS_SETCONFIGURATION: {
        const auto value = Resolve(argument, 0, sizeof(unsigned int));
        if (!value)
            return Fail(error, EFAULT);
        if (FClaimed)
            return Fail(error, EBUSY);
        FConfiguration = static_cast<std::uint8_t>(*As<unsigned int>(value));
        return 0;
    }
    case USBDEVFS_RESET:
    case USBDEVFS_CLEAR_HALT:
    case USBDEVFS_RESETEP: return 0;
    // The speed goes back as the ioctl's result, not through the argument.
    case USBDEVFS_GET_SPEED: return USB_SPEED_FULL;
    default: {
        char text[40];
        std::snprintf(text, sizeof text, "ioctl 0x%lx", request);
        FUnknown.emplace_back(text);
        return Fail(error, ENOTTY);
    }
    }
}

long TUsbDevfsDevice::Submit(UMockdevIoctlData* argument, int* error)
{
    TUrb urb;
    // The header is copied first. Its buffer field is then resolved as a pointer inside that copy,
    // so changes to the buffer return to the program's own memory.
    urb.Urb = Resolve(argument, 0, sizeof(usbdevfs_urb));
    auto* header = As<usbdevfs_urb>(urb.Urb);
    if (!header || header->buffer_length < 0)
        return Fail(error, EFAULT);
    const auto length = static_cast<std::size_t>(header->buffer_length);
    if (length > 0) {
        urb.Buffer = Resolve(urb.Urb.get(), offsetof(usbdevfs_urb, buffer), length);
        if (!urb.Buffer)
            return Fail(error, EFAULT);
    }
    std::uint8_t* bytes = urb.Buffer ? urb.Buffer->data : nullptr;

    switch (header->type) {
    case USBDEVFS_URB_TYPE_CONTROL: {
        // A control buffer starts with the 8-byte setup packet, and wLength must fit in what
        // follows it. A 9-byte read of the configuration therefore needs a buffer of at least 17
        // bytes.
        if (header->endpoint != 0 || length < kSetupBytes)
            return Fail(error, EINVAL);
        const TUsbSetupPacket setup = TUsbSetupPacket::FromBytes(bytes);
        if (setup.Length > length - kSetupBytes)
            return Fail(error, EINVAL);
        const int n = Control(setup, bytes + kSetupBytes);
        // A stalled request completes with -EPIPE rather than failing the submit. actual_length
        // counts only the data after the setup packet: the reply's size for IN, and wLength for
        // OUT.
        if (n < 0)
            Complete(std::move(urb), -EPIPE, 0);
        else
            Complete(std::move(urb), 0, setup.IsIn() ? n : setup.Length);
        return 0;
    }
    case USBDEVFS_URB_TYPE_BULK:
        // The kernel lets a program use an interface only while its own driver lets go of it.
        if (FKernelDriverBound)
            return Fail(error, EBUSY);
        if (header->endpoint == TFT232RDescriptors::kEndpointIn) {
            // A bulk IN completes at once, carrying at least the status bytes when the buffer
            // holds two.
            const std::size_t n = FChip.BulkIn(bytes, length);
            Complete(std::move(urb), 0, static_cast<int>(n));
        } else if (header->endpoint == TFT232RDescriptors::kEndpointOut) {
            // A bulk OUT completes only when the chip takes every byte. Otherwise it waits in
            // FWaitingOut, with Done recording how many bytes were taken.
            urb.Done = FChip.BulkOut(bytes, length);
            if (urb.Done == length)
                Complete(std::move(urb), 0, static_cast<int>(length));
            else
                FWaitingOut.push_back(std::move(urb));
        } else {
            return Fail(error, ENOENT);
        }
        return 0;
    default: return Fail(error, EINVAL);
    }
}

// Sets the status and length in the header copy, which goes back to the program when a reap hands
// this URB out.
void TUsbDevfsDevice::Complete(TUrb urb, int status, int actualLength)
{
    auto* header = As<usbdevfs_urb>(urb.Urb);
    header->status = status;
    header->actual_length = actualLength;
    FDone.push_back(std::move(urb));
}

void TUsbDevfsDevice::RetryWaitingOut()
{
    // Waiting URBs are retried in order, stopping at the first one still short, so a later OUT
    // cannot overtake it. After TakeOnly(10), a 64-byte URB with Done 10 completes with length 64
    // at the first reap after SetTakesBytes(true).
    while (!FWaitingOut.empty()) {
        TUrb& urb = FWaitingOut.front();
        const auto* header = As<usbdevfs_urb>(urb.Urb);
        const auto length = static_cast<std::size_t>(header->buffer_length);
        urb.Done += FChip.BulkOut(urb.Buffer->data + urb.Done, length - urb.Done);
        if (urb.Done < length)
            return;
        TUrb taken = std::move(urb);
        FWaitingOut.pop_front();
        Complete(std::move(taken), 0, static_cast<int>(length));
    }
}

long TUsbDevfsDevice::Reap(UMockdevIoctlData* argument, int* error)
{
    if (!FUnplugged)
        RetryWaitingOut();
    if (FDone.empty())
        return Fail(error, FUnplugged ? ENODEV : EAGAIN);
    const auto pointer = Resolve(argument, 0, sizeof(void*));
    if (!pointer)
        return Fail(error, EFAULT);
    TUrb urb = std::move(FDone.front());
    FDone.pop_front();
    // Stores the program's own URB address in the slot the program passed. That URB's copy goes
    // back when this reap completes, and FReaped keeps it alive until then.
    umockdev_ioctl_data_set_ptr(pointer.get(), 0, urb.Urb.get());
    FReaped.push_back(std::move(urb));
    return 0;
}

long TUsbDevfsDevice::Discard(UMockdevIoctlData* argument, int* error)
{
    // The argument is the program's URB address itself, read as a value and compared with each
    // waiting URB's client address. Only a bulk OUT that is still waiting can be found.
    if (!argument || argument->data_len < static_cast<int>(sizeof(gulong)))
        return Fail(error, EFAULT);
    gulong address = 0;
    std::memcpy(&address, argument->data, sizeof address);
    const auto found = std::find_if(FWaitingOut.begin(), FWaitingOut.end(),
                                    [address](const TUrb& urb) { return urb.Urb->client_addr == address; });
    if (found == FWaitingOut.end())
        return Fail(error, EINVAL); // already done: nothing to discard
    TUrb urb = std::move(*found);
    FWaitingOut.erase(found);
    const int done = static_cast<int>(urb.Done);
    // Completes with -ENOENT, using the bytes already taken as its length. The program then reaps
    // it like any other URB.
    Complete(std::move(urb), -ENOENT, done);
    return 0;
}

long TUsbDevfsDevice::GetDriver(UMockdevIoctlData* argument, int* error)
{
    const auto data = Resolve(argument, 0, sizeof(usbdevfs_getdriver));
    auto* query = As<usbdevfs_getdriver>(data);
    if (!query)
        return Fail(error, EFAULT);
    if (query->interface != kInterface)
        return Fail(error, EINVAL);
    // Reports ftdi_sio while the kernel driver holds the interface, usbfs while a program claims
    // it, and ENODATA when neither does.
    const char* driver = FKernelDriverBound ? kKernelDriver : FClaimed ? kUsbfsDriver : nullptr;
    if (!driver)
        return Fail(error, ENODATA);
    std::snprintf(query->driver, sizeof query->driver, "%s", driver);
    return 0;
}

long TUsbDevfsDevice::DriverIoctl(UMockdevIoctlData* argument, int* error)
{
    const auto data = Resolve(argument, 0, sizeof(usbdevfs_ioctl));
    const auto* command = As<usbdevfs_ioctl>(data);
    if (!command)
        return Fail(error, EFAULT);
    if (command->ifno != kInterface)
        return Fail(error, EINVAL);
    switch (static_cast<unsigned long>(command->ioctl_code)) {
    case USBDEVFS_DISCONNECT:
        if (!FKernelDriverBound)
            return Fail(error, ENODATA);
        FKernelDriverBound = false;
        return 0;
    case USBDEVFS_CONNECT:
        // The kernel binds its driver only to an interface nobody holds, and then answers 1.
        if (FKernelDriverBound || FClaimed)
            return 0;
        FKernelDriverBound = true;
        return 1;
    default: return Fail(error, ENOTTY);
    }
}

long TUsbDevfsDevice::Claim(UMockdevIoctlData* argument, bool detachFirst, int* error)
{
    unsigned int interface = 0;
    if (detachFirst) {
        const auto data = Resolve(argument, 0, sizeof(usbdevfs_disconnect_claim));
        const auto* request = As<usbdevfs_disconnect_claim>(data);
        if (!request)
            return Fail(error, EFAULT);
        interface = request->interface;
        const bool named = std::strncmp(request->driver, kKernelDriver, sizeof request->driver) == 0;
        // Without flags, a bound driver is always detached. IF_DRIVER detaches only when the
        // passed name matches ftdi_sio, and EXCEPT_DRIVER only when it does not. IF_DRIVER naming
        // usbfs therefore leaves the driver bound and ends in EBUSY below.
        bool detach = FKernelDriverBound;
        if (request->flags & USBDEVFS_DISCONNECT_CLAIM_IF_DRIVER)
            detach = detach && named;
        if (request->flags & USBDEVFS_DISCONNECT_CLAIM_EXCEPT_DRIVER)
            detach = detach && !named;
        if (interface == kInterface && detach)
            FKernelDriverBound = false;
    } else {
        const auto data = Resolve(argument, 0, sizeof(unsigned int));
        if (!data)
            return Fail(error, EFAULT);
        interface = *As<unsigned int>(data);
    }
    if (interface != kInterface)
        return Fail(error, ENOENT);
    // A plain claim fails while the kernel driver is bound, so a program must detach it first.
    // Claiming an interface that is already claimed succeeds.
    if (FKernelDriverBound)
        return Fail(error, EBUSY);
    FClaimed = true;
    return 0;
}

long TUsbDevfsDevice::Release(UMockdevIoctlData* argument, int* error)
{
    const auto data = Resolve(argument, 0, sizeof(unsigned int));
    if (!data)
        return Fail(error, EFAULT);
    if (*As<unsigned int>(data) != kInterface || !FClaimed)
        return Fail(error, EINVAL);
    FClaimed = false;
    return 0;
}

int TUsbDevfsDevice::Control(const TUsbSetupPacket& setup, std::uint8_t* data)
{
    // Standard requests are answered here from the descriptors. Class and vendor requests go to
    // the chip, which stalls all but vendor ones.
    if (setup.IsStandard())
        return Standard(setup, data);
    return FChip.Control(setup, data);
}

int TUsbDevfsDevice::Standard(const TUsbSetupPacket& setup, std::uint8_t* data)
{
    // The reply is cut to wLength. A host reading the first 9 bytes of the configuration gets its
    // header, with a total length of 32, and can then ask for all of it.
    const auto reply = [&](const std::vector<std::uint8_t>& bytes) {
        const std::size_t n = std::min<std::size_t>(bytes.size(), setup.Length);
        std::copy_n(bytes.begin(), n, data);
        return static_cast<int>(n);
    };
    switch (setup.Request) {
    case USB_REQ_GET_DESCRIPTOR: {
        const auto index = static_cast<std::uint8_t>(setup.Value & 0xFF);
        switch (setup.Value >> 8) {
        case USB_DT_DEVICE: return reply(FDescriptors.Device());
        case USB_DT_CONFIG: return index == 0 ? reply(FDescriptors.Configuration()) : -1;
        case USB_DT_STRING: {
            const auto text = FDescriptors.String(index);
            return text ? reply(*text) : -1;
        }
        default: return -1;
        }
    }
    case USB_REQ_GET_STATUS: return reply({0, 0});
    case USB_REQ_GET_CONFIGURATION: return reply({FConfiguration});
    // Unlike the SETCONFIGURATION ioctl, this stores the low byte of wValue even while the
    // interface is claimed.
    case USB_REQ_SET_CONFIGURATION: FConfiguration = static_cast<std::uint8_t>(setup.Value); return 0;
    case USB_REQ_CLEAR_FEATURE:
    case USB_REQ_SET_FEATURE: return 0;
    default: return -1;
    }
}

void TUsbDevfsDevice::Unplug()
{
    std::lock_guard<std::mutex> guard(FLock);
    FUnplugged = true;
    // Waiting OUT URBs complete with -ESHUTDOWN and the bytes already taken. A program reaping
    // after the pull collects them before it gets ENODEV.
    while (!FWaitingOut.empty()) {
        TUrb urb = std::move(FWaitingOut.front());
        FWaitingOut.pop_front();
        const int done = static_cast<int>(urb.Done);
        Complete(std::move(urb), -ESHUTDOWN, done);
    }
}

bool TUsbDevfsDevice::IsInterfaceClaimed() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FClaimed;
}

bool TUsbDevfsDevice::IsKernelDriverBound() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FKernelDriverBound;
}

std::vector<std::string> TUsbDevfsDevice::UnknownRequests() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FUnknown;
}

} // namespace Vo::Usb
