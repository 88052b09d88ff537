/*
 * Reads a whole file into memory only after fstat on the already opened descriptor shows a regular
 * file within kMaxInputFileBytes. It then reads in 64 KiB chunks until end of file. TFd closes the
 * descriptor on every return path. FileNameOf splits paths on '/' only.
 */
#include "formats/InputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vo::Formats {

namespace {

// Owns one descriptor and closes it when destroyed; copying is deleted so it is never closed
// twice.
class TFd {
public:
    explicit TFd(int fd) : FFd(fd) {}
    ~TFd()
    {
        if (FFd >= 0)
            close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

} // namespace

bool ReadInputFile(const std::string& path, std::string& text, std::string& error)
{
    auto fail = [&](const std::string& reason) {
        error = "cannot read '" + path + "': " + reason;
        return false;
    };
    // not blocking: opening a FIFO for reading would otherwise wait for a writer
    const TFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0)
        return fail(std::strerror(errno));
    // fstat checks the file already opened, so the type and size tested are those of the very file
    // read below.
    struct stat status {};
    if (fstat(fd.Get(), &status) != 0)
        return fail(std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        return fail("it is a folder");
    if (!S_ISREG(status.st_mode))
        return fail("it is not a regular file");
    // 64u << 20 is 64 MiB, which the message shows as "64 MiB" after shifting back by 20.
    if (static_cast<unsigned long long>(status.st_size) > kMaxInputFileBytes)
        return fail("it is larger than " + std::to_string(kMaxInputFileBytes >> 20) + " MiB");

    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            // A read interrupted by a signal is retried; any other error ends the read with the
            // system's reason.
            if (errno == EINTR)
                continue;
            return fail(std::strerror(errno));
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // Checked again because the file may grow after fstat, so the limit holds whatever the
        // file does meanwhile.
        if (bytes.size() > kMaxInputFileBytes) // it grew while being read
            return fail("it is larger than " + std::to_string(kMaxInputFileBytes >> 20) + " MiB");
    }
    // The caller's text is set only on success and stays untouched on any failure.
    text = std::move(bytes);
    return true;
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    // "dir/a.s2p" gives "a.s2p", and a path ending in '/' gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace Vo::Formats
