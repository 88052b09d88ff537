/*
 * Runs tarven-gen from its arguments. It prints usage for help, or a message and the bad-arguments
 * code for an error. Otherwise it builds a run, lets configure adjust it, and returns the code of
 * the run's Execute.
 */
#include "gen/GenMain.h"

#include <ostream>

#include "cli/ExitCodes.h"
#include "gen/GenOptions.h"
#include "gen/GenRun.h"

namespace Vo::Gen {

int GenMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const std::function<void(TGenRun&)>& configure)
{
    TGenOptions options;
    std::string error;
    switch (ParseGenOptions(args, options, error)) {
    case Cli::TParseOutcome::Help:
        out << GenUsage();
        return Cli::exOk;
    case Cli::TParseOutcome::Error:
        err << "tarven-gen: " << error << "\n(tarven-gen --help lists the options)\n";
        return Cli::exBadArguments;
    case Cli::TParseOutcome::Run:
        break;
    }
    TGenRun run(options, out, err);
    if (configure)
        configure(run);
    return run.Execute();
}

} // namespace Vo::Gen
