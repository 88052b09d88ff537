#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "shell/RunGuard.h"

namespace {

// Stands in for the main loop: posted work runs when the test says so.
class RunGuardTest : public ::testing::Test {
protected:
    void RunPosted()
    {
        auto posted = std::move(FPosted);
        FPosted.clear();
        for (auto& work : posted)
            work();
    }

    std::vector<std::function<void()>> FPosted;
    TRunGuard FGuard{[this](std::function<void()> work) { FPosted.push_back(std::move(work)); }};
    std::vector<int> FDone;
};

TEST_F(RunGuardTest, RunsAtOnceWhenNothingRuns)
{
    FGuard.RunOrDefer(1, [this] { FDone.push_back(1); });
    EXPECT_EQ(FDone, std::vector<int>{1});
    EXPECT_TRUE(FPosted.empty());
}

TEST_F(RunGuardTest, WorkAskedForDuringARunWaitsForTheMainLoopAfterIt)
{
    {
        TRunGuard::TScope run(FGuard);
        FGuard.RunOrDefer(1, [this] { FDone.push_back(1); });
        FGuard.RunOrDefer(2, [this] { FDone.push_back(2); });
        FGuard.RunOrDefer(1, [this] { FDone.push_back(10); }); // asked again: still once
        EXPECT_TRUE(FGuard.IsDeferred(1));
    }
    // The command that ran may still be on the stack: nothing happens before the loop runs it.
    EXPECT_TRUE(FDone.empty());
    ASSERT_EQ(FPosted.size(), 1u);
    RunPosted();
    EXPECT_EQ(FDone, (std::vector<int>{1, 2}));
    EXPECT_FALSE(FGuard.IsDeferred(1));
}

TEST_F(RunGuardTest, NestedWaitsInsideARunDoNotReleaseTheWork)
{
    TRunGuard::TScope run(FGuard);
    {
        TRunGuard::TScope wait(FGuard);
        FGuard.RunOrDefer(1, [this] { FDone.push_back(1); });
    }
    EXPECT_TRUE(FPosted.empty());
    EXPECT_TRUE(FGuard.IsRunning());
}

TEST_F(RunGuardTest, WorkPostedWhileAnotherRunBeganWaitsForThatOneToEnd)
{
    {
        TRunGuard::TScope run(FGuard);
        FGuard.RunOrDefer(1, [this] { FDone.push_back(1); });
    }
    {
        TRunGuard::TScope second(FGuard);
        RunPosted(); // the loop gets to it inside the second run's wait
        EXPECT_TRUE(FDone.empty());
    }
    RunPosted();
    EXPECT_EQ(FDone, std::vector<int>{1});
}
} // namespace
