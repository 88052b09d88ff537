#pragma once

#include <cstddef>
#include <string>

namespace Vo::Log {

// Writers of text messages see only this. Returns are ignored by callers.
class IStandardLogEvent {
public:
    virtual int OnLogMessage(const char* text, bool newLine, bool timeStamp) = 0;
    virtual int OwnerHook1() = 0;
    virtual int OwnerHook2() = 0;

protected:
    ~IStandardLogEvent() = default;
};

// Writers of byte blocks that went to (outgoing) or came from the instrument see only this.
class IDataTransferLogEvent {
public:
    virtual int OnDataTransfer(const void* data, int count, bool outgoing) = 0;
    virtual int OwnerHook1() = 0;
    virtual int OwnerHook2() = 0;

protected:
    ~IDataTransferLogEvent() = default;
};

// The optional owner of a file log; the log passes its two hooks on to it.
class ILogOwner {
public:
    virtual int OwnerHook1() = 0;
    virtual int OwnerHook2() = 0;

protected:
    ~ILogOwner() = default;
};

// Calendar time as the log shows it: full year, month 1..12, day 1..31, 24-hour clock.
struct TLogTime {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// Where a log reads the local time. Tests put a fixed clock here to match exact text.
class ILogClock {
public:
    virtual TLogTime Now() = 0;

protected:
    ~ILogClock() = default;
};

class TLocalLogClock final : public ILogClock {
public:
    TLogTime Now() override;
};

// The local clock for every log that was not given another one.
ILogClock& LocalLogClock();

// Longest pattern that is walked; characters beyond it are ignored.
constexpr std::size_t MaxFileNamePatternLength = 65535;

// The file name for the pattern at the given time: %y year (4 digits), %m month, %d day, %h hour,
// %n minute, %s second (2 digits each), %% a percent sign. Any other pair is dropped, and a
// trailing lone % ends the name.
std::string ExpandFileNamePattern(const std::string& pattern, const TLogTime& at);
// The same at the current local time.
std::string ExpandFileNamePattern(const std::string& pattern);

class TBaseLog {
public:
    virtual ~TBaseLog() = default;
    // The log can take entries now.
    virtual bool IsOpen() = 0;
    // True only when this call opened the log.
    virtual bool Open() = 0;
    // 0 when nothing was open or the close went well; callers ignore it.
    virtual int Close() = 0;
};

// What every file log shares: an optional owner, a dated file-name pattern and flushing after
// every write.
class TBaseFileLog : public TBaseLog {
public:
    explicit TBaseFileLog(ILogOwner* owner = nullptr) : FOwner(owner) {}
    TBaseFileLog(const TBaseFileLog&) = delete;
    TBaseFileLog& operator=(const TBaseFileLog&) = delete;

    virtual void Flush() = 0;
    virtual void WriteTimeStamp() = 0;

    void FlushIfAuto()
    {
        if (AutoFlush)
            Flush();
    }

    // The clock read for the file name and the time stamps; it must outlive the log.
    void SetClock(ILogClock& clock) { FClock = &clock; }
    ILogClock& Clock() const { return *FClock; }

    std::string FileNamePattern;
    bool AutoFlush = true;

protected:
    int ForwardOwnerHook1() { return FOwner ? FOwner->OwnerHook1() : 0; }
    int ForwardOwnerHook2() { return FOwner ? FOwner->OwnerHook2() : 0; }

private:
    ILogOwner* FOwner; // not owned
    ILogClock* FClock = &LocalLogClock();
};

} // namespace Vo::Log
