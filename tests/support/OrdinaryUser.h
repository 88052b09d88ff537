#pragma once

#include <functional>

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
