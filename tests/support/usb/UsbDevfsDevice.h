#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "FT232RDescriptors.h"
#include "GLibPtr.h"
#include "UsbSetupPacket.h"

typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;

namespace Vo::Usb {

class TFT232RChip;

// The bridge's device node, /dev/bus/usb/BBB/DDD, as libusb sees it through usbdevfs. Answers
// the ioctls libusb sends: the capabilities, claiming and releasing the interface, asking for,
// detaching and re-attaching the kernel's serial driver (ftdi_sio, bound while nobody has
// detached it), setting the configuration, resetting, and the life of a transfer: submitted,
// reaped without waiting, discarded. Standard control requests are answered from the
// descriptors; vendor requests and bulk transfers go to the chip. Every transfer completes at
// once, except a bulk OUT that the chip does not take whole, which waits until it is discarded
// (telling how much of it went) or the chip takes the rest.
//
// Once unplugged, every request fails with ENODEV, as the kernel's do for a device that has
// gone; transfers still waiting end with ESHUTDOWN and can be reaped.
//
// umockdev calls the handler on a thread of its own.
class TUsbDevfsDevice {
public:
    TUsbDevfsDevice(const TFT232RDescriptors& descriptors, TFT232RChip& chip);
    ~TUsbDevfsDevice();
    TUsbDevfsDevice(const TUsbDevfsDevice&) = delete;
    TUsbDevfsDevice& operator=(const TUsbDevfsDevice&) = delete;

    // What umockdev attaches to the device node.
    UMockdevIoctlBase* Handler() const { return FHandler.get(); }

    void Unplug();
    bool IsInterfaceClaimed() const;
    bool IsKernelDriverBound() const;
    // Requests this emulation does not know, as "ioctl 0x...", for a test to assert none came.
    std::vector<std::string> UnknownRequests() const;

private:
    struct TUrb {
        TGObjectPtr<UMockdevIoctlData> Urb;    // the host's struct usbdevfs_urb
        TGObjectPtr<UMockdevIoctlData> Buffer; // the host's buffer of that transfer
        std::size_t Done = 0;                  // bytes of a bulk OUT the chip has taken
    };

    static gboolean OnIoctl(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, gpointer self);
    // Returns the ioctl's result; sets *error for a failure.
    long Handle(unsigned long request, UMockdevIoctlData* argument, int* error);
    long Submit(UMockdevIoctlData* argument, int* error);
    long Reap(UMockdevIoctlData* argument, int* error);
    long Discard(UMockdevIoctlData* argument, int* error);
    long DriverIoctl(UMockdevIoctlData* argument, int* error);
    long GetDriver(UMockdevIoctlData* argument, int* error);
    long Claim(UMockdevIoctlData* argument, bool detachFirst, int* error);
    long Release(UMockdevIoctlData* argument, int* error);
    // Control transfer on endpoint 0: the length of the data stage, or -1 to stall.
    int Control(const TUsbSetupPacket& setup, std::uint8_t* data);
    int Standard(const TUsbSetupPacket& setup, std::uint8_t* data);
    void Complete(TUrb urb, int status, int actualLength);
    void RetryWaitingOut();

    const TFT232RDescriptors& FDescriptors;
    TFT232RChip& FChip;
    TGObjectPtr<UMockdevIoctlBase> FHandler;

    mutable std::mutex FLock;
    bool FUnplugged = false;
    bool FClaimed = false;
    bool FKernelDriverBound = true;
    std::uint8_t FConfiguration = TFT232RDescriptors::kConfigurationValue;
    std::deque<TUrb> FWaitingOut;
    std::deque<TUrb> FDone;
    std::vector<TUrb> FReaped; // kept until the reap that hands them back has completed
    std::vector<std::string> FUnknown;
};

} // namespace Vo::Usb
