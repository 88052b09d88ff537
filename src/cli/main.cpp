// tarven-measure: the frequency-response measurement without windows.
#include <iostream>
#include <string>
#include <vector>

#include "cli/ExitCodes.h"
#include "cli/MeasureOptions.h"
#include "cli/MeasureRun.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    Vo::Cli::TMeasureOptions options;
    std::string error;
    switch (Vo::Cli::ParseMeasureOptions(args, options, error)) {
    case Vo::Cli::TParseOutcome::Help:
        std::cout << Vo::Cli::MeasureUsage();
        return Vo::Cli::exOk;
    case Vo::Cli::TParseOutcome::Error:
        std::cerr << "tarven-measure: " << error << "\n(tarven-measure --help lists the options)\n";
        return Vo::Cli::exBadArguments;
    case Vo::Cli::TParseOutcome::Run:
        break;
    }
    Vo::Cli::TMeasureRun run(options, std::cout, std::cerr, std::cin);
    return run.Execute();
}
