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
    if (--FDepth > 0)
        return;
    // An action may start a run of its own; what it defers waits for that one.
    while (!FPending.empty() && !IsRunning()) {
        TPending next = std::move(FPending.front());
        FPending.erase(FPending.begin());
        next.Action();
    }
}
