/*
 * Plays a bridge driver for tests: each call goes through Begin, which records it and picks its
 * outcome, then acts on a byte queue that plays what the device sends and a buffer that keeps what
 * it accepted. Only Open can succeed without the open handle, so a test must open before any other
 * call works. A failed or handle-less Open leaves the other calls failing with ftInvalidHandle.
 * Scripted outcomes are consumed per call kind, in order.
 */
#include "ScriptedFTDriver.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

using namespace Vo::Link;

const char* ScriptedFTDriver::Name(Call call)
{
    // Listed in the order of Call's values, since Index is used as the position.
    static const char* const names[CallKinds] = {"Open", "GetDeviceInfo", "SetBaudRate", "SetDataCharacteristics",
                                                 "SetFlowControl", "SetTimeouts", "Close", "Read", "Write",
                                                 "Purge", "GetQueueStatus"};
    return names[Index(call)];
}

void ScriptedFTDriver::SetDeviceInfo(std::uint32_t type, std::uint32_t id, std::string serialNumber,
                                     std::string description)
{
    FDeviceType = type;
    FDeviceId = id;
    FSerialNumber = std::move(serialNumber);
    FDescription = std::move(description);
}

std::vector<ScriptedFTDriver::Call> ScriptedFTDriver::Kinds() const
{
    std::vector<Call> kinds;
    for (const Record& record : FCalls)
        kinds.push_back(record.Kind);
    return kinds;
}

unsigned ScriptedFTDriver::CountOf(Call call) const
{
    return static_cast<unsigned>(
        std::count_if(FCalls.begin(), FCalls.end(), [call](const Record& r) { return r.Kind == call; }));
}

const ScriptedFTDriver::Record& ScriptedFTDriver::Last(Call call) const
{
    const auto found = std::find_if(FCalls.rbegin(), FCalls.rend(), [call](const Record& r) { return r.Kind == call; });
    if (found == FCalls.rend()) {
        ADD_FAILURE() << "no call of " << Name(call);
        // Initialised once, so its Kind is that of the first call that found nothing; its Args are
        // empty.
        static const Record none{call, nullptr, {}};
        return none;
    }
    return *found;
}

ScriptedFTDriver::Outcome ScriptedFTDriver::Begin(Call call, TFTHandle handle, std::vector<std::uint32_t> args,
                                                  std::uint32_t asked)
{
    FCalls.push_back(Record{call, handle, std::move(args)});
    // The hook runs before the handle check, so it also sees calls that then fail.
    if (FOnCall)
        FOnCall(call);
    // Precedence: a wrong handle, then a standing failure, then the next scripted outcome, then
    // the decider, else plain success. A scripted outcome is only taken when the call gets this
    // far, so one queued behind a failure waits for a later call.
    if (call != Call::Open && (!FOpen || handle != Handle()))
        return Outcome{ftInvalidHandle, {}, false};
    if (FStanding[Index(call)] != ftOk)
        return Outcome{FStanding[Index(call)], {}, false};
    auto& scripted = FScripted[Index(call)];
    if (!scripted.empty()) {
        const Outcome outcome = scripted.front();
        scripted.pop_front();
        return outcome;
    }
    if (FDecider)
        return FDecider(call, asked);
    return Outcome{};
}

TFTStatus ScriptedFTDriver::Open(int deviceIndex, TFTHandle* handle)
{
    const Outcome outcome = Begin(Call::Open, nullptr, {static_cast<std::uint32_t>(deviceIndex)}, 0);
    if (outcome.Status != ftOk)
        return outcome.Status;
    // Open does not check that it is already open; with NullHandle it succeeds but leaves the
    // driver closed.
    FOpen = !outcome.NullHandle;
    if (handle)
        *handle = outcome.NullHandle ? nullptr : Handle();
    return ftOk;
}

TFTStatus ScriptedFTDriver::GetDeviceInfo(TFTHandle handle, std::uint32_t* deviceType, std::uint32_t* deviceId,
                                          char* serialNumber, char* description)
{
    const Outcome outcome = Begin(Call::GetDeviceInfo, handle, {}, 0);
    if (outcome.Status != ftOk)
        return outcome.Status;
    const auto copy = [](char* target, std::size_t size, const std::string& text) {
        // Keeps room for the terminator: a 20-character text in 16 bytes becomes 15 characters and
        // a zero.
        const std::size_t n = std::min(text.size(), size - 1);
        std::memcpy(target, text.data(), n);
        target[n] = '\0';
    };
    if (deviceType)
        *deviceType = FDeviceType;
    if (deviceId)
        *deviceId = FDeviceId;
    if (serialNumber)
        copy(serialNumber, ftSerialNumberSize, FSerialNumber);
    if (description)
        copy(description, ftDescriptionSize, FDescription);
    return ftOk;
}

