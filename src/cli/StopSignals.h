#pragma once

#include <csignal>

namespace Vo::Cli {

// While it lives, SIGINT and SIGTERM ask the run to stop instead of killing the process, so the
// instrument gets its reset and the log its last lines; SIGPIPE is ignored, so a closed standard
// output shows as a failed write and not as death. The previous dispositions come back after.
// One at a time: the handlers keep their state in the process.
class TStopSignals {
public:
    TStopSignals();
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

    // The signal that asked for the stop, or 0.
    static int Requested();
    // Readable once a stop has been asked for, so a wait that sleeps in poll() can wake for it.
    static int WakeFd();

private:
    struct sigaction FPreviousInt {};
    struct sigaction FPreviousTerm {};
    struct sigaction FPreviousPipe {};
};

} // namespace Vo::Cli
