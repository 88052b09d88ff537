#pragma once

#include "log/VoLog.h"

// A log clock that shows the time it was set to, so log text can be matched exactly.
class FixedLogClock final : public Vo::Log::ILogClock {
public:
    explicit FixedLogClock(Vo::Log::TLogTime time) : FTime(time) {}

    Vo::Log::TLogTime Now() override { return FTime; }
    void Set(Vo::Log::TLogTime time) { FTime = time; }

private:
    Vo::Log::TLogTime FTime;
};
