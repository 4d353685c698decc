/*
 * Tests Delay and delayDuration against the steady clock and the GUI event queue. Each test posts
 * a queued call, starts a timer or clicks a button, then runs Delay and checks three things:
 * whether Delay handled that event, in what order the handlers ended, and how much wall and
 * processor time passed. postCall and QPushButton both need an application object to exist when
 * the tests run.
 */
#include "link/delay.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <gtest/gtest.h>

using namespace pelzot;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Posts a call that runs when the GUI thread next handles its events.
void postCall(const std::function<void()> &call)
{
    // Queued, so the call runs only when this thread next handles events, inside Delay or
    // processEvents. That is how the tests tell whether Delay handled events.
    QMetaObject::invokeMethod(QCoreApplication::instance(), call, Qt::QueuedConnection);
}

std::chrono::nanoseconds threadCpuTime()
{
    timespec time{};
    // CLOCK_THREAD_CPUTIME_ID counts only the processor time this thread has used, so time spent
    // asleep adds nothing to it.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

} // namespace

TEST(Delay, DurationIsSecondsAndMillisecondsUpToOneHour)
{
    // Each duration is seconds times 1000 plus milliseconds. For example {1, 999} gives 1999 ms,
    // and {3599, 999} is the largest pair accepted.
    struct Case {
        std::uint16_t seconds, milliseconds;
        std::chrono::milliseconds duration;
    } cases[] = {{0, 0, 0ms}, {0, 500, 500ms}, {1, 999, 1999ms}, {60, 0, 60s}, {3599, 999, 3599999ms}};
    for (const auto &c : cases)
        EXPECT_EQ(delayDuration(c.seconds, c.milliseconds), c.duration)
            << c.seconds << " s " << c.milliseconds;
}

TEST(Delay, ArgumentsOutOfRangeAreRejectedBeforeAnyEventIsHandled)
{
    // Each case breaks one bound: milliseconds above 999 or seconds above 3599. 65535 is the
    // largest std::uint16_t.
    struct Case {
        std::uint16_t seconds, milliseconds;
    } cases[] = {{0, 1000}, {3600, 0}, {3600, 999}, {0, 65535}, {65535, 65535}};
    for (const auto &c : cases) {
        bool handled = false;
        postCall([&handled] { handled = true; });
        try {
            Delay(c.seconds, c.milliseconds);
            ADD_FAILURE() << "accepted " << c.seconds << " s " << c.milliseconds << " ms";
        } catch (const EConvertError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Invalid argument to time encode"));
        }
        // Still false, so Delay threw before handling any event. processEvents then runs the
        // posted call so that it cannot leak into the next case.
        EXPECT_FALSE(handled) << c.seconds << " s " << c.milliseconds << " ms";
        QCoreApplication::processEvents();
        EXPECT_TRUE(handled);
    }
}

TEST(Delay, ZeroReturnsWithoutHandlingAWaitingEvent)
{
    bool handled = false;
    postCall([&handled] { handled = true; });
    Delay(0, 0);
    EXPECT_FALSE(handled);
    QCoreApplication::processEvents();
    EXPECT_TRUE(handled);
}

TEST(Delay, WaitsAtLeastTheDurationAndHandlesWhatArrivesMeanwhile)
{
    struct Case {
        std::uint16_t seconds, milliseconds;
    } cases[] = {{0, 500}, {1, 999}};
    for (const auto &c : cases) {
        const auto duration = delayDuration(c.seconds, c.milliseconds);
        bool inside = false;
        int handledInside = 0;
        // The 200 ms timer falls inside both waits (500 ms and 1999 ms), and it counts only while
        // inside is true.
        QTimer::singleShot(200, [&] { handledInside += inside; });
        const auto start = Clock::now();
        inside = true;
        Delay(c.seconds, c.milliseconds);
        inside = false;
        EXPECT_GE(Clock::now() - start, duration) << duration.count() << " ms";
        EXPECT_EQ(handledInside, 1) << duration.count() << " ms";
    }
}

TEST(Delay, AClickDuringTheWaitRunsItsHandlerToItsEndAndANestedDelayEndsFirst)
{
    QPushButton button(QStringLiteral("Set"));
    button.show();
    QStringList order;
    QObject::connect(&button, &QPushButton::clicked, [&order] {
        order << "click";
        Delay(1, 0);
        order << "inner end";
    });
    QTimer::singleShot(100, &button, [&button] { QTest::mouseClick(&button, Qt::LeftButton); });

    const auto start = Clock::now();
    Delay(0, 500);
    order << "outer end";

    EXPECT_EQ(order, (QStringList{"click", "inner end", "outer end"}));
    // 1100 ms is the click at 100 ms plus the inner 1 s wait. The outer 500 ms deadline passed
    // during the inner wait, so the outer Delay ends right after it.
    EXPECT_GE(Clock::now() - start, 1100ms);
}

TEST(Delay, AnIdleWaitSleepsInsteadOfSpinning)
{
    const auto cpuBefore = threadCpuTime();
    const auto start = Clock::now();
    Delay(0, 500);
    const auto wall = Clock::now() - start;
    // Less than a fifth of the wall time; a busy loop would use about all of it.
    EXPECT_LT(threadCpuTime() - cpuBefore, wall / 5);
}
