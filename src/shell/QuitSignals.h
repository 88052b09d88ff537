#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;
class QWidget;

// While it lives, SIGINT and SIGTERM close the window as "Выход" does: a run under way ends
// first, the instrument gets its reset and the log its last lines, instead of the process dying
// mid-sweep. The handler only writes a byte into a pipe; the event loop, also the one that runs
// inside the instrument's waits, reads it. The previous dispositions come back after. One at a
// time: the pipe belongs to the process.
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

    QSocketNotifier* FNotifier = nullptr;
    struct sigaction FPreviousInt {};
    struct sigaction FPreviousTerm {};
};
