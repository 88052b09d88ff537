#include "formats/OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <locale.h>
#include <random>
#include <vector>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "formats/InputFile.h"

namespace Vo::Formats {

namespace {

// More links than this in a row are a loop, as the kernel counts them.
constexpr int kMaxLinks = 40;
// Room left in a 255-byte name for the temporary name's dot and random tail.
constexpr std::size_t kMaxTemporaryStem = 200;

std::string ParentOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// /dev/stdout leads to /proc/self/fd/1, a link that stands for a file already open (often a pipe
// or a terminal, which have no path at all): it is written as it is.
bool IsProcessLink(const std::string& path)
{
    struct statfs fs {};
    return statfs(ParentOf(path).c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// The descriptor that /proc/self/fd/N or /dev/fd/N stands for, or -1.
int OwnDescriptor(const std::string& path)
{
    for (const char* folder : {"/proc/self/fd/", "/dev/fd/"}) {
        const std::string prefix = folder;
        if (path.compare(0, prefix.size(), prefix) != 0 || path.size() == prefix.size() ||
            path.size() > prefix.size() + 9)
            continue;
        int fd = 0;
        for (std::size_t i = prefix.size(); i < path.size(); ++i) {
            if (path[i] < '0' || path[i] > '9')
                return -1;
            fd = fd * 10 + (path[i] - '0');
        }
        return fd;
    }
    return -1;
}

bool ReadLink(const std::string& path, std::string& target)
{
    std::vector<char> buffer(PATH_MAX);
    const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0)
        return false;
    if (static_cast<std::size_t>(length) >= buffer.size()) {
        errno = ENAMETOOLONG;
        return false;
    }
    target.assign(buffer.data(), static_cast<std::size_t>(length));
    return true;
}

std::string RandomTail()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string tail(6, ' ');
    for (char& c : tail)
        c = kLetters[pick(generator)];
    return tail;
}

bool IsWritable(const std::string& path) { return access(path.c_str(), W_OK) == 0; }

} // namespace

TOutputTarget ResolveOutput(const std::string& path)
{
    if (path.empty())
        return {TOutputWay::Refused, path, ENOENT};
    if (path.back() == '/')
        return {TOutputWay::Refused, path, EISDIR};
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat status {};
        if (lstat(current.c_str(), &status) != 0) {
            if (errno == ENOENT)
                return {TOutputWay::Replace, current, 0};
            return {TOutputWay::Refused, current, errno};
        }
        if (S_ISLNK(status.st_mode)) {
            if (IsProcessLink(current))
                return {TOutputWay::Direct, current, 0};
            if (links >= kMaxLinks)
                return {TOutputWay::Refused, current, ELOOP};
            std::string target;
            if (!ReadLink(current, target))
                return {TOutputWay::Refused, current, errno};
            current = target.front() == '/' ? target : ParentOf(current) + "/" + target;
            continue;
        }
        if (S_ISDIR(status.st_mode))
            return {TOutputWay::Refused, current, EISDIR};
        if (S_ISREG(status.st_mode))
            return {TOutputWay::Replace, current, 0};
        return {TOutputWay::Direct, current, 0};
    }
}

std::string TOutputResult::Reason() const
{
    // the tool speaks English whatever locale a library switched the process to
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return cLocale ? strerror_l(ErrorNumber, cLocale) : std::strerror(ErrorNumber);
}

std::string TOutputResult::Message() const { return "cannot write '" + Path + "': " + Reason(); }

TOutputFile::TOutputFile(std::string path) : FPath(std::move(path)) { FResult.Path = FPath; }

TOutputFile::~TOutputFile() { Discard(); }

bool TOutputFile::Fail(TOutputFailure failure, int errorNumber)
{
    if (FResult.Ok()) {
        FResult.Failure = failure;
        FResult.ErrorNumber = errorNumber;
    }
    Discard();
    return false;
}

void TOutputFile::Discard()
{
    if (FFd >= 0)
        close(FFd);
    FFd = -1;
    if (!FTemporary.empty())
        unlink(FTemporary.c_str());
    FTemporary.clear();
}

