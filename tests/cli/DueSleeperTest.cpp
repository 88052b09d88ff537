#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "cli/DueSleeper.h"

namespace {

volatile std::sig_atomic_t gSignals = 0;

void CountSignal(int) { gSignals = gSignals + 1; }

// Installs a handler for SIGUSR1 while it lives, as the command line's stop handler would be.
class SignalHandlerScope {
public:
    SignalHandlerScope()
    {
        struct sigaction action {};
        action.sa_handler = CountSignal;
        action.sa_flags = SA_RESTART; // the sleep must end all the same
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &FOld);
    }
    ~SignalHandlerScope() { sigaction(SIGUSR1, &FOld, nullptr); }
    SignalHandlerScope(const SignalHandlerScope&) = delete;
    SignalHandlerScope& operator=(const SignalHandlerScope&) = delete;

private:
    struct sigaction FOld {};
};

} // namespace

TEST(DueSleeper, ASignalEndsTheSleepLongBeforeItsMoment)
{
    using Clock = std::chrono::steady_clock;
    const SignalHandlerScope handler;
    gSignals = 0;
    std::atomic<bool> awake{false};
    // Signals the sleeper until it is awake: the first that finds it asleep must end the sleep.
    std::thread signaller([&awake, target = pthread_self()] {
        while (!awake.load()) {
            pthread_kill(target, SIGUSR1);
            std::this_thread::yield();
        }
    });
    Vo::Cli::TDueSleeper sleeper;
    const Clock::time_point moment = Clock::now() + std::chrono::seconds(30);
    sleeper.SleepUntil(moment);
    const Clock::time_point woke = Clock::now();
    awake.store(true);
    signaller.join();
    EXPECT_LT(woke, moment);
    EXPECT_GT(gSignals, 0);
}

TEST(DueSleeper, ASleepEndsWhenDueAndNoneBeginsWithoutAMomentAhead)
{
    using Clock = std::chrono::steady_clock;
    Vo::Cli::TDueSleeper sleeper;
    // Due a few microseconds ahead, so that the timer is armed for a moment that soon passes; a
    // timer armed wrongly would leave the test hanging here.
    for (int i = 0; i < 3; ++i) {
        const Clock::time_point due = Clock::now() + std::chrono::microseconds(20);
        sleeper.SleepUntil(due);
        EXPECT_GE(Clock::now(), due);
    }
    // Neither of these may sleep: a minute would show.
    const Clock::time_point start = Clock::now();
    sleeper.SleepUntil(std::nullopt);
    sleeper.SleepUntil(start - std::chrono::minutes(1));
    EXPECT_LT(Clock::now(), start + std::chrono::minutes(1));
}

TEST(DueSleeper, AReadableWakeDescriptorEndsTheSleepAtOnce)
{
    // A stop that came just before the sleep began: its handler has written the pipe already,
    // and no signal will come to end the sleep.
    using Clock = std::chrono::steady_clock;
    int wake[2];
    ASSERT_EQ(pipe2(wake, O_CLOEXEC | O_NONBLOCK), 0);
    const char byte = 1;
    ASSERT_EQ(write(wake[1], &byte, 1), 1);
    Vo::Cli::TDueSleeper sleeper;
    const Clock::time_point moment = Clock::now() + std::chrono::minutes(1);
    sleeper.SleepUntil(moment, wake[0]);
    EXPECT_LT(Clock::now(), moment);
    // and the descriptor is left as it was, for the next sleep to see
    sleeper.SleepUntil(moment, wake[0]);
    EXPECT_LT(Clock::now(), moment);
    close(wake[0]);
    close(wake[1]);
}
