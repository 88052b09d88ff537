#include "shell/RunGuard.h"

#include <algorithm>

void TRunGuard::RunOrDefer(int key, std::function<void()> action)
{
    if (!IsRunning()) {
        action();
        return;
    }
    if (!IsDeferred(key))
        FPending.push_back({key, std::move(action)});
}

bool TRunGuard::IsDeferred(int key) const
{
    return std::any_of(FPending.begin(), FPending.end(), [key](const TPending& p) { return p.Key == key; });
}

void TRunGuard::Leave()
{
    if (--FDepth > 0 || FPending.empty() || FPosted)
        return;
    // The command that ran may still be on the stack (between two waits), so the work runs from
    // the main loop, not from here.
    FPosted = true;
    FPost([this] { RunPending(); });
}

void TRunGuard::RunPending()
{
    FPosted = false;
    // Another run may have begun meanwhile; its end posts again.
    while (!FPending.empty() && !IsRunning()) {
        TPending next = std::move(FPending.front());
        FPending.erase(FPending.begin());
        next.Action();
    }
}
