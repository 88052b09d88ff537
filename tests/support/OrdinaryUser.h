#pragma once

#include <functional>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs check as a user without privileges: directly when the tests run as one, otherwise in a
// child process that has become "nobody" (root would be let through every permission check).
// True when check returned true.
inline bool AsOrdinaryUser(const std::function<bool()>& check)
{
    if (geteuid() != 0)
        return check();
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        const bool passed = setgid(kNobody) == 0 && setuid(kNobody) == 0 && check();
        _exit(passed ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// While it lives, this thread is held to file modes as an ordinary user is: root's way past them
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) leaves its effective capabilities and comes back after.
// Unlike AsOrdinaryUser it stays in this process, with everything it has set up. Capabilities are
// a thread's own, so only calls made on this thread are held. An ordinary user is held already.
class THeldToFileModes {
public:
    THeldToFileModes()
    {
        if (geteuid() != 0 || syscall(SYS_capget, &FHeader, FSaved) != 0)
            return;
        __user_cap_data_struct held[2] = {FSaved[0], FSaved[1]};
        held[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        FHeld = syscall(SYS_capset, &FHeader, held) == 0;
    }
    ~THeldToFileModes()
    {
        if (FHeld)
            syscall(SYS_capset, &FHeader, FSaved);
    }
    THeldToFileModes(const THeldToFileModes&) = delete;
    THeldToFileModes& operator=(const THeldToFileModes&) = delete;

private:
    __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct FSaved[2]{};
    bool FHeld = false;
};
