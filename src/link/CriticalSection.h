#pragma once

#include <mutex>

namespace Vo {

// The lock of a transport. It can be entered again by the thread that holds it: a link event
// raised under the lock may call back into the link.
class TCriticalSection {
public:
    virtual void Enter() = 0;
    virtual void Leave() = 0;

protected:
    ~TCriticalSection() = default;
};

class TRecursiveCriticalSection final : public TCriticalSection {
public:
    TRecursiveCriticalSection() = default;
    TRecursiveCriticalSection(const TRecursiveCriticalSection&) = delete;
    TRecursiveCriticalSection& operator=(const TRecursiveCriticalSection&) = delete;

    void Enter() override { FMutex.lock(); }
    void Leave() override { FMutex.unlock(); }

private:
    std::recursive_mutex FMutex;
};

// Holds a critical section for the life of a scope.
class TCriticalSectionGuard {
public:
    explicit TCriticalSectionGuard(TCriticalSection& section) : FSection(section) { FSection.Enter(); }
    ~TCriticalSectionGuard() { FSection.Leave(); }
    TCriticalSectionGuard(const TCriticalSectionGuard&) = delete;
    TCriticalSectionGuard& operator=(const TCriticalSectionGuard&) = delete;

private:
    TCriticalSection& FSection;
};

} // namespace Vo
