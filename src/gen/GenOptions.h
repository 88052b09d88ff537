#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/MeasureOptions.h"
#include "gen/ChannelSetup.h"

namespace Vo::Gen {

// Everything tarven-gen is asked to do. A channel not given is closed.
struct TGenOptions {
    bool Simulate = false;
    int Device = 0; // which USB bridge, 0 for the first
    std::string LogDir;
    TChannelSetup A;
    TChannelSetup B;
    std::uint8_t Coupling = 0; // TKelvoCouplingFlag
};

// Reads the arguments after the program name. Error leaves a one-line message in error.
Cli::TParseOutcome ParseGenOptions(const std::vector<std::string>& args, TGenOptions& options, std::string& error);

// The coupling flags as --coupling takes them: "none", or some of intmod, extmod, extdepth.
std::string CouplingText(std::uint8_t flags);

// The --help text.
std::string GenUsage();

} // namespace Vo::Gen
