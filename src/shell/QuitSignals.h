#pragma once

#include <QObject>
#include <QPointer>

#include <csignal>

class QSocketNotifier;
class QWidget;

// While it lives, SIGINT and SIGTERM close the window as "Выход" does: a run under way ends
// first, the instrument gets its reset and the log its last lines, instead of the process dying
// mid-sweep. A modal box open at the time is cancelled first, and the window closes once the
// command that opened it has returned. The handler only writes a byte into a pipe; the event loop,
// also the one that runs inside the instrument's waits or a box, reads it. The previous
// dispositions come back after. One at a time: the pipe belongs to the process.
class TQuitSignals : public QObject {
    Q_OBJECT
public:
    explicit TQuitSignals(QWidget* window);
    ~TQuitSignals() override;
    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

signals:
    void Raised(int signal);

private:
    void Drain();
    void CloseWindow();
    // From the main loop, after the commands whose boxes were cancelled have gone on.
    void PostClose();

    QPointer<QWidget> FWindow;
    QSocketNotifier* FNotifier = nullptr;
    struct sigaction FPreviousInt {};
    struct sigaction FPreviousTerm {};
};
