/*
 * Plays a USB bridge through a umockdev testbed. PlugIn attaches an ioctl handler to a new device
 * node and then adds a udev record for it, while Unplug announces its removal and then removes it.
 * Each plug-in makes a fresh device object, and all of them are kept. The sysfs path and the
 * identity given at construction serve every plug-in.
 */
#include "EmulatedBridge.h"

#include <umockdev.h>

#include <cstdio>
#include <sys/stat.h>
#include <stdexcept>

namespace Vo::Usb {

namespace {

constexpr int kBus = 1;
// Where a bridge in the first port of the first controller sits.
constexpr char kSysPath[] = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1";

std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    // Two lowercase hex digits per byte, with no separators: {0x12, 0x01} gives "1201". pair holds
    // two digits and the terminator.
    std::string text;
    char pair[3];
    for (const std::uint8_t byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

} // namespace

TEmulatedBridge::TEmulatedBridge(TFT232RDescriptors identity)
    : FChip(FInstrument), FIdentity(std::move(identity)), FTestbed(umockdev_testbed_new()), FSysPath(kSysPath)
{
    PlugIn();
}

TEmulatedBridge::~TEmulatedBridge()
{
    // Done in the body, so the testbed goes before any member is destroyed.
    FTestbed.reset(); // stops the thread that calls the devices
}

void TEmulatedBridge::PlugIn()
{
    if (FPluggedIn)
        return;
    // Each plug-in takes the next device number, so a replugged bridge gets a new node.
    ++FAddress;
    char node[32];
    std::snprintf(node, sizeof node, "/dev/bus/usb/%03d/%03d", kBus, FAddress);
    FDeviceNode = node;
    FDevices.push_back(std::make_unique<TUsbDevfsDevice>(FIdentity, FChip));

    GError* error = nullptr;
    // The handler first, so that the node answers as soon as udev announces it.
    if (!umockdev_testbed_attach_ioctl(FTestbed.get(), FDeviceNode.c_str(), Device().Handler(), &error)) {
        // The GError is owned here so that it is freed once its message has been copied into the
        // exception.
        TGErrorPtr owned(error);
        throw std::runtime_error(std::string("cannot attach the emulated bridge: ") + owned->message);
    }
    // Paths are written without their /sys and /dev/ prefixes. With device number 2 the node is
    // /dev/bus/usb/001/002, so characters 13 to 15 give BUSNUM 001 and 17 to 19 give DEVNUM 002.
    // The escaped backslash-n ends each attribute value with a line end.
    const std::string record = "P: " + FSysPath.substr(4) + "\n" +
                               "N: " + FDeviceNode.substr(5) + "\n"
                               "E: SUBSYSTEM=usb\n"
                               "E: DEVTYPE=usb_device\n"
                               "E: DRIVER=usb\n"
                               "E: DEVNAME=" + FDeviceNode + "\n" +
                               "E: BUSNUM=" + FDeviceNode.substr(13, 3) + "\n" +
                               "E: DEVNUM=" + FDeviceNode.substr(17, 3) + "\n" +
                               "E: PRODUCT=403/6001/600\n"
                               "A: busnum=" + std::to_string(kBus) + "\\n\n" +
                               "A: devnum=" + std::to_string(FAddress) + "\\n\n" +
                               "A: speed=12\\n\n"
                               "A: bConfigurationValue=1\\n\n"
                               "A: idVendor=0403\\n\n"
                               "A: idProduct=6001\\n\n"
                               "A: manufacturer=" + FIdentity.Manufacturer + "\\n\n" +
                               "A: product=" + FIdentity.Description + "\\n\n" +
                               "A: serial=" + FIdentity.SerialNumber + "\\n\n" +
                               "H: descriptors=" + Hex(FIdentity.SysfsDescriptors()) + "\n";
    if (!umockdev_testbed_add_from_string(FTestbed.get(), record.c_str(), &error)) {
        TGErrorPtr owned(error);
        throw std::runtime_error(std::string("cannot add the emulated bridge: ") + owned->message);
    }
    FPluggedIn = true;
}

void TEmulatedBridge::Unplug()
{
    if (!FPluggedIn)
        return;
    // The device is told first, then the remove uevent goes out, then the device leaves the
    // testbed; a second call does nothing.
    Device().Unplug();
    umockdev_testbed_uevent(FTestbed.get(), FSysPath.c_str(), "remove");
    umockdev_testbed_remove_device(FTestbed.get(), FSysPath.c_str());
    FPluggedIn = false;
}

void TEmulatedBridge::SetNodeWritable(bool writable)
{
    // the node is a file of the testbed's own, which umockdev puts where the program looks
    const TGString root(umockdev_testbed_get_root_dir(FTestbed.get()));
    const std::string file = std::string(root.get()) + FDeviceNode;
    struct stat node {};
    // Only permission bits are kept, and a failed stat leaves 0, which throws. Making the node
    // writable adds only the owner's write bit, while the opposite clears all three: 0644 becomes
    // 0444.
    const mode_t mode = stat(file.c_str(), &node) == 0 ? node.st_mode & 07777 : 0;
    if (mode == 0 || chmod(file.c_str(), writable ? mode | S_IWUSR : mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) != 0)
        throw std::runtime_error("cannot change the mode of the emulated bridge's node " + file);
}

std::vector<std::string> TEmulatedBridge::UnknownRequests() const
{
    std::vector<std::string> all;
    // Gathers from every device made since construction, the unplugged ones too, in the order they
    // were plugged in.
    for (const auto& device : FDevices) {
        const std::vector<std::string> unknown = device->UnknownRequests();
        all.insert(all.end(), unknown.begin(), unknown.end());
    }
    return all;
}

} // namespace Vo::Usb
