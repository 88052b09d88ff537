/*
 * Builds the bytes a host reads when it enumerates the bridge: the device descriptor, one
 * configuration carrying its interface and both bulk endpoints, the two joined as sysfs shows
 * them, and the string descriptors. The three texts come from the struct's fields, so a test can
 * give the bridge another identity.
 */
#include "FT232RDescriptors.h"

namespace Vo::Usb {

namespace {

constexpr std::uint8_t kManufacturerIndex = 1;
constexpr std::uint8_t kProductIndex = 2;
constexpr std::uint8_t kSerialNumberIndex = 3;
constexpr std::uint16_t kMaxPacket = 64;

std::uint8_t Low(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint8_t High(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }

// USB strings are UTF-16LE; ours are ASCII.
std::vector<std::uint8_t> StringDescriptor(const std::string& text)
{
    // The first byte counts the two header bytes plus two per character, so "FTDI" gives 10 bytes.
    // The text must stay within 126 characters for that count to fit in its byte.
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(2 + 2 * text.size()), 0x03};
    for (const char c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        bytes.push_back(0);
    }
    return bytes;
}

} // namespace

std::vector<std::uint8_t> TFT232RDescriptors::Device() const
{
    return {18,   0x01,                                        // length, device
            0x00, 0x02,                                        // USB 2.0
            0x00, 0x00, 0x00,                                  // class in the interface
            8,                                                 // endpoint 0 packet size
            Low(kVendorId), High(kVendorId), Low(kProductId), High(kProductId),
            Low(kDeviceRelease), High(kDeviceRelease),
            kManufacturerIndex, kProductIndex, kSerialNumberIndex,
            1};                                                // configurations
}

std::vector<std::uint8_t> TFT232RDescriptors::Configuration() const
{
    // wTotalLength covers all 32 bytes returned below: the 9-byte configuration and interface
    // headers and two 7-byte endpoint descriptors.
    constexpr std::uint16_t total = 9 + 9 + 7 + 7;
    return {9, 0x02, Low(total), High(total), 1, kConfigurationValue, 0,
            0xA0, 45,                                          // bus powered, remote wake-up, 90 mA
            9, 0x04, 0, 0, 2, 0xFF, 0xFF, 0xFF, kProductIndex, // interface 0: vendor specific
            7, 0x05, kEndpointIn, 0x02, Low(kMaxPacket), High(kMaxPacket), 0,
            7, 0x05, kEndpointOut, 0x02, Low(kMaxPacket), High(kMaxPacket), 0};
}

std::vector<std::uint8_t> TFT232RDescriptors::SysfsDescriptors() const
{
    // The 18 device bytes come first, followed by the 32 bytes of the configuration, 50 bytes in
    // all.
    std::vector<std::uint8_t> bytes = Device();
    const std::vector<std::uint8_t> configuration = Configuration();
    bytes.insert(bytes.end(), configuration.begin(), configuration.end());
    return bytes;
}

std::optional<std::vector<std::uint8_t>> TFT232RDescriptors::String(std::uint8_t index) const
{
    switch (index) {
    // Index 0 answers with the one language the strings are in, not with text.
    case 0: return std::vector<std::uint8_t>{4, 0x03, Low(kLanguageUsEnglish), High(kLanguageUsEnglish)};
    case kManufacturerIndex: return StringDescriptor(Manufacturer);
    case kProductIndex: return StringDescriptor(Description);
    case kSerialNumberIndex: return StringDescriptor(SerialNumber);
    default: return std::nullopt;
    }
}

} // namespace Vo::Usb
