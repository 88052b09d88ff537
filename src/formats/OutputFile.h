#pragma once

#include <string>
#include <string_view>

namespace Vo::Formats {

// Every file the program writes reaches its place by one rule:
// - a regular file, or a name that does not exist yet, is written under a temporary name beside
//   it and renamed over it only once everything is written, so a failure leaves the old file
//   as it was and never half a new one; the old file's permissions carry over;
// - a symbolic link is followed to its target, and the rule applies to the target;
// - anything else (a device such as /dev/full, a FIFO, /dev/stdout) is written directly, since
//   replacing it would take it away from whoever else uses it;
// - a folder is refused.

// How a written file reaches its place.
enum class TOutputWay {
    Replace,  // through a temporary file renamed over the target
    Direct,   // opened and written where it is
    Refused,  // a folder, or a path that cannot be looked at
};

// Where the rule sends a path: the way, and the path it applies to (a symbolic link's target).
struct TOutputTarget {
    TOutputWay Way = TOutputWay::Refused;
    std::string Path;
    int ErrorNumber = 0;  // why it was refused
};

TOutputTarget ResolveOutput(const std::string& path);

// Which step failed: a window tells "cannot open" from "cannot write".
enum class TOutputFailure { None, Open, Write };

// What became of one output.
struct TOutputResult {
    TOutputFailure Failure = TOutputFailure::None;
    int ErrorNumber = 0;
    std::string Path;

    bool Ok() const { return Failure == TOutputFailure::None; }
    explicit operator bool() const { return Ok(); }
    // The system's reason, in English ("No such file or directory").
    std::string Reason() const;
    // "cannot write 'PATH': reason"
    std::string Message() const;
};

// One file being written by the rule above. Nothing reaches the target before Commit; a writer
// destroyed without a successful Commit removes its temporary file.
class TOutputFile {
public:
    explicit TOutputFile(std::string path);
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    bool Open();
    bool Write(std::string_view bytes);
    bool Commit();

    // The first failure, if any; Ok() while everything went well.
    const TOutputResult& Result() const { return FResult; }

private:
    bool Fail(TOutputFailure failure, int errorNumber);
    bool OpenDirect(bool truncate);
    bool OpenTemporary(const std::string& target);
    void Discard();

    std::string FPath;
    TOutputTarget FTarget;
    std::string FTemporary;  // empty when writing directly
    int FFd = -1;
    TOutputResult FResult;
};

// The whole file at once.
TOutputResult WriteOutputFile(const std::string& path, std::string_view bytes);

// Whether an output could be written now, without writing anything: its folder exists and takes
// new files, an existing file may be written, and it is no folder. Run before a long measurement,
// so that a mistyped path fails at once and not hours later.
TOutputResult CheckOutputFile(const std::string& path);

} // namespace Vo::Formats
