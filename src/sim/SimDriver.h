#pragma once

#include <memory>

#include "link/FTDriver.h"
#include "sim/SimInstrument.h"

namespace Vo::Sim {

// The USB bridge driver whose one device is the simulated instrument. Writes go to the
// instrument; reads take what it has to send, and a read of more bytes than are waiting returns
// those that are there. Tests can make it misbehave as real bridges do.
class TSimDriver final : public Link::IFTDriver {
public:
    // How reads and writes on an open handle go.
    enum class TIoFault {
        None,
        Fail,  // the driver reports an I/O error, as a bridge that stopped answering does
        Short, // the call succeeds but moves nothing, as when a timeout runs out
        Gone,  // the cable is pulled: calls on the open handle report the device gone, and the
               // device is not listed until the fault is lifted (plugged in again)
    };

    static constexpr const char* kDescription = "Kelvo simulator";
    static constexpr const char* kSerialNumber = "KVSIM0001";
    static constexpr std::uint32_t kDeviceType = 5;          // a full-speed UART bridge
    static constexpr std::uint32_t kDeviceId = 0x0403A1E5;   // vendor and product of our own

    TSimDriver();                                    // owns an instrument of its own
    explicit TSimDriver(TSimInstrument& instrument); // drives one the caller keeps alive
    ~TSimDriver() override;
    TSimDriver(const TSimDriver&) = delete;
    TSimDriver& operator=(const TSimDriver&) = delete;

    TSimInstrument& Instrument() { return *FInstrument; }
    // An absent device is not listed, so opening it fails as with no bridge plugged in.
    void SetPresent(bool present) { FPresent = present; }
    // Reads, writes, purges and queue queries; closing the handle still succeeds, as it must for
    // the host to let go of a device that has gone.
    void SetIoFault(TIoFault fault) { FIoFault = fault; }
    TIoFault IoFault() const { return FIoFault; }
    // The next count opens fail with status (as with no device, by default), then opening works
    // again.
    void FailNextOpens(unsigned count, Link::TFTStatus status = Link::ftDeviceNotFound)
    {
        FOpensToFail = count;
        FOpenFailure = status;
    }
    unsigned OpenAttempts() const { return FOpenAttempts; }
    bool IsOpen() const { return FOpen; }

    Link::TFTStatus Open(int deviceIndex, Link::TFTHandle* handle) override;
    Link::TFTStatus GetDeviceInfo(Link::TFTHandle handle, std::uint32_t* deviceType, std::uint32_t* deviceId,
                                  char* serialNumber, char* description) override;
    Link::TFTStatus SetBaudRate(Link::TFTHandle handle, std::uint32_t baudRate) override;
    Link::TFTStatus SetDataCharacteristics(Link::TFTHandle handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                           std::uint8_t parity) override;
    Link::TFTStatus SetFlowControl(Link::TFTHandle handle, std::uint16_t flowControl, std::uint8_t xon,
                                   std::uint8_t xoff) override;
    Link::TFTStatus SetTimeouts(Link::TFTHandle handle, std::uint32_t readTimeout,
                                std::uint32_t writeTimeout) override;
    Link::TFTStatus Close(Link::TFTHandle handle) override;
    Link::TFTStatus Read(Link::TFTHandle handle, void* buffer, std::uint32_t count, std::uint32_t* got) override;
    Link::TFTStatus Write(Link::TFTHandle handle, const void* data, std::uint32_t count,
                          std::uint32_t* written) override;
    Link::TFTStatus Purge(Link::TFTHandle handle, std::uint32_t mask) override;
    Link::TFTStatus GetQueueStatus(Link::TFTHandle handle, std::uint32_t* count) override;

private:
    bool IsOurHandle(Link::TFTHandle handle) const { return FOpen && handle == static_cast<const void*>(this); }
    // A setting taken by a device that is there; it changes nothing in the simulation.
    Link::TFTStatus SettingStatus(Link::TFTHandle handle) const;

    std::unique_ptr<TSimInstrument> FOwned;
    TSimInstrument* FInstrument;
    bool FPresent = true;
    bool FOpen = false;
    TIoFault FIoFault = TIoFault::None;
    unsigned FOpensToFail = 0;
    Link::TFTStatus FOpenFailure = Link::ftDeviceNotFound;
    unsigned FOpenAttempts = 0;
};

} // namespace Vo::Sim
