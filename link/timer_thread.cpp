#include "link/timer_thread.h"

#include <unistd.h>

namespace pelzot {

TTimerThread::TTimerThread(GuiHandOver &ticks) : ticks(ticks), thread([this] { run(); })
{
    // The thread id is needed to set the priority; the thread publishes it before it parks.
    std::unique_lock lock(mutex);
    stateChanged.wait(lock, [this] { return threadId != 0; });
}

TTimerThread::~TTimerThread()
{
    if (!thread.joinable())
        return;
    terminate();
    WakeEvent.signal();
    release();
    WaitFor();
}

void TTimerThread::park()
{
    const std::lock_guard lock(mutex);
    parked = true;
}

void TTimerThread::release()
{
    {
        const std::lock_guard lock(mutex);
        parked = false;
    }
    stateChanged.notify_all();
}

bool TTimerThread::isParked() const
{
    const std::lock_guard lock(mutex);
    return parked;
}

void TTimerThread::terminate()
{
    terminated.store(true);
    ticks.cancel();
}

void TTimerThread::WaitFor()
{
    if (thread.joinable())
        thread.join();
}

TThreadPriority TTimerThread::Priority() const
{
    const std::lock_guard lock(mutex);
    return priority;
}

void TTimerThread::setPriority(TThreadPriority value)
{
    // Under the lock the thread cannot pass its end, so its id still names it and no other thread.
    const std::lock_guard lock(mutex);
    priority = value;
    if (!ended)
        applyThreadPriority(threadId, value);
}

void TTimerThread::run()
{
    std::unique_lock lock(mutex);
    threadId = gettid();
    stateChanged.notify_all();
    stateChanged.wait(lock, [this] { return !parked; });
    if (!Terminated()) {
        lock.unlock();
        Execute();
        lock.lock();
    }
    ended = true;
}

void TTimerThread::Execute()
{
    for (;;) {
        passWhenReleased();
        bool woken = WakeEvent.wait(Interval());
        passWhenReleased();
        // Switching on signals the event before it releases a parked thread, so a wait that timed
        // out while parked still ends without a tick, and the first tick comes one full interval
        // after the switch-on.
        if (!woken)
            woken = WakeEvent.wait(0);
        if (!woken && ticks.handOver() == GuiHandOver::Outcome::Failed)
            return;
        if (Terminated())
            return;
    }
}

void TTimerThread::passWhenReleased()
{
    std::unique_lock lock(mutex);
    stateChanged.wait(lock, [this] { return !parked; });
}

} // namespace pelzot
