#include "link/threaded_timer.h"

namespace pelzot {

TThreadedTimer::TThreadedTimer(QObject *owner) : QObject(owner), ticks([this] { DoTimer(); }), worker(ticks)
{
}

TThreadedTimer::~TThreadedTimer()
{
    worker.terminate();
    worker.WakeEvent.signal();
    if (worker.isParked())
        worker.release();
    worker.WaitFor();
    // A tick that the worker handed over just before still runs.
    ticks.servePending();
}

void TThreadedTimer::setEnabled(bool value)
{
    if (value == enabled)
        return;
    enabled = value;
    if (!enabled) {
        worker.park();
        return;
    }
    if (worker.Interval() == 0)
        return;
    worker.WakeEvent.signal();
    worker.release();
}

void TThreadedTimer::setInterval(quint32 milliseconds)
{
    if (milliseconds == worker.Interval())
        return;
    const bool wasEnabled = enabled;
    setEnabled(false);
    worker.setInterval(milliseconds);
    setEnabled(wasEnabled);
}

void TThreadedTimer::DoTimer()
{
    if (!enabled || !OnTimer)
        return;
    // A copy, since the handler may replace OnTimer, or free this timer, while it runs.
    const TNotifyEvent handler = OnTimer;
    handler(this);
}

} // namespace pelzot
