#pragma once

#include <functional>
#include <vector>

// Knows whether a command that talks to the instrument is under way: a measurement, a
// calibration, or any wait in which handlers run nested. Work that would pull the panels from
// under such a command (a layout rebuild, closing the window) is put off until it has ended and
// control is back in the main loop.
class TRunGuard {
public:
    // Hands a piece of work to the main loop, to run after the current event.
    using TPoster = std::function<void(std::function<void()>)>;

    explicit TRunGuard(TPoster post) : FPost(std::move(post)) {}

    // Marks one run for as long as it lives; runs nest.
    class TScope {
    public:
        explicit TScope(TRunGuard& guard) : FGuard(guard) { ++FGuard.FDepth; }
        ~TScope() { FGuard.Leave(); }
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

    private:
        TRunGuard& FGuard;
    };

    bool IsRunning() const { return FDepth > 0; }
    // Runs the action now when nothing runs; otherwise once, from the main loop, after the
    // outermost run has ended. An action asked for again while it waits is not queued twice.
    void RunOrDefer(int key, std::function<void()> action);
    bool IsDeferred(int key) const;

private:
    void Leave();
    void RunPending();

    TPoster FPost;
    int FDepth = 0;
    bool FPosted = false;
    struct TPending {
        int Key;
        std::function<void()> Action;
    };
    std::vector<TPending> FPending;
};
