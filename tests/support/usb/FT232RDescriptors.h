#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vo::Usb {

// What the bridge tells the host about itself: the FT232R's device and configuration
// descriptors (0403:6001, one vendor-specific interface with bulk IN 0x81 and bulk OUT 0x02 of
// 64 bytes, bus powered) and its strings (manufacturer, description, serial number).
struct TFT232RDescriptors {
    static constexpr std::uint16_t kVendorId = 0x0403;
    static constexpr std::uint16_t kProductId = 0x6001;
    static constexpr std::uint16_t kDeviceRelease = 0x0600; // what tells an FT232R from its elders
    static constexpr std::uint8_t kConfigurationValue = 1;
    static constexpr std::uint8_t kEndpointIn = 0x81;
    static constexpr std::uint8_t kEndpointOut = 0x02;
    static constexpr std::uint16_t kLanguageUsEnglish = 0x0409;

    std::string Manufacturer = "FTDI";
    std::string Description = "FT232R USB UART";
    std::string SerialNumber = "KV0001A7";

    std::vector<std::uint8_t> Device() const;
    std::vector<std::uint8_t> Configuration() const; // with its interface and endpoints
    // As the kernel shows them in sysfs: the device descriptor, then the configuration.
    std::vector<std::uint8_t> SysfsDescriptors() const;
    // String descriptor 0 lists the languages; 1 to 3 are the strings above. Nothing for any
    // other index.
    std::optional<std::vector<std::uint8_t>> String(std::uint8_t index) const;
};

} // namespace Vo::Usb
