/*
 * Tests how SIGINT and SIGTERM close the main window once a TQuitSignals is installed on it.
 * RaiseHandled sends a signal to the test process only when a handler other than the default or
 * ignore is installed, so a missing handler fails the check instead of ending the run.
 * OpenBoxAndSignal stands in for a window dialog: it raises the signal from inside a modal loop
 * and records whether that loop was closed. The three cases cover a signal during a single
 * measurement, one while a file dialog is open (idle or in a continuous run), and restoring the
 * previous handler.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QSignalSpy>
#include <QTimer>

#include <csignal>

#include "ShellFixture.h"
#include "link/FTD2xxDev.h"
#include "shell/QuitSignals.h"

namespace {

// Raises sig in this process, but only once the handler is ours: the default would end the test.
bool RaiseHandled(int sig)
{
    // Passing a null new action only reads the installed handler; nothing is changed here.
    struct sigaction now {};
    // If the read fails, or the handler is still SIG_DFL or SIG_IGN, the signal is not sent and
    // false is returned.
    if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN)
        return false;
    return raise(sig) == 0;
}

using QuitSignalsTest = MainWindowTest;

// A modal box open when sig comes, standing in for a dialog of the window: says whether the signal
// closed it, and whether the window was still open when the box returned to its command.
struct TBoxUnderSignal {
    bool ClosedByTheSignal = false;
    bool WindowOpenWhenItReturned = false;
};

// The box is parented to the window, so whatever the signal handling does to the window's modal
// dialogs also reaches the box.
TBoxUnderSignal OpenBoxAndSignal(QWidget* window, int sig)
{
    TBoxUnderSignal seen;
    QDialog box(window);
    // Giving the box as the timer's context makes the lambda run inside box.exec(), and drops it
    // if the box is gone first.
    QTimer::singleShot(0, &box, [&] {
        EXPECT_TRUE(RaiseHandled(sig));
        // Up to three rounds give the handler's queued work time to close the box; the loop stops
        // early once the box is hidden.
        for (int round = 0; round < 3 && box.isVisible(); ++round)
            QCoreApplication::processEvents();
        seen.ClosedByTheSignal = !box.isVisible();
        // Rejecting a box the signal left open lets exec() return, so a failed expectation cannot
        // hang the test.
        if (box.isVisible())
            box.reject(); // the operator, who was not asked to
    });
    box.exec();
    // This is read right after exec() returns, before the command resumes; the window must still
    // be visible then, because it closes only after the command ends.
    seen.WindowOpenWhenItReturned = window->isVisible();
    return seen;
}

TEST_F(QuitSignalsTest, SigtermDuringAMeasurementClosesTheWindowAfterItAsExitDoes)
{
    MakeWindow();
    FWindow->show();
    Connect();
    // The quit handlers stay installed only while this object lives, which is the end of the test.
    const TQuitSignals quitSignals(FWindow.get());
    QSignalSpy raised(&quitSignals, &TQuitSignals::Raised);
    bool sent = false;
    // The flag makes the signal fire once, on the first idle tick of the first sweep; later idle
    // ticks of that sweep do nothing.
    FOnIdle = [&] {
        if (!sent && FSim->SweepCount() == 1) {
            sent = RaiseHandled(SIGTERM);
            ProcessEvents();
        }
    };
    Action("barBtn_APFVar_Measure")->trigger();
    ASSERT_TRUE(sent);
    ProcessEvents();
    // One Raised emission, carrying the signal number, shows the handler ran exactly once.
    ASSERT_EQ(raised.count(), 1);
    EXPECT_EQ(raised.front().front().toInt(), SIGTERM);
    EXPECT_EQ(FSim->SweepCount(), 1u) << "the sweep under way was completed, no other started";
    EXPECT_FALSE(FWindow->isVisible());
    EXPECT_FALSE(FWindow->Transport()->IsConnected());
    EXPECT_EQ(FSim->Opcodes().back(), 0xF0) << "the instrument was reset on the way out";
}

// Each case builds a fresh window and destroys it at the end, so the second case does not inherit
// the first one's handlers or state.
TEST_F(QuitSignalsTest, ASignalWhileABoxIsOpenCancelsItAndClosesTheWindowAfterItsCommand)
{
    struct Case {
        const char* what;
        int sig;
        bool duringAContinuousRun;
    };
    const Case cases[] = {{"idle, SIGINT", SIGINT, false}, {"in a continuous run, SIGTERM", SIGTERM, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeWindow();
        Connect();
        const TQuitSignals quitSignals(FWindow.get());
        TBoxUnderSignal seen;
        // The box opens while the scripted file dialog of SaveA is being answered, so the signal
        // arrives with that dialog in progress.
        FDialogs->WhileAsking = [&] { seen = OpenBoxAndSignal(FWindow.get(), c.sig); };
        if (c.duringAContinuousRun) {
            bool asked = false;
            FOnIdle = [&] {
                // In the continuous case, SaveA is triggered from inside the first sweep's wait,
                // as an operator's click would be.
                if (!asked && FSim->SweepCount() == 1) {
                    asked = true;
                    Action("barBtn_APFGraphs_SaveA")->trigger();
                }
            };
            Action("barBtn_APFVar_PermanentMeasuring")->trigger();
            FOnIdle = nullptr;
            EXPECT_EQ(FSim->SweepCount(), 1u) << "the sweep under way was completed, no other started";
        } else {
            Action("barBtn_APFGraphs_SaveA")->trigger();
        }
        ProcessEvents();

        EXPECT_TRUE(seen.ClosedByTheSignal);
        EXPECT_TRUE(seen.WindowOpenWhenItReturned);
        EXPECT_FALSE(FWindow->isVisible());
        EXPECT_FALSE(FWindow->Transport()->IsConnected());
        EXPECT_EQ(FSim->Opcodes().back(), 0xF0) << "the instrument was reset on the way out";
        FWindow.reset();
    }
}

TEST_F(QuitSignalsTest, SigintClosesAnIdleWindowAndTheDefaultsComeBackAfter)
{
    MakeWindow();
    FWindow->show();
    // The SIGINT action is saved before TQuitSignals exists, so it can be compared after the
    // object is destroyed.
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
    // Comparing handlers shows the destructor put back the previous SIGINT action.
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
