#pragma once

#include <functional>
#include <vector>

// Knows whether a measurement or calibration is running. Work that would pull the panels from
// under a running command (a layout rebuild, closing the window) is put off until the run ends.
class TRunGuard {
public:
    // Marks one run for as long as it lives; runs may nest (a handler inside a device wait).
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
    // Runs the action now when nothing runs; otherwise once, after the outermost run ends.
    // Actions asked for again while waiting run once, in the order first asked.
    void RunOrDefer(int key, std::function<void()> action);
    bool IsDeferred(int key) const;

private:
    void Leave();

    int FDepth = 0;
    struct TPending {
        int Key;
        std::function<void()> Action;
    };
    std::vector<TPending> FPending;
};
