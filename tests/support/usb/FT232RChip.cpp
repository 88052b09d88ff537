/*
 * Emulates the bridge chip's USB side. Control records each vendor request, and Vendor either
 * applies it to FSettings or answers it. BulkOut passes host bytes to the instrument within the
 * room FRoom leaves, and BulkIn packs the instrument's pending answer into packets that each start
 * with the status bytes. Every public method takes FLock, and the instrument is called while that
 * lock is held.
 */
#include "FT232RChip.h"

#include <algorithm>
#include <cmath>

#include "sim/SimInstrument.h"

namespace Vo::Usb {

namespace {

// The chip's divisor is counted in eighths; the three fraction bits travel in a code of their own.
constexpr std::uint8_t kEighthsOfCode[8] = {0, 4, 2, 1, 3, 5, 6, 7};
constexpr std::uint32_t kBaseClock = 3000000; // 48 MHz / 16
// When FRoom holds this value, BulkOut never counts it down, so the chip takes every byte.
constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

} // namespace

TFT232RChip::TFT232RChip(Sim::TSimInstrument& instrument) : FInstrument(instrument) {}

// The 17-bit divisor is wValue with bit 0 of wIndex placed above it. Its low 14 bits count whole
// steps, and bits 14 to 16 pick the eighths through kEighthsOfCode. For example, wValue 26 with
// wIndex 0 gives code 0 and 26 * 8 = 208 eighths, so 3000000 * 8 / 208 rounds to 115385.
std::uint32_t TFT232RChip::BaudRateFromDivisor(std::uint16_t value, std::uint16_t index)
{
    const std::uint32_t encoded = value | static_cast<std::uint32_t>(index & 1) << 16;
    if (encoded == 0)
        return kBaseClock;
    if (encoded == 1)
        return 2000000;
    const std::uint32_t code = encoded >> 14;
    const std::uint32_t eighths = (encoded & 0x3FFF) * 8 + kEighthsOfCode[code & 7];
    return static_cast<std::uint32_t>(std::lround(kBaseClock * 8.0 / eighths));
}

int TFT232RChip::Control(const TUsbSetupPacket& setup, std::uint8_t* data)
{
    std::lock_guard<std::mutex> guard(FLock);
    // Anything but a vendor request stalls here without being recorded. Vendor requests are
    // recorded before Vendor decides, so Requests() also lists the ones it refuses.
    if (!setup.IsVendor())
        return -1;
    FRequests.push_back(setup);
    return Vendor(setup, data);
}

int TFT232RChip::Vendor(const TUsbSetupPacket& setup, std::uint8_t* data)
{
    const auto low = static_cast<std::uint8_t>(setup.Value & 0xFF);
    const auto high = static_cast<std::uint8_t>(setup.Value >> 8);
    const auto answer = [&](std::initializer_list<std::uint8_t> bytes) {
        const std::size_t n = std::min<std::size_t>(bytes.size(), setup.Length);
        std::copy_n(bytes.begin(), n, data);
        return static_cast<int>(n);
    };
    switch (setup.Request) {
    case rqReset:
        // Values 0 and 2 drop the instrument's unread answer. Value 1 succeeds without doing
        // anything, and values above 2 stall.
        if (setup.Value == kResetPort || setup.Value == kPurgeToHost)
            FInstrument.PurgeOutput();
        // Bytes toward the instrument reach it at once: there is nothing to drop on that side.
        return setup.Value <= kPurgeToHost ? 0 : -1;
    case rqModemControl:
        // The high byte says which lines to change and the low byte gives their levels. wValue
        // 0x0301 sets DTR high and RTS low, while 0x0101 changes DTR alone.
        if (high & 1)
            FSettings.Dtr = (low & 1) != 0;
        if (high & 2)
            FSettings.Rts = (low & 2) != 0;
        return 0;
    case rqSetFlowControl:
        FSettings.FlowControl = setup.Index & 0xFF00;
        FSettings.Xon = low;
        FSettings.Xoff = high;
        return 0;
    case rqSetBaudRate:
        FSettings.BaudRate = BaudRateFromDivisor(setup.Value, setup.Index);
        return 0;
    case rqSetData: {
        // wValue 0x0008 means 8 data bits, no parity, one stop bit and no break. A data size other
        // than 7 or 8, a parity above 4 or a stop code above 2 stalls and keeps the old settings.
        const std::uint8_t parity = high & 7;
        const std::uint8_t stopBits = (high >> 3) & 3;
        if ((low != 7 && low != 8) || parity > 4 || stopBits > 2)
            return -1;
        FSettings.DataBits = low;
        FSettings.Parity = parity;
        FSettings.StopBits = stopBits;
        FSettings.Break = (high & 0x40) != 0;
        return 0;
    }
    case rqPollModemStatus: return answer({kModemStatus, kLineStatus});
    case rqSetEventChar:
    case rqSetErrorChar: return 0;
    case rqSetLatencyTimer: FSettings.LatencyMs = low; return 0;
    case rqGetLatencyTimer: return answer({FSettings.LatencyMs});
    case rqSetBitMode:
        FSettings.BitMask = low;
        FSettings.BitMode = high;
        return 0;
    case rqReadPins: return answer({0xFF});
    case rqReadEeprom: return answer({0xFF, 0xFF}); // a blank EEPROM word
    default: return -1;
    }
}

std::size_t TFT232RChip::BulkOut(const std::uint8_t* data, std::size_t count)
{
    std::lock_guard<std::mutex> guard(FLock);
    // Takes as much as FRoom allows and counts a finite room down. After TakeOnly(10), a 64-byte
    // write takes 10 and leaves 0 room, so later writes take nothing until SetTakesBytes(true).
    const std::size_t taken = std::min(count, FRoom);
    if (FRoom != kUnlimited)
        FRoom -= taken;
    if (taken > 0)
        FInstrument.Receive(data, taken);
    return taken;
}

std::size_t TFT232RChip::BulkIn(std::uint8_t* buffer, std::size_t capacity)
{
    std::lock_guard<std::mutex> guard(FLock);
    std::size_t n = 0;
    // Each pass writes one packet of two status bytes and up to 62 answer bytes. With 100 bytes
    // pending and capacity 512, the packets carry 62 and 38, and the short one ends the loop,
    // returning 104. With 124 pending, a third packet of status bytes alone follows and 130 is
    // returned.
    while (capacity - n >= kStatusBytes) {
        buffer[n] = kModemStatus;
        buffer[n + 1] = kLineStatus;
        const std::size_t room = std::min(capacity - n, kPacketSize) - kStatusBytes;
        const std::size_t moved = FInstrument.Transmit(buffer + n + kStatusBytes, room);
        n += kStatusBytes + moved;
        if (moved < kPacketSize - kStatusBytes) // a short packet ends the transfer
            break;
    }
    return n;
}

void TFT232RChip::SetTakesBytes(bool takes)
{
    std::lock_guard<std::mutex> guard(FLock);
    FRoom = takes ? kUnlimited : 0;
}

bool TFT232RChip::TakesBytes() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FRoom > 0;
}

void TFT232RChip::TakeOnly(std::size_t count)
{
    std::lock_guard<std::mutex> guard(FLock);
    FRoom = count;
}

TFT232RChip::TLineSettings TFT232RChip::Settings() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FSettings;
}

std::vector<TUsbSetupPacket> TFT232RChip::Requests() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FRequests;
}

void TFT232RChip::ClearRequests()
{
    std::lock_guard<std::mutex> guard(FLock);
    FRequests.clear();
}

std::size_t TFT232RChip::PendingToHost() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FInstrument.PendingOutput();
}

} // namespace Vo::Usb
