#include "shell/QuitSignals.h"

#include <QApplication>
#include <QDialog>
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

// Answers every modal box open now as "Отмена" would; true when there was one. A box runs a loop
// of its own, and the command that opened it waits for it, until someone answers.
bool CancelModalBoxes()
{
    bool cancelled = false;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            break; // it would not go: the close asks no more of it
        cancelled = true;
    }
    return cancelled;
}

} // namespace

TQuitSignals::TQuitSignals(QWidget* window) : FWindow(window)
{
    if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    FNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TQuitSignals::Drain);
    connect(this, &TQuitSignals::Raised, this, &TQuitSignals::CloseWindow);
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

void TQuitSignals::CloseWindow()
{
    if (CancelModalBoxes())
        PostClose();
    else if (FWindow)
        FWindow->close();
}

void TQuitSignals::PostClose()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            // a command whose box was cancelled may have opened another meanwhile
            if (CancelModalBoxes())
                PostClose();
            else if (FWindow)
                FWindow->close();
        },
        Qt::QueuedConnection);
}
