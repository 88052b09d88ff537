#include "shell/EventWait.h"

#include <QCoreApplication>
#include <QTimer>

void WaitForEventsOneSlice()
{
    // The timer bounds the sleep, so the waiting command reads its clock again soon enough.
    QTimer slice;
    slice.setSingleShot(true);
    slice.setTimerType(Qt::PreciseTimer);
    slice.start(kEventWaitSliceMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
