#pragma once
// An event object that one thread signals and another waits on: signalling sets it, and the wait
// that it ends resets it again, so one signal ends exactly one wait.

#include <QtGlobal>
#include <condition_variable>
#include <mutex>

namespace pelzot {

class AutoResetEvent {
public:
    // The time-out that never runs out.
    static constexpr quint32 infinite = 0xFFFFFFFFu;

    // Sets the event; a second signal before a wait takes it changes nothing.
    void signal();
    // Waits until the event is set or `timeoutMs` has passed; true when the event was set (it is
    // reset again), false on time-out. A time-out of 0 only tests the event.
    bool wait(quint32 timeoutMs);

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool set = false;
};

} // namespace pelzot
