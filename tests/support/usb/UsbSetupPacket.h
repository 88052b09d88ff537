/*
 * Decodes the setup stage of a control transfer into its five fields and classifies it by
 * direction and by type.
 */
#pragma once

#include <cstdint>

namespace Vo::Usb {

// The eight bytes that open every control transfer, little-endian on the wire.
struct TUsbSetupPacket {
    static constexpr std::uint8_t kDirectionIn = 0x80;
    static constexpr std::uint8_t kTypeMask = 0x60;
    static constexpr std::uint8_t kTypeStandard = 0x00;
    static constexpr std::uint8_t kTypeVendor = 0x40;

    std::uint8_t RequestType = 0;
    std::uint8_t Request = 0;
    std::uint16_t Value = 0;
    std::uint16_t Index = 0;
    std::uint16_t Length = 0;

    // Reads exactly eight bytes, which the caller must supply. Each 16-bit field is low byte
    // first, so bytes 2 and 3 of 0x34, 0x12 give a Value of 0x1234.
    static TUsbSetupPacket FromBytes(const std::uint8_t* bytes)
    {
        TUsbSetupPacket setup;
        setup.RequestType = bytes[0];
        setup.Request = bytes[1];
        setup.Value = static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8);
        setup.Index = static_cast<std::uint16_t>(bytes[4] | bytes[5] << 8);
        setup.Length = static_cast<std::uint16_t>(bytes[6] | bytes[7] << 8);
        return setup;
    }
    bool IsIn() const { return (RequestType & kDirectionIn) != 0; }
    // Only bits 5 and 6 decide the type, so a RequestType of 0xC0 masks to 0x40: it is a vendor
    // request, and IsIn is also true.
    bool IsVendor() const { return (RequestType & kTypeMask) == kTypeVendor; }
    bool IsStandard() const { return (RequestType & kTypeMask) == kTypeStandard; }
};

} // namespace Vo::Usb
