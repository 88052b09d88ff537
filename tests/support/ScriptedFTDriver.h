#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/FTDriver.h"

// A bridge driver whose every call can be scripted: made to fail, to move fewer (or more) bytes
// than asked, or to be decided by a callback (a fuzzer's input, say). It plays a device that
// sends the bytes queued with QueueIncoming and keeps everything written to it.
class ScriptedFTDriver : public Vo::Link::IFTDriver {
public:
    using Bytes = std::vector<std::uint8_t>;

    enum class Call {
        Open,
        GetDeviceInfo,
        SetBaudRate,
        SetDataCharacteristics,
        SetFlowControl,
        SetTimeouts,
        Close,
        Read,
        Write,
        Purge,
        GetQueueStatus,
    };
    static constexpr std::size_t CallKinds = 11;
    static const char* Name(Call call);

    // What one call does. Count is the number of bytes a read or write reports as moved (by default
    // what was asked, or for a read what the device has); it may exceed what was asked, as a faulty
    // driver's would. NullHandle makes a successful Open hand back no handle.
    struct Outcome {
        Vo::Link::TFTStatus Status = Vo::Link::ftOk;
        std::optional<std::uint32_t> Count;
        bool NullHandle = false;
    };

    // One call as the driver saw it; Args in the order of the call's own arguments.
    struct Record {
        Call Kind;
        Vo::Link::TFTHandle Handle;
        std::vector<std::uint32_t> Args;
    };

    using Decider = std::function<Outcome(Call call, std::uint32_t asked)>;

    // The next call of that kind does this; queued outcomes are used in order.
    void Script(Call call, Outcome outcome) { FScripted[Index(call)].push_back(outcome); }
    void FailNext(Call call, Vo::Link::TFTStatus status) { Script(call, Outcome{status, {}, false}); }
    // Moves only count bytes on the next read or write.
    void ShortNext(Call call, std::uint32_t count) { Script(call, Outcome{Vo::Link::ftOk, count, false}); }
    // Every call of that kind fails with status until it is set to ftOk again.
    void FailAlways(Call call, Vo::Link::TFTStatus status) { FStanding[Index(call)] = status; }
    // Asked when nothing is scripted for a call.
    void SetDecider(Decider decider) { FDecider = std::move(decider); }
    // Runs inside every call, after it is recorded and before it acts.
    void SetOnCall(std::function<void(Call)> hook) { FOnCall = std::move(hook); }

    void QueueIncoming(const Bytes& bytes) { FIncoming.insert(FIncoming.end(), bytes.begin(), bytes.end()); }
    std::size_t IncomingLeft() const { return FIncoming.size(); }
    // Every byte the device accepted, in order.
    const Bytes& Outgoing() const { return FOutgoing; }
    void SetDeviceInfo(std::uint32_t type, std::uint32_t id, std::string serialNumber, std::string description);
    // What the queue query reports; by default the incoming bytes not yet read.
    void SetQueueCount(std::uint32_t count) { FQueueCount = count; }

    const std::vector<Record>& Calls() const { return FCalls; }
    std::vector<Call> Kinds() const;
    unsigned CountOf(Call call) const;
    // The last recorded call of that kind; fails the test when there is none.
    const Record& Last(Call call) const;
    void ClearCalls() { FCalls.clear(); }
    bool IsOpen() const { return FOpen; }
    Vo::Link::TFTHandle Handle() { return &FHandleTag; }

    // IFTDriver
    Vo::Link::TFTStatus Open(int deviceIndex, Vo::Link::TFTHandle* handle) override;
    Vo::Link::TFTStatus GetDeviceInfo(Vo::Link::TFTHandle handle, std::uint32_t* deviceType, std::uint32_t* deviceId,
                                      char* serialNumber, char* description) override;
    Vo::Link::TFTStatus SetBaudRate(Vo::Link::TFTHandle handle, std::uint32_t baudRate) override;
    Vo::Link::TFTStatus SetDataCharacteristics(Vo::Link::TFTHandle handle, std::uint8_t wordLength,
                                               std::uint8_t stopBits, std::uint8_t parity) override;
    Vo::Link::TFTStatus SetFlowControl(Vo::Link::TFTHandle handle, std::uint16_t flowControl, std::uint8_t xon,
                                       std::uint8_t xoff) override;
    Vo::Link::TFTStatus SetTimeouts(Vo::Link::TFTHandle handle, std::uint32_t readTimeout,
                                    std::uint32_t writeTimeout) override;
    Vo::Link::TFTStatus Close(Vo::Link::TFTHandle handle) override;
    Vo::Link::TFTStatus Read(Vo::Link::TFTHandle handle, void* buffer, std::uint32_t count,
                             std::uint32_t* got) override;
    Vo::Link::TFTStatus Write(Vo::Link::TFTHandle handle, const void* data, std::uint32_t count,
                              std::uint32_t* written) override;
    Vo::Link::TFTStatus Purge(Vo::Link::TFTHandle handle, std::uint32_t mask) override;
    Vo::Link::TFTStatus GetQueueStatus(Vo::Link::TFTHandle handle, std::uint32_t* count) override;

private:
    static std::size_t Index(Call call) { return static_cast<std::size_t>(call); }
    // Records the call and decides what it does. A call on a handle that is not the open one fails
    // with ftInvalidHandle, whatever was scripted.
    Outcome Begin(Call call, Vo::Link::TFTHandle handle, std::vector<std::uint32_t> args, std::uint32_t asked);

    std::array<std::deque<Outcome>, CallKinds> FScripted;
    std::array<Vo::Link::TFTStatus, CallKinds> FStanding{};
    Decider FDecider;
    std::function<void(Call)> FOnCall;
    std::deque<std::uint8_t> FIncoming;
    Bytes FOutgoing;
    std::optional<std::uint32_t> FQueueCount;
    std::uint32_t FDeviceType = 0;
    std::uint32_t FDeviceId = 0;
    std::string FSerialNumber;
    std::string FDescription;
    std::vector<Record> FCalls;
    bool FOpen = false;
    char FHandleTag = 0;
};
