#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include "TestApplication.h"
#include "shell/EventWait.h"

TEST(EventWait, AnEventThatIsAlreadyWaitingIsHandledWithoutSleepingTheSlice)
{
    EnsureApplication();
    QObject receiver;
    int handled = 0;
    QMetaObject::invokeMethod(&receiver, [&] { ++handled; }, Qt::QueuedConnection);
    WaitForEventsOneSlice();
    EXPECT_EQ(handled, 1);
}
