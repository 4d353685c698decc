/*
 * Checks how applyThreadPriority maps each TThreadPriority level onto the calling thread's nice
 * value. Levels below normal raise the nice value, and the rest leave the inherited value in
 * place.
 */
#include "link/thread_priority.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace pelzot;

TEST(ThreadPriority, LevelsBelowNormalLowerTheThreadAndTheOthersKeepTheDefault)
{
    struct Case {
        TThreadPriority priority;
        int nice;
    } cases[] = {
        {TThreadPriority::tpIdle, 19},        {TThreadPriority::tpLowest, 10},
        {TThreadPriority::tpLower, 5},        {TThreadPriority::tpNormal, 0},
        {TThreadPriority::tpHigher, 0},       {TThreadPriority::tpHighest, 0},
        {TThreadPriority::tpTimeCritical, 0},
    };
    const int inherited = getpriority(PRIO_PROCESS, 0);
    for (const auto &c : cases) {
        // A thread of its own for each level, since a lowered thread cannot be raised again.
        bool applied = false;
        int niceAfter = 0;
        std::thread([&] {
            applied = applyThreadPriority(gettid(), c.priority);
            niceAfter = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        }).join();
        // Success is expected only when the level's nice value is not below the inherited one.
        // With an inherited 5, tpLower (5) succeeds and ends at 5, while tpNormal (0) fails and
        // also stays at 5.
        EXPECT_EQ(applied, c.nice >= inherited) << static_cast<int>(c.priority);
        EXPECT_EQ(niceAfter, std::max(c.nice, inherited)) << static_cast<int>(c.priority);
    }
}
