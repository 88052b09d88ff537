#pragma once

#include <chrono>
#include <optional>

namespace Vo::Cli {

// How the command line spends a round of a generator wait: asleep until the wait is due, or not
// at all without a due moment (a test's clock). It sleeps in ppoll on a timerfd armed for the
// moment: the timer wakes it on time (a ppoll time-out of its own may run up to 0.1 % late,
// 1 ms in a sweep), and a signal ends the sleep at once, so a handler is heard at the next round
// of the wait rather than after the whole sweep. A signal that comes just before the sleep begins
// does not end it, so a stop handler also makes a descriptor readable (a self-pipe) and the
// sleeper watches that too.
class TDueSleeper {
public:
    TDueSleeper();
    ~TDueSleeper();
    TDueSleeper(const TDueSleeper&) = delete;
    TDueSleeper& operator=(const TDueSleeper&) = delete;

    // Returns at `due`, or sooner on a signal or once `wakeFd` (when >= 0) is readable; at once
    // without a moment ahead.
    void SleepUntil(std::optional<std::chrono::steady_clock::time_point> due, int wakeFd = -1);

private:
    int FTimer = -1;
};

} // namespace Vo::Cli
