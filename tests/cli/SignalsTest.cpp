// tarven-measure in a child process, as a shell runs it: real signals and a real pipe.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FakeTickSource.h"
#include "ScratchFolder.h"
#include "cli/ExitCodes.h"
#include "cli/MeasureMain.h"
#include "cli/MeasureRun.h"

using namespace Vo::Cli;

namespace {

struct Child {
    pid_t Pid = -1;
    int Out = -1; // the child's standard output
    int Err = -1; // its standard error
};

// Forks a child that runs the program with args on a fake clock (waits end at once) and exits
// with its exit code.
Child StartMeasure(const std::vector<std::string>& args)
{
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (const int end : {out[0], out[1], err[0], err[1]})
            close(end);
        // as a shell starts a program, whatever the test runner ignores
        for (const int signal : {SIGINT, SIGTERM, SIGPIPE})
            std::signal(signal, SIG_DFL);
        FakeTickSource ticks;
        const int code = MeasureMain(args, std::cout, std::cerr, std::cin, [&](TMeasureRun& run) {
            run.SetTickSource(&ticks);
            run.SetIdle([] {});
        });
        std::cout.flush();
        _exit(code);
    }
    close(out[1]);
    close(err[1]);
    return {pid, out[0], err[0]};
}

// Reads fd until it holds text, or to its end when text is empty.
std::string ReadUntil(int fd, const std::string& text = "")
{
    std::string got;
    char buffer[4096];
    while (text.empty() || got.find(text) == std::string::npos) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

// The child's exit code, or -signal when a signal killed it.
int Wait(const Child& child)
{
    int status = 0;
    if (waitpid(child.Pid, &status, 0) != child.Pid)
        return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(Signals, SigintOrSigtermStopsTheRunCleanlyWithExit130)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        ScratchFolder dir;
        std::filesystem::create_directory(dir / "logs");
        const Child child = StartMeasure({"--simulate", "--sweeps", "1000", "--report", (dir / "r.txt").string(),
                                          "--log", (dir / "logs").string()});
        ASSERT_GT(child.Pid, 0);
        const std::string before = ReadUntil(child.Out, "Sweep 2/1000");
        kill(child.Pid, signal);
        const std::string out = before + ReadUntil(child.Out);
        const std::string err = ReadUntil(child.Err);
        close(child.Out);
        close(child.Err);
        EXPECT_EQ(Wait(child), exStopped) << err;
        EXPECT_EQ(err.rfind(std::string("tarven-measure: stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
                                " in sweep ", 0), 0u) << err;
        EXPECT_NE(err.find("; writing the report of sweep "), std::string::npos) << err;
        std::istringstream report(ScratchFolder::ReadAll(dir / "r.txt"));
        int lines = 0;
        for (std::string line; std::getline(report, line);)
            ++lines;
        EXPECT_EQ(lines, 1024);
        for (const auto& entry : std::filesystem::directory_iterator(dir / "logs")) {
            const std::string log = ScratchFolder::ReadAll(entry.path());
            EXPECT_NE(log.find("[FTD2xx Disconnected]"), std::string::npos);
            EXPECT_NE(log.find("Log closed", log.size() - 200), std::string::npos) << "the log ends with its closing line";
        }
    }
}

TEST(Signals, AClosedStandardOutputStopsThePrintingNotTheRun)
{
    ScratchFolder dir;
    const Child child = StartMeasure({"--simulate", "--sweeps", "3", "--report", (dir / "r.txt").string()});
    ASSERT_GT(child.Pid, 0);
    close(child.Out); // as "| head -1" does once it has its line
    const std::string err = ReadUntil(child.Err);
    close(child.Err);
    EXPECT_EQ(Wait(child), exOk) << err;
    EXPECT_FALSE(ScratchFolder::ReadAll(dir / "r.txt").empty());
}

} // namespace
