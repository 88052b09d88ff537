/*
 * Wraps another IFTDriver and forwards every call unchanged except SetTimeouts, which ignores both
 * requested values and passes kTimeoutMs for reading and for writing. It holds only a reference,
 * so the wrapped driver must outlive it. The transport tests build TFTD2xxDev on this wrapper, so
 * a write the chip refuses or a read that gets no answer fails after a short real wait.
 */
#pragma once

#include "link/FTDriver.h"

// A driver that passes every call on, except that the time-outs the transport asks for (0: the
// driver's default of a second) become a few milliseconds, so that tests which wait for one stay
// quick; libusb's time-outs run in real time.
class ShortTimeoutDriver final : public Vo::Link::IFTDriver {
public:
    // These are real milliseconds, since libusb waits them out; each transfer that is expected to
    // time out costs at least this much.
    static constexpr std::uint32_t kTimeoutMs = 50;

    explicit ShortTimeoutDriver(Vo::Link::IFTDriver& driver) : FDriver(driver) {}

    Vo::Link::TFTStatus Open(int index, Vo::Link::TFTHandle* handle) override { return FDriver.Open(index, handle); }
    Vo::Link::TFTStatus GetDeviceInfo(Vo::Link::TFTHandle handle, std::uint32_t* type, std::uint32_t* id,
                                      char* serial, char* description) override
    {
        return FDriver.GetDeviceInfo(handle, type, id, serial, description);
    }
    Vo::Link::TFTStatus SetBaudRate(Vo::Link::TFTHandle handle, std::uint32_t rate) override
    {
        return FDriver.SetBaudRate(handle, rate);
    }
    Vo::Link::TFTStatus SetDataCharacteristics(Vo::Link::TFTHandle handle, std::uint8_t length, std::uint8_t stop,
                                               std::uint8_t parity) override
    {
        return FDriver.SetDataCharacteristics(handle, length, stop, parity);
    }
    Vo::Link::TFTStatus SetFlowControl(Vo::Link::TFTHandle handle, std::uint16_t flow, std::uint8_t xon,
                                       std::uint8_t xoff) override
    {
        return FDriver.SetFlowControl(handle, flow, xon, xoff);
    }
    // Both values the caller passes are dropped, 0 included, so every SetTimeouts call through
    // this wrapper sets the short time-out whatever was asked.
    Vo::Link::TFTStatus SetTimeouts(Vo::Link::TFTHandle handle, std::uint32_t, std::uint32_t) override
    {
        return FDriver.SetTimeouts(handle, kTimeoutMs, kTimeoutMs);
    }
    Vo::Link::TFTStatus Close(Vo::Link::TFTHandle handle) override { return FDriver.Close(handle); }
    Vo::Link::TFTStatus Read(Vo::Link::TFTHandle handle, void* buffer, std::uint32_t count,
                             std::uint32_t* got) override
    {
        return FDriver.Read(handle, buffer, count, got);
    }
    Vo::Link::TFTStatus Write(Vo::Link::TFTHandle handle, const void* data, std::uint32_t count,
                              std::uint32_t* written) override
    {
        return FDriver.Write(handle, data, count, written);
    }
    Vo::Link::TFTStatus Purge(Vo::Link::TFTHandle handle, std::uint32_t mask) override
    {
        return FDriver.Purge(handle, mask);
    }
    Vo::Link::TFTStatus GetQueueStatus(Vo::Link::TFTHandle handle, std::uint32_t* count) override
    {
        return FDriver.GetQueueStatus(handle, count);
    }

private:
    Vo::Link::IFTDriver& FDriver;
};
