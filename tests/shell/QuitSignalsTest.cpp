#include <gtest/gtest.h>

#include <QSignalSpy>

#include <csignal>

#include "ShellFixture.h"
#include "link/FTD2xxDev.h"
#include "shell/QuitSignals.h"

namespace {

// Raises sig in this process, but only once the handler is ours: the default would end the test.
bool RaiseHandled(int sig)
{
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN)
        return false;
    return raise(sig) == 0;
}

using QuitSignalsTest = MainWindowTest;

TEST_F(QuitSignalsTest, SigtermDuringAMeasurementClosesTheWindowAfterItAsExitDoes)
{
    MakeWindow();
    FWindow->show();
    Connect();
    const TQuitSignals quitSignals(FWindow.get());
    QSignalSpy raised(&quitSignals, &TQuitSignals::Raised);
    bool sent = false;
    FOnIdle = [&] {
        if (!sent && FSim->SweepCount() == 1) {
            sent = RaiseHandled(SIGTERM);
            ProcessEvents();
        }
    };
    Action("barBtn_APFVar_Measure")->trigger();
    ASSERT_TRUE(sent);
    ProcessEvents();
    ASSERT_EQ(raised.count(), 1);
    EXPECT_EQ(raised.front().front().toInt(), SIGTERM);
    EXPECT_EQ(FSim->SweepCount(), 1u) << "the sweep under way was completed, no other started";
    EXPECT_FALSE(FWindow->isVisible());
    EXPECT_FALSE(FWindow->Transport()->IsConnected());
    EXPECT_EQ(FSim->Opcodes().back(), 0xF0) << "the instrument was reset on the way out";
}

TEST_F(QuitSignalsTest, SigintClosesAnIdleWindowAndTheDefaultsComeBackAfter)
{
    MakeWindow();
    FWindow->show();
    struct sigaction before {};
    sigaction(SIGINT, nullptr, &before);
    {
        const TQuitSignals quitSignals(FWindow.get());
        ASSERT_TRUE(RaiseHandled(SIGINT));
        ProcessEvents();
        EXPECT_FALSE(FWindow->isVisible());
    }
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
