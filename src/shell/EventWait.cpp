#include "shell/EventWait.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdint>
#include <stdexcept>

TEventWait::TEventWait() : FTimer(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (FTimer < 0)
        throw std::runtime_error("no timer for the window's waits");
    FDue = std::make_unique<QSocketNotifier>(FTimer, QSocketNotifier::Read);
    // Reading the expiry count clears it; the wake-up itself is what the wait wanted.
    QObject::connect(FDue.get(), &QSocketNotifier::activated, FDue.get(), [this] {
        std::uint64_t expiries = 0;
        (void)!read(FTimer, &expiries, sizeof expiries);
    });
}

TEventWait::~TEventWait()
{
    FDue.reset();
    close(FTimer);
}

void TEventWait::Until(std::optional<std::chrono::steady_clock::time_point> due)
{
    if (!due || *due <= std::chrono::steady_clock::now()) {
        QCoreApplication::processEvents();
        return;
    }
    Arm(*due);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Disarm();
}

void TEventWait::Arm(std::chrono::steady_clock::time_point due)
{
    // std::chrono::steady_clock is CLOCK_MONOTONIC on Linux, so its moments are the timer's.
    using namespace std::chrono;
    const nanoseconds since = duration_cast<nanoseconds>(due.time_since_epoch());
    const seconds whole = duration_cast<seconds>(since);
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(whole.count());
    when.it_value.tv_nsec = static_cast<long>((since - whole).count());
    timerfd_settime(FTimer, TFD_TIMER_ABSTIME, &when, nullptr);
}

void TEventWait::Disarm()
{
    // An event ended the sleep first: the timer must not wake the window later for nothing.
    const itimerspec never{};
    timerfd_settime(FTimer, 0, &never, nullptr);
}
