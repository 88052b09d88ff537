#include "shell/QuitSignals.h"

#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

int gPipe[2] = {-1, -1};

extern "C" void PassOn(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t ignored = write(gPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TQuitSignals::TQuitSignals(QWidget* window)
{
    if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    FNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TQuitSignals::Drain);
    if (window)
        connect(this, &TQuitSignals::Raised, window, &QWidget::close);
    struct sigaction pass {};
    pass.sa_handler = PassOn;
    sigemptyset(&pass.sa_mask);
    pass.sa_flags = SA_RESTART;
    sigaction(SIGINT, &pass, &FPreviousInt);
    sigaction(SIGTERM, &pass, &FPreviousTerm);
}

TQuitSignals::~TQuitSignals()
{
    if (!FNotifier)
        return;
    sigaction(SIGINT, &FPreviousInt, nullptr);
    sigaction(SIGTERM, &FPreviousTerm, nullptr);
    delete FNotifier;
    for (int& end : gPipe) {
        close(end);
        end = -1;
    }
}

void TQuitSignals::Drain()
{
    unsigned char bytes[16];
    ssize_t count = 0;
    while ((count = read(gPipe[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < count; ++i)
            emit Raised(bytes[i]);
}
