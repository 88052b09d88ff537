#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <chrono>

#include "TestApplication.h"
#include "shell/EventWait.h"

using Clock = std::chrono::steady_clock;

TEST(EventWait, AnEventThatIsAlreadyWaitingIsHandledWithoutSleepingUntilDue)
{
    EnsureApplication();
    TEventWait wait;
    QObject receiver;
    int handled = 0;
    QMetaObject::invokeMethod(&receiver, [&] { ++handled; }, Qt::QueuedConnection);
    const Clock::time_point due = Clock::now() + std::chrono::seconds(30);
    wait.Until(due);
    EXPECT_EQ(handled, 1);
    EXPECT_LT(Clock::now(), due);
}

TEST(EventWait, WithNothingToHandleTheWaitEndsWhenDue)
{
    EnsureApplication();
    TEventWait wait;
    // Due a few microseconds ahead, so that the timer is armed for a moment that soon passes;
    // a timer armed wrongly would leave the test hanging here.
    for (int i = 0; i < 3; ++i)
        wait.Until(Clock::now() + std::chrono::microseconds(20));
    // Without a moment, or with one gone, nothing sleeps.
    wait.Until(std::nullopt);
    wait.Until(Clock::now() - std::chrono::seconds(1));
    SUCCEED();
}