TFTStatus ScriptedFTDriver::SetBaudRate(TFTHandle handle, std::uint32_t baudRate)
{
    return Begin(Call::SetBaudRate, handle, {baudRate}, 0).Status;
}

TFTStatus ScriptedFTDriver::SetDataCharacteristics(TFTHandle handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                                   std::uint8_t parity)
{
    return Begin(Call::SetDataCharacteristics, handle, {wordLength, stopBits, parity}, 0).Status;
}

TFTStatus ScriptedFTDriver::SetFlowControl(TFTHandle handle, std::uint16_t flowControl, std::uint8_t xon,
                                           std::uint8_t xoff)
{
    return Begin(Call::SetFlowControl, handle, {flowControl, xon, xoff}, 0).Status;
}

TFTStatus ScriptedFTDriver::SetTimeouts(TFTHandle handle, std::uint32_t readTimeout, std::uint32_t writeTimeout)
{
    return Begin(Call::SetTimeouts, handle, {readTimeout, writeTimeout}, 0).Status;
}

TFTStatus ScriptedFTDriver::Close(TFTHandle handle)
{
    const Outcome outcome = Begin(Call::Close, handle, {}, 0);
    if (outcome.Status == ftOk)
        FOpen = false;
    return outcome.Status;
}

TFTStatus ScriptedFTDriver::Read(TFTHandle handle, void* buffer, std::uint32_t count, std::uint32_t* got)
{
    const Outcome outcome = Begin(Call::Read, handle, {count}, count);
    const auto available = static_cast<std::uint32_t>(std::min<std::size_t>(count, FIncoming.size()));
    // A scripted Count wins, even over the bytes available; otherwise success reports what the
    // device has, up to count, and failure reports 0.
    const std::uint32_t reported = outcome.Count.value_or(outcome.Status == ftOk ? available : 0);
    if (outcome.Status == ftOk) {
        auto* target = static_cast<std::uint8_t*>(buffer);
        // Only count bytes ever reach the buffer, while got may say more: with count 4, two queued
        // bytes and Count 6, the buffer gets the two bytes and two zeros and got is 6.
        const std::uint32_t moved = std::min(reported, count);
        for (std::uint32_t i = 0; i < moved; ++i) {
            // A device that reports more than it has sends zeros for the rest.
            target[i] = FIncoming.empty() ? 0 : FIncoming.front();
            if (!FIncoming.empty())
                FIncoming.pop_front();
        }
    }
    if (got)
        *got = reported;
    return outcome.Status;
}

TFTStatus ScriptedFTDriver::Write(TFTHandle handle, const void* data, std::uint32_t count, std::uint32_t* written)
{
    const Outcome outcome = Begin(Call::Write, handle, {count}, count);
    const std::uint32_t reported = outcome.Count.value_or(outcome.Status == ftOk ? count : 0);
    if (outcome.Status == ftOk) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        // Keeps only what was reported as moved: ShortNext(Write, 3) on a ten-byte write keeps 3
        // bytes and reports 3.
        FOutgoing.insert(FOutgoing.end(), bytes, bytes + std::min(reported, count));
    }
    if (written)
        *written = reported;
    return outcome.Status;
}

TFTStatus ScriptedFTDriver::Purge(TFTHandle handle, std::uint32_t mask)
{
    const Outcome outcome = Begin(Call::Purge, handle, {mask}, 0);
    // Only the receive side is modelled, so other mask bits change nothing.
    if (outcome.Status == ftOk && (mask & ftPurgeRx))
        FIncoming.clear();
    return outcome.Status;
}

TFTStatus ScriptedFTDriver::GetQueueStatus(TFTHandle handle, std::uint32_t* count)
{
    const Outcome outcome = Begin(Call::GetQueueStatus, handle, {}, 0);
    if (outcome.Status == ftOk && count)
        *count = FQueueCount.value_or(static_cast<std::uint32_t>(FIncoming.size()));
    return outcome.Status;
}
