#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

#include "UsbSetupPacket.h"

namespace Vo::Sim {
class TSimInstrument;
}

namespace Vo::Usb {

// The FT232R USB-to-serial bridge as its USB side shows it, with the simulated instrument on its
// serial side. It answers FTDI's vendor control requests as the chip does, hands bulk OUT bytes
// to the instrument, and fills bulk IN transfers with the instrument's answer in 64-byte
// packets, each led by the two modem-status bytes; with nothing to send, a packet of the status
// bytes alone. Serial timing is not emulated: bytes reach the instrument at once and its answers
// are waiting when the host asks, and an empty read is answered at once rather than after the
// latency time.
//
// Called from the USB emulation's thread and from tests: every call takes the chip's lock.
class TFT232RChip {
public:
    static constexpr std::size_t kPacketSize = 64;
    static constexpr std::size_t kStatusBytes = 2;
    // Modem status: bit 0 always set, CTS, DSR, RI and DCD low (the instrument drives none of
    // them). Line status: transmitter holding register and transmitter empty.
    static constexpr std::uint8_t kModemStatus = 0x01;
    static constexpr std::uint8_t kLineStatus = 0x60;

    // The vendor requests, by number.
    enum TRequest : std::uint8_t {
        rqReset = 0x00,
        rqModemControl = 0x01,
        rqSetFlowControl = 0x02,
        rqSetBaudRate = 0x03,
        rqSetData = 0x04,
        rqPollModemStatus = 0x05,
        rqSetEventChar = 0x06,
        rqSetErrorChar = 0x07,
        rqSetLatencyTimer = 0x09,
        rqGetLatencyTimer = 0x0A,
        rqSetBitMode = 0x0B,
        rqReadPins = 0x0C,
        rqReadEeprom = 0x90,
    };
    // Values of rqReset.
    static constexpr std::uint16_t kResetPort = 0;
    static constexpr std::uint16_t kPurgeToInstrument = 1; // bytes the host sent, not yet on the line
    static constexpr std::uint16_t kPurgeToHost = 2;       // bytes from the line, not yet read by the host

    struct TLineSettings {
        std::uint32_t BaudRate = 9600;
        std::uint8_t DataBits = 8;
        std::uint8_t Parity = 0;   // none, odd, even, mark, space
        std::uint8_t StopBits = 0; // 1, 1.5, 2
        bool Break = false;
        std::uint16_t FlowControl = 0; // 0x0100 RTS/CTS, 0x0200 DTR/DSR, 0x0400 XON/XOFF
        std::uint8_t Xon = 0x11;
        std::uint8_t Xoff = 0x13;
        bool Dtr = false;
        bool Rts = false;
        std::uint8_t LatencyMs = 16;
        std::uint8_t BitMask = 0;
        std::uint8_t BitMode = 0; // 0: the serial port
    };

    explicit TFT232RChip(Sim::TSimInstrument& instrument);

    // A vendor request on endpoint 0. For a request that reads, data receives up to
    // setup.Length bytes. Returns the number of bytes of data, or -1 when the chip stalls the
    // request (one it does not know, or a value it refuses).
    int Control(const TUsbSetupPacket& setup, std::uint8_t* data);

    // Bulk OUT: how many of the bytes the chip takes now (see SetTakesBytes and TakeOnly); the
    // host's transfer waits for the rest.
    std::size_t BulkOut(const std::uint8_t* data, std::size_t count);
    // Bulk IN into a buffer of capacity bytes: whole packets while answer bytes wait, then one
    // short packet (the status bytes alone when nothing waits), unless the buffer is full.
    std::size_t BulkIn(std::uint8_t* buffer, std::size_t capacity);

    // When false the chip's buffer toward the instrument is full, as when the instrument holds
    // the line: bulk OUT transfers wait until the host gives up on them.
    void SetTakesBytes(bool takes);
    bool TakesBytes() const;
    // The chip takes the next count bytes, then no more until SetTakesBytes(true).
    void TakeOnly(std::size_t count);

    TLineSettings Settings() const;
    // Every vendor request received, in order.
    std::vector<TUsbSetupPacket> Requests() const;
    void ClearRequests();
    // Answer bytes waiting in the chip for the host.
    std::size_t PendingToHost() const;

private:
    int Vendor(const TUsbSetupPacket& setup, std::uint8_t* data);
    static std::uint32_t BaudRateFromDivisor(std::uint16_t value, std::uint16_t index);

    mutable std::mutex FLock;
    Sim::TSimInstrument& FInstrument;
    TLineSettings FSettings;
    std::size_t FRoom = std::numeric_limits<std::size_t>::max(); // bytes the chip takes before its buffer is full
    std::vector<TUsbSetupPacket> FRequests;
};

} // namespace Vo::Usb
