#pragma once
// The seven scheduling levels of a worker thread and how they map onto Linux.

#include <sys/types.h>

namespace pelzot {

enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// The nice value a level maps to. An unprivileged Linux process may lower a thread's priority but
// never raise it above the default (that needs CAP_SYS_NICE or a raised RLIMIT_NICE), so the three
// levels below normal become nice 19, 10 and 5 and the four others the default, nice 0.
int niceValueOf(TThreadPriority priority);

// Gives the thread `threadId` (a kernel thread id) the nice value of `priority`. Returns false when
// the system refuses, as it does when a lowered thread is to be raised again without privileges;
// the thread then keeps the priority it had.
bool applyThreadPriority(pid_t threadId, TThreadPriority priority);

} // namespace pelzot
