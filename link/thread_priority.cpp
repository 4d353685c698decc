#include "link/thread_priority.h"

#include <sys/resource.h>

namespace pelzot {

int niceValueOf(TThreadPriority priority)
{
    switch (priority) {
    case TThreadPriority::tpIdle:
        return 19;
    case TThreadPriority::tpLowest:
        return 10;
    case TThreadPriority::tpLower:
        return 5;
    case TThreadPriority::tpNormal:
    case TThreadPriority::tpHigher:
    case TThreadPriority::tpHighest:
    case TThreadPriority::tpTimeCritical:
        break;
    }
    return 0;
}

bool applyThreadPriority(pid_t threadId, TThreadPriority priority)
{
    // On Linux the nice value belongs to each thread, and PRIO_PROCESS with a thread id sets just it.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), niceValueOf(priority)) == 0;
}

} // namespace pelzot
