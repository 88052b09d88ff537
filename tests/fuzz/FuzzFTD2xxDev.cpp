// The transport over a bridge driver whose every answer comes from the input: statuses, byte
// counts (also more than asked), the bytes the device sends and the order of the caller's calls.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "ScriptedFTDriver.h"
#include "link/FTD2xxDev.h"
#include "log/VoLog.h"

namespace {

using Vo::Link::TFTStatus;

// Log sinks that only look at what they are given, so that a bad pointer or count is seen.
class CheckingSinks final : public Vo::Log::IStandardLogEvent, public Vo::Log::IDataTransferLogEvent {
public:
    // Counting the characters reads every byte up to the terminator; a null text counts as
    // nothing.
    int OnLogMessage(const char* text, bool, bool) override
    {
        FSeen += text ? std::string(text).size() : 0;
        return 0;
    }
    // A negative count, or a positive one with no data, aborts at once. Otherwise each byte is
    // read, so a sanitizer catches a pointer that does not cover count bytes.
    int OnDataTransfer(const void* data, int count, bool outgoing) override
    {
        if (count < 0 || (count > 0 && !data))
            std::abort();
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (int i = 0; i < count; ++i)
            FSeen += bytes[i];
        // Only outgoing bytes are kept, in order, for the final comparison with what the driver
        // received.
        if (outgoing)
            FWritten.insert(FWritten.end(), bytes, bytes + count);
        return 0;
    }
    // Every byte the log was told went to the device, in order.
    const std::vector<std::uint8_t>& Written() const { return FWritten; }
    int OwnerHook1() override { return 0; }
    int OwnerHook2() override { return 0; }

private:
    // Running total that forces every logged byte to be read; its value is never checked.
    std::size_t FSeen = 0;
    std::vector<std::uint8_t> FWritten;
};

// Decides one driver call from the input: its status, its byte count and whether the handle comes
// back null.
ScriptedFTDriver::Outcome Answer(FuzzedDataProvider& input, std::uint32_t asked)
{
    ScriptedFTDriver::Outcome outcome;
    static const TFTStatus statuses[] = {Vo::Link::ftOk, Vo::Link::ftInvalidHandle, Vo::Link::ftDeviceNotFound,
                                         Vo::Link::ftIoError, Vo::Link::ftOtherError};
    // Mostly success, so that the input reaches the later calls.
    const std::uint8_t pick = input.ConsumeIntegral<std::uint8_t>();
    // Picks 0 to 199 give ftOk, 200 out of 256. The rest index the table by pick % 5, so 200 also
    // gives ftOk and 203 gives ftIoError.
    outcome.Status = pick < 200 ? Vo::Link::ftOk : statuses[pick % 5];
    // Case 0 leaves Count at its default. Case 1 answers at most what was asked, case 2 claims 1
    // to 4096 bytes more than asked, and case 3 gives any 32-bit count.
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
        break; // what was asked, or what the device has
    case 1:
        outcome.Count = input.ConsumeIntegralInRange<std::uint32_t>(0, asked);
        break;
    case 2:
        outcome.Count = asked + input.ConsumeIntegralInRange<std::uint32_t>(1, 4096);
        break;
    case 3:
        outcome.Count = input.ConsumeIntegral<std::uint32_t>();
        break;
    }
    // About one call in sixteen gets a null handle.
    outcome.NullHandle = input.ConsumeIntegralInRange(0, 15) == 0;
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    ScriptedFTDriver driver;
    driver.SetDeviceInfo(input.ConsumeIntegral<std::uint32_t>(), input.ConsumeIntegral<std::uint32_t>(),
                         input.ConsumeRandomLengthString(40), input.ConsumeRandomLengthString(80));
    driver.QueueIncoming(input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 256)));
    // The lambda holds input by reference, so the driver's answers and the loop below draw from
    // one byte stream. Each driver call therefore shifts what the loop reads next.
    driver.SetDecider([&input](ScriptedFTDriver::Call, std::uint32_t asked) { return Answer(input, asked); });

    CheckingSinks sinks;
    Vo::Link::TFTD2xxDev dev(driver);
    dev.SetLogSinks(&sinks, &sinks);
    dev.SetApplyLineSettings(input.ConsumeBool());
    // 1024 bytes cover the largest write (1024) and read (512) the loop asks for. The pattern i *
    // 7 + 1 varies from byte to byte, so lost or reordered bytes show in the final comparison.
    std::vector<std::uint8_t> buffer(1024);
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<std::uint8_t>(i * 7 + 1);

    // The loop stops when the input is used up, whether by its own choices or by the driver's
    // answers.
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange(0, 9)) {
        case 0:
            dev.Connect();
            break;
        case 1:
            dev.Disconnect();
            break;
        case 2: {
            const std::uint32_t asked = input.ConsumeIntegralInRange<std::uint32_t>(0, 512);
            std::uint32_t got = 0;
            // Even when the driver claims more bytes than asked, a read reporting success or a
            // count mismatch must not report more than asked.
            const int result = dev.Read(buffer.data(), asked, &got);
            if ((result == Vo::Link::lrOk || result == Vo::Link::lrCountMismatch) && got > asked)
                std::abort();
            break;
        }
        case 3: {
            const std::uint32_t count = input.ConsumeIntegralInRange<std::uint32_t>(0, 1024);
            const std::uint32_t chunk = input.ConsumeIntegralInRange<std::uint32_t>(0, 2048);
            // Starting at all ones means a count the call never set fails the check, except when
            // the device reports it is not connected.
            std::uint32_t written = 0xFFFFFFFF;
            if (dev.Write(buffer.data(), count, &written, chunk) != Vo::Link::lrNotConnected && written > count)
                std::abort();
            break;
        }
        case 4: {
            char byte = 0;
            dev.ReadByte(byte);
            break;
        }
        case 5:
            dev.PurgeRx();
            break;
        case 6: {
            std::uint32_t count = 0;
            dev.GetRxQueueCount(&count, input.ConsumeBool());
            break;
        }
        case 7:
            // Any int, negative ones included, reaches the line setters.
            dev.SetBaudRate(input.ConsumeIntegral<int>());
            dev.SetDataBits(input.ConsumeIntegral<std::uint8_t>());
            break;
        case 8:
            dev.SetStopBits(input.ConsumeIntegral<int>());
            dev.SetParity(input.ConsumeIntegral<int>());
            dev.SetFlowControl(input.ConsumeIntegral<int>());
            break;
        case 9:
            // More incoming bytes can arrive between any two calls.
            driver.QueueIncoming(input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 64)));
            break;
        }
    }
    // Once the sinks are detached no later call can add to the recorded log, so it is complete
    // when compared.
    dev.SetLogSinks(nullptr, nullptr);
    // The data log holds exactly what the device took: nothing lost, nothing invented.
    if (sinks.Written() != driver.Outgoing())
        std::abort();
    return 0;
}
