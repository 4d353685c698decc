// Measures what the tests leave open: the processor time of an idle Delay, and the period and
// jitter of the threaded timer with a short handler. Prints each result against its target and
// ends with 1 when one is missed.
#include "link/delay.h"
#include "link/threaded_timer.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

using namespace pelzot;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

namespace {

// Sums the processor time of every thread of the process, so work that Delay does on any thread is
// counted.
Milliseconds processCpuTime()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// Met when the value is at most the target; with a target of 0 only zero or less passes.
bool report(const char *what, double value, const char *unit, double target)
{
    const bool met = value <= target;
    std::printf("%-52s %9.3f %-3s (target <= %g) %s\n", what, value, unit, target, met ? "met" : "MISSED");
    return met;
}

bool measureIdleDelay()
{
    const auto cpuBefore = processCpuTime();
    const auto start = Clock::now();
    Delay(2, 0);
    const Milliseconds wall = Clock::now() - start;
    // The processor time as a percentage of wall time: 10 ms of processor time over a 2000 ms wait
    // gives 0.5 %, under the 1 % target.
    const double share = 100.0 * (processCpuTime() - cpuBefore) / wall;
    std::printf("Delay(2, 0) took %.1f ms\n", wall.count());
    return report("processor time of an idle 2 s Delay, % of wall time", share, "%", 1.0);
}

bool measureTimer()
{
    constexpr int interval = 500;
    constexpr std::size_t tickCount = 20;
    std::vector<Clock::time_point> starts;
    std::vector<Clock::time_point> ends;
    TThreadedTimer timer;
    timer.setInterval(interval);
    // The handler takes 5 ms between its two time stamps; the twentieth tick quits the loop
    // entered below, so exec returns only after tickCount ticks.
    timer.OnTimer = [&](QObject *) {
        starts.push_back(Clock::now());
        std::this_thread::sleep_for(5ms);
        ends.push_back(Clock::now());
        if (starts.size() == tickCount)
            QApplication::quit();
    };
    // Taken before enabling, so that the first tick's due time counts from switch-on.
    const auto switchedOn = Clock::now();
    timer.setEnabled(true);
    QApplication::exec();
    // Disabled once the loop has ended, so no further tick adds to starts and ends while they are
    // read.
    timer.setEnabled(false);

    // Each tick is due one interval after the previous one has run (the first after switch-on).
    double earliest = 1e9;
    double latest = -1e9;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // If the previous handler ended 1005 ms after switch-on, this tick is due at 1505 ms;
        // starting at 1506 ms makes it 1 ms late.
        const auto due = (i == 0 ? switchedOn : ends[i - 1]) + std::chrono::milliseconds(interval);
        const double late = Milliseconds(starts[i] - due).count();
        earliest = std::min(earliest, late);
        latest = std::max(latest, late);
    }
    // 20 starts leave 19 gaps; each should be near 505 ms, since a tick is due one interval after
    // the previous handler ended.
    const Milliseconds period = (starts.back() - starts.front()) / double(tickCount - 1);
    std::printf("%zu ticks of a %d ms timer with a 5 ms handler: mean period %.3f ms, "
                "each tick %.3f to %.3f ms after it was due\n",
                starts.size(), interval, period.count(), earliest, latest);
    // A tick 0.2 ms early makes earliest -0.2, reported as 0.2 against a target of 0, so any early
    // tick misses.
    const bool neverEarly = report("earliness of the earliest tick, ms", -earliest, "ms", 0.0);
    const bool onTime = report("lateness of the latest tick, ms", latest, "ms", 5.0);
    return neverEarly && onTime;
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen only when nothing is set, so a platform chosen in the environment stands.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Both are measured before being combined, so each prints its result even when the first
    // misses.
    const bool delayMet = measureIdleDelay();
    const bool timerMet = measureTimer();
    return delayMet && timerMet ? 0 : 1;
}
