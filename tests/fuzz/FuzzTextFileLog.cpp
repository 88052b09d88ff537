// Messages and data-transfer records of any content written to a log in a temporary folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "FixedLogClock.h"
#include "log/TextFileLog.h"

namespace {

// One folder for the whole run; each input starts with an empty file.
const std::filesystem::path& LogFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarven-fuzz-log-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = LogFolder() / "fuzz.log";
    std::filesystem::remove(file);

    FuzzedDataProvider input(data, size);
    FixedLogClock clock({input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(),
                         input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>()});
    Vo::Log::TTextFileLog log;
    log.SetClock(clock);
    log.FileNamePattern = file.string();
    log.AutoFlush = input.ConsumeBool();
    if (!log.Open())
        std::abort();

    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange(0, 4)) {
        case 0: {
            const std::string text = input.ConsumeRandomLengthString(512);
            const bool newLine = input.ConsumeBool();
            log.OnLogMessage(text.c_str(), newLine, input.ConsumeBool());
            break;
        }
        case 1: {
            const bool outgoing = input.ConsumeBool();
            // The count a caller states may disagree with the bytes there are only downwards.
            const std::vector<std::uint8_t> bytes = input.ConsumeBytes<std::uint8_t>(
                input.ConsumeIntegralInRange<std::size_t>(0, 600));
            const int count = input.ConsumeIntegralInRange<int>(-3, static_cast<int>(bytes.size()));
            log.OnDataTransfer(bytes.empty() ? nullptr : bytes.data(), count, outgoing);
            break;
        }
        case 2:
            log.OnLogMessage(nullptr, input.ConsumeBool(), input.ConsumeBool());
            break;
        case 3:
            log.WriteText(input.ConsumeRandomLengthString(256), input.ConsumeBool());
            break;
        case 4:
            log.Close();
            log.Open();
            break;
        }
    }
    log.Close();

    // Whatever was written, every line of the file ends in CR LF.
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        if (at == 0 || text[at - 1] != '\r')
            std::abort();
    return 0;
}