bool TOutputFile::OpenDirect(bool truncate)
{
    // /dev/stdout sent to a file: written through the process' own descriptor, which shares its
    // place in the file, so what is printed before and after stays in order around the output
    const int own = OwnDescriptor(FTarget.Path);
    if (own >= 0 && (fcntl(own, F_GETFL) & O_ACCMODE) != O_RDONLY) {
        FFd = fcntl(own, F_DUPFD_CLOEXEC, 0);
        return FFd >= 0 || Fail(TOutputFailure::Open, errno);
    }
    FFd = open(FTarget.Path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (truncate ? O_TRUNC : 0));
    if (FFd < 0)
        return Fail(TOutputFailure::Open, errno);
    return true;
}

bool TOutputFile::OpenTemporary(const std::string& target)
{
    const std::string stem = ParentOf(target) + "/." + FileNameOf(target).substr(0, kMaxTemporaryStem) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + RandomTail();
        // the process' umask shapes a new file as it would shape one opened in place
        FFd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (FFd >= 0) {
            FTemporary = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

bool TOutputFile::Open()
{
    Discard();
    FResult = TOutputResult{};
    FResult.Path = FPath;
    FTarget = ResolveOutput(FPath);
    switch (FTarget.Way) {
    case TOutputWay::Refused:
        return Fail(TOutputFailure::Open, FTarget.ErrorNumber);
    case TOutputWay::Direct:
        return OpenDirect(false);
    case TOutputWay::Replace:
        break;
    }
    struct stat existing {};
    const bool exists = stat(FTarget.Path.c_str(), &existing) == 0;
    // a read-only file is not ours to replace, even where its folder would let us
    if (exists && !IsWritable(FTarget.Path))
        return Fail(TOutputFailure::Open, errno);
    if (!OpenTemporary(FTarget.Path)) {
        const int error = errno;
        // a folder that takes no new files, holding a file we may write: write it in place
        if (exists && (error == EACCES || error == EPERM))
            return OpenDirect(true);
        return Fail(TOutputFailure::Open, error);
    }
    if (exists && fchmod(FFd, existing.st_mode & 07777) != 0)
        return Fail(TOutputFailure::Open, errno);
    return true;
}

bool TOutputFile::Write(std::string_view bytes)
{
    if (!FResult.Ok() || FFd < 0)
        return false;
    while (!bytes.empty()) {
        const ssize_t written = write(FFd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Fail(TOutputFailure::Write, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool TOutputFile::Commit()
{
    if (!FResult.Ok() || FFd < 0)
        return false;
    // a full disk or a lost server can show only here
    if (!FTemporary.empty() && fdatasync(FFd) != 0)
        return Fail(TOutputFailure::Write, errno);
    const int fd = FFd;
    FFd = -1;
    if (close(fd) != 0 && errno != EINTR)
        return Fail(TOutputFailure::Write, errno);
    if (!FTemporary.empty()) {
        if (rename(FTemporary.c_str(), FTarget.Path.c_str()) != 0)
            return Fail(TOutputFailure::Write, errno);
        FTemporary.clear();
    }
    return true;
}

TOutputResult WriteOutputFile(const std::string& path, std::string_view bytes)
{
    TOutputFile file(path);
    if (file.Open() && file.Write(bytes))
        file.Commit();
    return file.Result();
}

TOutputResult CheckOutputFile(const std::string& path)
{
    TOutputResult result;
    result.Path = path;
    const auto fail = [&](int errorNumber) {
        result.Failure = TOutputFailure::Open;
        result.ErrorNumber = errorNumber;
        return result;
    };
    const TOutputTarget target = ResolveOutput(path);
    switch (target.Way) {
    case TOutputWay::Refused:
        return fail(target.ErrorNumber);
    case TOutputWay::Direct:
        return IsWritable(target.Path) ? result : fail(errno);
    case TOutputWay::Replace:
        break;
    }
    struct stat status {};
    if (stat(target.Path.c_str(), &status) == 0)
        return IsWritable(target.Path) ? result : fail(errno);
    const std::string folder = ParentOf(target.Path);
    if (stat(folder.c_str(), &status) != 0)
        return fail(errno);
    if (!S_ISDIR(status.st_mode))
        return fail(ENOTDIR);
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return fail(errno);
    return result;
}

} // namespace Vo::Formats
