/*
 * SIGINT and SIGTERM set a process-wide stop flag and write a byte to a self-pipe, whose read end
 * WakeFd returns for poll(). The constructor installs the handlers and the pipe; the destructor
 * restores the saved dispositions and closes the pipe.
 */
#include "cli/StopSignals.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace Vo::Cli {

namespace {

volatile std::sig_atomic_t gRequested = 0;
int gWake[2] = {-1, -1};

extern "C" void AskToStop(int signal)
{
    // write() may change errno under the interrupted code.
    const int saved = errno;
    // Only the first signal is kept.
    if (gRequested == 0)
        gRequested = signal;
    if (gWake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = write(gWake[1], &byte, 1);
    }
    errno = saved;
}

} // namespace

TStopSignals::TStopSignals()
{
    gRequested = 0;
    // The pipe is non-blocking, so a full pipe cannot stall the handler; on failure both ends are
    // -1 and the write is skipped.
    if (pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0)
        gWake[0] = gWake[1] = -1;
    struct sigaction stop {};
    stop.sa_handler = AskToStop;
    sigemptyset(&stop.sa_mask);
    // no SA_RESTART: a blocking read (the Enter of --pause) returns and the stop is seen
    stop.sa_flags = 0;
    sigaction(SIGINT, &stop, &FPreviousInt);
    sigaction(SIGTERM, &stop, &FPreviousTerm);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &FPreviousPipe);
}

TStopSignals::~TStopSignals()
{
    sigaction(SIGINT, &FPreviousInt, nullptr);
    sigaction(SIGTERM, &FPreviousTerm, nullptr);
    sigaction(SIGPIPE, &FPreviousPipe, nullptr);
    for (int& end : gWake) {
        if (end >= 0)
            close(end);
        end = -1;
    }
}

int TStopSignals::Requested() { return gRequested; }

int TStopSignals::WakeFd() { return gWake[0]; }

} // namespace Vo::Cli
