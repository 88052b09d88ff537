#include "cli/DueSleeper.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace Vo::Cli {

TDueSleeper::TDueSleeper() : FTimer(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (FTimer < 0)
        throw std::runtime_error("no timer for the waits");
}

TDueSleeper::~TDueSleeper() { close(FTimer); }

void TDueSleeper::SleepUntil(std::optional<std::chrono::steady_clock::time_point> due, int wakeFd)
{
    using namespace std::chrono;
    if (!due || *due <= steady_clock::now())
        return;
    // std::chrono::steady_clock is CLOCK_MONOTONIC on Linux, so its moments are the timer's.
    const nanoseconds since = duration_cast<nanoseconds>(due->time_since_epoch());
    const seconds whole = duration_cast<seconds>(since);
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(whole.count());
    when.it_value.tv_nsec = static_cast<long>((since - whole).count());
    timerfd_settime(FTimer, TFD_TIMER_ABSTIME, &when, nullptr);

    // Ends when the timer fires, or early on a signal (EINTR) or the wake descriptor; either way
    // the wait reads its clock again. A negative descriptor is skipped by poll.
    pollfd watched[2] = {{FTimer, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    ppoll(watched, 2, nullptr, nullptr);

    // Disarmed and cleared, so that a sleep cut short leaves nothing to end the next one early.
    const itimerspec never{};
    timerfd_settime(FTimer, 0, &never, nullptr);
}

} // namespace Vo::Cli
