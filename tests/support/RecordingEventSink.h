#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "model/Kelvo.h"

// Records the generator's events, leaving out the wait ticks unless asked to keep them.
class RecordingEventSink : public Vo::IKelvoEvent {
public:
    explicit RecordingEventSink(bool keepWaitTicks = false) : FKeepWaitTicks(keepWaitTicks) {}

    int OnGeneratorEvent(Vo::TKelvo*, int code) override
    {
        if (code == Vo::keWaitTick)
            ++FWaitTicks;
        if (code != Vo::keWaitTick || FKeepWaitTicks)
            FEvents.push_back(code);
        if (FOnEvent)
            FOnEvent(code);
        return FResult;
    }

    const std::vector<int>& Events() const { return FEvents; }
    int Count(int code) const { return static_cast<int>(std::count(FEvents.begin(), FEvents.end(), code)); }
    unsigned WaitTicks() const { return FWaitTicks; }
    void Clear() { FEvents.clear(); FWaitTicks = 0; }
    void SetResult(int result) { FResult = result; }
    // Runs inside the event, as a window's handler would.
    void SetOnEvent(std::function<void(int)> handler) { FOnEvent = std::move(handler); }

private:
    bool FKeepWaitTicks;
    std::vector<int> FEvents;
    unsigned FWaitTicks = 0;
    int FResult = 0;
    std::function<void(int)> FOnEvent;
};
