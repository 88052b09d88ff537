// Any command line of tarven-measure: the words are the input split at zero bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLineWords.h"
#include "cli/MeasureOptions.h"
#include "model/KelvoAPFVar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> args = CommandLineWords(data, size);
    (void)Vo::Cli::SplitModelList(args.back());

    Vo::Cli::TMeasureOptions options;
    std::string error;
    const Vo::Cli::TParseOutcome outcome = Vo::Cli::ParseMeasureOptions(args, options, error);
    // A refusal says why; a run has a sweep the engine can make.
    if (outcome == Vo::Cli::TParseOutcome::Error && error.empty())
        std::abort();
    if (outcome == Vo::Cli::TParseOutcome::Run &&
        (!(options.Start >= Vo::TKelvoAPFVar::kMinFreq) || !(options.End <= Vo::TKelvoAPFVar::kMaxFreq) ||
         !(options.Start < options.End) || !std::isfinite(options.Level) || !std::isfinite(options.Phase) ||
         !std::isfinite(options.Time) || options.Sweeps < 1))
        std::abort();
    return 0;
}
