/*
 * A mutex guards the flag. signal wakes one waiter after the lock is released, and a wait that
 * succeeds clears the flag.
 */
#include "link/auto_reset_event.h"

#include <chrono>

namespace pelzot {

void AutoResetEvent::signal()
{
    {
        const std::lock_guard lock(mutex);
        set = true;
    }
    changed.notify_one();
}

bool AutoResetEvent::wait(quint32 timeoutMs)
{
    std::unique_lock lock(mutex);
    const auto isSet = [this] { return set; };
    if (timeoutMs == infinite)
        changed.wait(lock, isSet);
    else if (!changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet))
        return false;
    // Clearing the flag under the lock lets one signal end only one wait.
    set = false;
    return true;
}

} // namespace pelzot
