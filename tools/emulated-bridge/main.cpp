// tarven-emulated-bridge COMMAND [ARGS...]
//
// Runs the command with one emulated FT232R USB bridge whose far side is the simulated
// instrument, and serves the bridge until the command ends: the command finds the bridge through
// libusb as it would find hardware. The device under test comes from TARVEN_EMULATED_DUT
// ("through" when unset). Exits with the command's status; 2 for a bad device under test, 127
// when the command cannot be run.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EmulatedBridge.h"
#include "UmockdevPreload.h"

extern char** environ;

namespace {

volatile sig_atomic_t gCommand = 0;

void PassOn(int signal)
{
    if (gCommand > 0)
        kill(gCommand, signal);
}

// Ours, with LD_PRELOAD replaced by the list that lets the command see the testbed.
std::vector<std::string> CommandEnvironment()
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "LD_PRELOAD=", 11) != 0)
            environment.emplace_back(*entry);
    environment.push_back("LD_PRELOAD=" + Vo::Usb::UmockdevPreloadList(std::getenv("LD_PRELOAD")));
    return environment;
}

int WaitFor(pid_t command)
{
    int status = 0;
    while (waitpid(command, &status, 0) < 0)
        if (errno != EINTR)
            return 1;
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COMMAND [ARGS...]\n"
                             "Runs COMMAND with an emulated USB bridge to the simulated instrument;\n"
                             "TARVEN_EMULATED_DUT names its device under test (default: through).\n",
                     argv[0]);
        return 2;
    }
    const char* dut = std::getenv("TARVEN_EMULATED_DUT");
    if (!dut || !*dut)
        dut = "through";

    std::unique_ptr<Vo::Usb::TEmulatedBridge> bridge;
    try {
        bridge = std::make_unique<Vo::Usb::TEmulatedBridge>();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    std::string error;
    if (!bridge->Instrument().SetDut(dut, &error)) {
        std::fprintf(stderr, "%s: TARVEN_EMULATED_DUT=%s: %s\n", argv[0], dut, error.c_str());
        return 2;
    }

    const std::vector<std::string> environment = CommandEnvironment();
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    // Ctrl-C reaches the command from the terminal itself; a termination is passed on.
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    struct sigaction passOn {};
    passOn.sa_handler = PassOn;
    sigaction(SIGTERM, &passOn, nullptr);
    sigaction(SIGHUP, &passOn, nullptr);

    pid_t command = 0;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const int spawned = posix_spawnp(&command, argv[1], nullptr, &attributes, argv + 1, envp.data());
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        std::fprintf(stderr, "%s: cannot run %s: %s\n", argv[0], argv[1], std::strerror(spawned));
        return 127;
    }
    gCommand = command;
    return WaitFor(command);
}
