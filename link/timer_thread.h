#pragma once
// The worker of the threaded timer: waits on its wake event with the interval as time-out and hands
// each time-out to the GUI thread as a tick, waiting until the tick has run before the next wait.

#include "link/auto_reset_event.h"
#include "link/gui_hand_over.h"
#include "link/thread_priority.h"

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sys/types.h>
#include <thread>

namespace pelzot {

class TTimerThread {
public:
    // The thread starts parked: it exists and runs nothing until it is first released. Its ticks
    // go to `ticks`.
    explicit TTimerThread(GuiHandOver &ticks);
    // Ends the thread the way WaitFor() does after terminate() and release(), if nobody has.
    ~TTimerThread();
    TTimerThread(const TTimerThread &) = delete;
    TTimerThread &operator=(const TTimerThread &) = delete;

    // Signalled to end the current wait at once and without a tick.
    AutoResetEvent WakeEvent;

    // Milliseconds; AutoResetEvent::infinite waits without end. Read at the start of each wait.
    quint32 Interval() const { return interval.load(); }
    void setInterval(quint32 milliseconds) { interval.store(milliseconds); }

    // Parking takes effect before the thread's next wait and before it hands over a tick; it does
    // not nest, and one release lets the thread run again.
    void park();
    void release();
    // Parked, or never released yet.
    bool isParked() const;

    // Sets Terminated; a hand-over under way stops waiting, and no further tick is handed over.
    void terminate();
    bool Terminated() const { return terminated.load(); }
    // Blocks until the thread has ended (it has to be terminated, and released if parked).
    void WaitFor();

    TThreadPriority Priority() const;
    void setPriority(TThreadPriority value);

private:
    void run();
    void Execute();
    void passWhenReleased();

    GuiHandOver &ticks;
    std::atomic<quint32> interval{1000};
    std::atomic<bool> terminated{false};

    mutable std::mutex mutex;
    std::condition_variable stateChanged;
    bool parked = true;
    bool ended = false;
    pid_t threadId = 0;
    TThreadPriority priority = TThreadPriority::tpNormal;

    std::thread thread;
};

} // namespace pelzot
