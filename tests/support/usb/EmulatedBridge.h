#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FT232RChip.h"
#include "FT232RDescriptors.h"
#include "GLibPtr.h"
#include "UsbDevfsDevice.h"
#include "sim/SimInstrument.h"

typedef struct _UMockdevTestbed UMockdevTestbed;

namespace Vo::Usb {

// One FT232R bridge on a umockdev testbed, with the simulated instrument behind it: its sysfs
// entries and device node as udev and libusb find them, and the node's ioctls answered by the
// emulation. A program sees it when it runs under umockdev's preload library with the testbed's
// folder in UMOCKDEV_DIR, which creating the testbed sets for this process and its children.
// One at a time per process.
class TEmulatedBridge {
public:
    explicit TEmulatedBridge(TFT232RDescriptors identity = {});
    ~TEmulatedBridge();
    TEmulatedBridge(const TEmulatedBridge&) = delete;
    TEmulatedBridge& operator=(const TEmulatedBridge&) = delete;

    Sim::TSimInstrument& Instrument() { return FInstrument; }
    TFT232RChip& Chip() { return FChip; }
    const TFT232RDescriptors& Identity() const { return FIdentity; }
    // The device as it is plugged in now (after Unplug, the one that went).
    TUsbDevfsDevice& Device() { return *FDevices.back(); }
    const std::string& DeviceNode() const { return FDeviceNode; }
    bool IsPluggedIn() const { return FPluggedIn; }
    // The requests no device of this bridge knew, for a test to assert none came.
    std::vector<std::string> UnknownRequests() const;

    // The cable pulled: the device's sysfs entries and node go, and a program that still holds
    // the node gets ENODEV for everything it asks.
    void Unplug();
    // Plugged in again: a new device address, the kernel's serial driver bound again, the same
    // instrument behind it.
    void PlugIn();
    // Without the udev rule that hands the bridge to the plugdev group, its node lets an ordinary
    // user read it but not write to it, and libusb opens it for both. false makes the node so for
    // whoever is held to file modes (root is not, unless THeldToFileModes); true gives its mode back.
    void SetNodeWritable(bool writable);

private:
    Sim::TSimInstrument FInstrument;
    TFT232RChip FChip;
    const TFT232RDescriptors FIdentity;
    // Every device this bridge has been, so that a program holding the node of a pulled one
    // still gets its answers; outlives the testbed that calls them.
    std::vector<std::unique_ptr<TUsbDevfsDevice>> FDevices;
    TGObjectPtr<UMockdevTestbed> FTestbed;
    std::string FSysPath;
    std::string FDeviceNode;
    int FAddress = 1;
    bool FPluggedIn = false;
};

} // namespace Vo::Usb
