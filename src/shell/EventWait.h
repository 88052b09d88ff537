#pragma once

#include <chrono>
#include <memory>
#include <optional>

class QSocketNotifier;

// How the window spends a round of a generator wait: asleep in its event loop until an event
// comes, which is handled at once, or until the wait is due. A timerfd marks the due moment to
// the microsecond; a Qt timer counts whole milliseconds and the loop rounds its sleep up once
// more, which would end a wait up to 2 ms late.
class TEventWait {
public:
    TEventWait();
    ~TEventWait();
    TEventWait(const TEventWait&) = delete;
    TEventWait& operator=(const TEventWait&) = delete;

    // Returns once an event has been handled or `due` has come; at once, after the pending
    // events, when `due` has passed or there is none (a clock that real time does not drive).
    void Until(std::optional<std::chrono::steady_clock::time_point> due);

private:
    void Arm(std::chrono::steady_clock::time_point due);
    void Disarm();

    int FTimer = -1;
    std::unique_ptr<QSocketNotifier> FDue;
};
