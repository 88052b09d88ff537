#pragma once

#include <cstdio>
#include <memory>
#include <string_view>

#include "log/VoLog.h"

namespace Vo::Log {

// The dated text log of every exchange with the instrument. Other tools read the file, so its
// layout is fixed to the byte; line ends are CR LF, written by the log itself. A backslash in the
// expanded file name separates folders; the log creates no folder.
class TTextFileLog : public TBaseFileLog, public IStandardLogEvent, public IDataTransferLogEvent {
public:
    explicit TTextFileLog(ILogOwner* owner = nullptr);
    ~TTextFileLog() override;

    bool IsOpen() override { return FStream != nullptr; }
    bool Open() override;
    int Close() override;
    void Flush() override;
    void WriteTimeStamp() override;
    int OnLogMessage(const char* text, bool newLine, bool timeStamp) override;
    int OnDataTransfer(const void* data, int count, bool outgoing) override;
    int OwnerHook1() override { return ForwardOwnerHook1(); }
    int OwnerHook2() override { return ForwardOwnerHook2(); }

    void WriteText(std::string_view text, bool newLine);

private:
    struct TFileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    // Writes bytes as they are, except that every line feed becomes CR LF.
    void Put(std::string_view text);
    void WriteHeaderLine(const char* state, const char* trailer);

    std::unique_ptr<std::FILE, TFileCloser> FStream;
};

} // namespace Vo::Log
