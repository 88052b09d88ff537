#pragma once

#include <cstdint>

#include "platform/TickCount.h"

// A clock that moves on by `step` ms at every reading, so waits end at once in real time.
class FakeTickSource final : public Vo::ITickSource {
public:
    explicit FakeTickSource(std::uint32_t start = 0, std::uint32_t step = 1) : FNow(start), FStep(step) {}

    std::uint32_t Now() override
    {
        const std::uint32_t now = FNow;
        FNow += FStep;
        ++FReadings;
        return now;
    }

    void Advance(std::uint32_t ms) { FNow += ms; }
    void SetStep(std::uint32_t step) { FStep = step; }
    std::uint32_t Peek() const { return FNow; }
    unsigned Readings() const { return FReadings; }

private:
    std::uint32_t FNow;
    std::uint32_t FStep;
    unsigned FReadings = 0;
};
