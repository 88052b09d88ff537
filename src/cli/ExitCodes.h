#pragma once

namespace Vo::Cli {

// What tarven-measure returns to the shell.
enum TExitCode : int {
    exOk = 0,
    exFailed = 1,       // the run went wrong after it started: nothing half-written is left
    exBadArguments = 2,
    exNoDevice = 3,
    exStopped = 130,    // SIGINT or SIGTERM: the device was reset and let go first
};

} // namespace Vo::Cli
