// Any command line of tarven-gen: the words are the input split at zero bytes. A refusal always
// says why; accepted channels are set on a generator, or refused with a reason, and what is then
// printed reads back as the same settings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLineWords.h"
#include "gen/ChannelSetup.h"
#include "gen/GenOptions.h"
#include "model/Kelvo.h"
#include "model/KelvoChannel.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> args = CommandLineWords(data, size);

    Vo::Gen::TGenOptions options;
    std::string error;
    const Vo::Cli::TParseOutcome outcome = Vo::Gen::ParseGenOptions(args, options, error);
    Check(outcome != Vo::Cli::TParseOutcome::Error || !error.empty());
    if (outcome != Vo::Cli::TParseOutcome::Run)
        return 0;
    Check(options.Device >= 0 && options.Device <= 255);

    Vo::TKelvo gen;
    Vo::TKelvoChannel* const channels[2] = {gen.ChannelA(), gen.ChannelB()};
    const Vo::Gen::TChannelSetup* const setups[2] = {&options.A, &options.B};
    for (int i = 0; i < 2; ++i) {
        error.clear();
        if (!Vo::Gen::ApplyChannelSetup(*channels[i], *setups[i], "--a", error)) {
            Check(!error.empty());
            continue;
        }
        // the printed settings set a fresh channel the same way
        const std::string printed = Vo::Gen::FormatChannelSetup(*channels[i]);
        Vo::Gen::TChannelSetup again;
        Vo::TKelvo fresh;
        if (!Vo::Gen::ParseChannelSetup(printed, "--a", again, error) ||
            !Vo::Gen::ApplyChannelSetup(*fresh.ChannelA(), again, "--a", error) ||
            Vo::Gen::FormatChannelSetup(*fresh.ChannelA()) != printed) {
            std::fprintf(stderr, "printed %s\nread back %s\n%s\n", printed.c_str(),
                         Vo::Gen::FormatChannelSetup(*fresh.ChannelA()).c_str(), error.c_str());
            std::abort();
        }
    }
    return 0;
}
