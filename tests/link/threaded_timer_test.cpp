/*
 * Checks TThreadedTimer, whose interval runs on a thread of its own and whose ticks reach OnTimer
 * on the GUI thread. The fixture records when each tick starts and ends. From that it shows that
 * each period counts from the end of the previous handler and that ticks held up by a busy GUI
 * thread do not pile up. It also covers what switching off, changing the interval and destroying
 * do to a tick already on its way. Time passes either by sleeping with no event handling or by
 * pumping events, and the tests rely on the difference.
 */
#include "link/delay.h"
#include "link/threaded_timer.h"
#include "platform/errors.h"
#include "support/recorded_message_boxes.h"

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace pelzot;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Keeps the GUI thread busy without handling events, as a long computation would.
void blockGuiThread(std::chrono::milliseconds duration)
{
    // Sleeping rather than waiting means no queued event, tick included, is handled in the
    // meantime.
    std::this_thread::sleep_for(duration);
}

// Handles events for a while, as the main loop would.
void pump(std::chrono::milliseconds duration)
{
    // qWait handles events until the time is up, so any tick handed to the GUI thread runs inside
    // this call.
    QTest::qWait(static_cast<int>(duration.count()));
}

class ThreadedTimerTest : public ::testing::Test {
protected:
    // Records when each tick started and ended; each one takes `handlerTime` on the GUI thread.
    void recordTicks(std::chrono::milliseconds handlerTime = 0ms)
    {
        // self is the timer at the moment of assignment, so recordTicks has to be called again
        // whenever the timer is replaced, as the loops below do.
        timer->OnTimer = [this, handlerTime, self = timer.get()](QObject *sender) {
            EXPECT_EQ(sender, self);
            starts.push_back(Clock::now());
            blockGuiThread(handlerTime);
            ends.push_back(Clock::now());
        };
    }

    bool waitForTicks(std::size_t count)
    {
        // Handles events for up to ten seconds; false means the ticks never came.
        return QTest::qWaitFor([&] { return starts.size() >= count; }, 10000);
    }

    // Every tick came at least one interval after the previous one had run.
    void expectFullIntervalsBetweenTicks(std::chrono::milliseconds interval)
    {
        // Each start is measured from the previous end, so a handler's own run time never counts
        // toward the interval.
        for (std::size_t i = 1; i < starts.size(); ++i)
            EXPECT_GE(starts[i] - ends[i - 1], interval) << "tick " << i;
    }

    std::vector<Clock::time_point> starts;
    std::vector<Clock::time_point> ends;
    // Declared last, so destroyed first: destroying a timer still runs a tick it had handed over,
    // and that tick records into the lists above.
    std::unique_ptr<TThreadedTimer> timer = std::make_unique<TThreadedTimer>();
};

TEST_F(ThreadedTimerTest, IsCreatedSwitchedOffWithASecondAtNormalPriority)
{
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 1000u);
    EXPECT_EQ(timer->ThreadPriority(), TThreadPriority::tpNormal);
    timer->setThreadPriority(TThreadPriority::tpHigher);
    EXPECT_EQ(timer->ThreadPriority(), TThreadPriority::tpHigher);
}

TEST_F(ThreadedTimerTest, FirstTickComesAFullIntervalAfterSwitchOnAndEachNextOneAfterThePreviousHasRun)
{
    timer->setInterval(200);
    recordTicks(50ms);
    const auto switchedOn = Clock::now();
    timer->setEnabled(true);
    ASSERT_TRUE(waitForTicks(4));
    // The first tick has no earlier end, so it is measured from the switch-on.
    EXPECT_GE(starts[0] - switchedOn, 200ms);
    expectFullIntervalsBetweenTicks(200ms);
}

TEST_F(ThreadedTimerTest, ABusyGuiThreadGetsOneTickAndNoBurstOfStoredOnes)
{
    timer->setInterval(100);
    recordTicks();
    timer->setEnabled(true);
    ASSERT_TRUE(waitForTicks(1));
    // Six 100 ms periods pass with no events handled. At most five ticks in total allows the first
    // one, a single one for the whole block, and three more in the 350 ms of pumping.
    blockGuiThread(600ms);
    pump(350ms);
    EXPECT_GE(starts.size(), 2u);
    EXPECT_LE(starts.size(), 5u);
    expectFullIntervalsBetweenTicks(100ms);
}

TEST_F(ThreadedTimerTest, NoTickStartsWhileAHandlerWaitsInANestedEventLoop)
{
    timer->setInterval(20);
    int depth = 0;
    int deepest = 0;
    int ticks = 0;
    // The handler pumps events itself, so a tick delivered during that pump would run nested and
    // push depth to 2.
    timer->OnTimer = [&](QObject *) {
        deepest = std::max(deepest, ++depth);
        ++ticks;
        pump(200ms);
        --depth;
    };
    timer->setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 10000));
    EXPECT_EQ(deepest, 1);
    timer.reset(); // while the handler's variables still exist: it may run once more
}

TEST_F(ThreadedTimerTest, TicksRunInsideModalDialogsAndDelay)
{
    timer->setInterval(30);
    int ticks = 0;
    QDialog dialog;
    timer->OnTimer = [&](QObject *) {
        // Accepting on the third tick is what ends exec(), which shows that ticks run inside the
        // dialog's own loop. The single-shot reject only ends a stuck run after ten seconds.
        if (++ticks == 3)
            dialog.accept();
    };
    timer->setEnabled(true);
    QTimer::singleShot(10000, &dialog, &QDialog::reject);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);

    const int beforeDelay = ticks;
    // At least one 30 ms tick is expected to run during the Delay call, so it must handle events
    // while it waits.
    Delay(1, 0);
    EXPECT_GT(ticks, beforeDelay);
    timer.reset(); // while the dialog still exists: the handler may run once more
}

// Switching on again, or writing the same interval, over and over faster than the interval: a
// timer that restarted its period would never tick.
TEST_F(ThreadedTimerTest, RepeatingTheCurrentStateDoesNotRestartThePeriod)
{
    timer->setInterval(300);
    recordTicks();
    timer->setEnabled(true);
    QTimer again;
    // Fires every 50 ms, six times per 300 ms period, each time writing back the state the timer
    // already has.
    QObject::connect(&again, &QTimer::timeout, [this] {
        timer->setEnabled(true);
        timer->setInterval(300);
    });
    again.start(50);
    EXPECT_TRUE(waitForTicks(2));
}

TEST_F(ThreadedTimerTest, SwitchingOffDropsATickAlreadyOnItsWay)
{
    timer->setInterval(50);
    recordTicks();
    timer->setEnabled(true);
    // After 600 ms at a 50 ms interval, a tick is due and handed over but not yet served.
    blockGuiThread(600ms);
    timer->setEnabled(false);
    // Pumping now would serve that tick if switching off had not dropped it.
    pump(300ms);
    EXPECT_TRUE(starts.empty());
}

TEST_F(ThreadedTimerTest, ATickOnItsWayFiresWhenTheTimerIsSwitchedOnAgainBeforeItIsServed)
{
    timer->setInterval(50);
    recordTicks();
    timer->setEnabled(true);
    blockGuiThread(600ms);
    timer->setEnabled(false);
    // Switched back on before any event is handled, the tick on its way is served by the very next
    // processEvents, once.
    timer->setEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(starts.size(), 1u);
    ASSERT_TRUE(waitForTicks(2));
    expectFullIntervalsBetweenTicks(50ms);
}

// Off for no time, and off for longer than the interval, so that the wait runs out while parked.
TEST_F(ThreadedTimerTest, SwitchingOnAgainStartsAFullIntervalHoweverLongTheTimerWasOff)
{
    // 0 ms switches straight back on. 600 ms is longer than the 400 ms interval, so the old
    // period's wait runs out while the timer is off.
    for (const auto offFor : {0ms, 600ms}) {
        // A fresh timer each round, so no period or pending tick carries over from the previous
        // round.
        timer = std::make_unique<TThreadedTimer>();
        timer->setInterval(400);
        recordTicks();
        starts.clear();
        timer->setEnabled(true);
        // 100 ms is well inside the 400 ms period, so no tick comes before the switch-off.
        pump(100ms);
        timer->setEnabled(false);
        pump(offFor);
        const auto switchedOn = Clock::now();
        timer->setEnabled(true);
        ASSERT_TRUE(waitForTicks(1));
        EXPECT_GE(starts[0] - switchedOn, 400ms) << "off for " << offFor.count() << " ms";
    }
}

TEST_F(ThreadedTimerTest, IntervalZeroKeepsTheTimerOnWithoutTicksUntilANonZeroIntervalStartsAFullOne)
{
    // Interval 0 means no ticks at all, not ticks as fast as possible, while Enabled stays true.
    timer->setInterval(0);
    recordTicks();
    timer->setEnabled(true);
    pump(300ms);
    EXPECT_TRUE(timer->Enabled());
    EXPECT_TRUE(starts.empty());

    const auto changed = Clock::now();
    // A non-zero interval set while enabled starts a period of that length from now.
    timer->setInterval(200);
    ASSERT_TRUE(waitForTicks(1));
    EXPECT_GE(starts[0] - changed, 200ms);
}

TEST_F(ThreadedTimerTest, ChangingTheIntervalWhileRunningRestartsThePeriod)
{
    timer->setInterval(250);
    recordTicks();
    timer->setEnabled(true);
    pump(150ms);
    const auto changed = Clock::now();
    // At 150 ms into a 250 ms period, the old period would tick within 100 ms, so a wait of 300 ms
    // or more shows a restart.
    timer->setInterval(300);
    ASSERT_TRUE(waitForTicks(1));
    EXPECT_GE(starts[0] - changed, 300ms);
}

TEST_F(ThreadedTimerTest, IntervalSetWhileOffIsKeptAndUsedByTheNextSwitchOn)
{
    recordTicks();
    // Setting the interval while off starts nothing, but the value is kept.
    timer->setInterval(150);
    EXPECT_EQ(timer->Interval(), 150u);
    pump(300ms);
    EXPECT_TRUE(starts.empty());

    const auto switchedOn = Clock::now();
    timer->setEnabled(true);
    ASSERT_TRUE(waitForTicks(1));
    EXPECT_GE(starts[0] - switchedOn, 150ms);
}

TEST_F(ThreadedTimerTest, LargestIntervalWaitsWithoutEnd)
{
    // The largest value the unsigned interval can hold must still wait rather than tick.
    timer->setInterval(4294967295u);
    recordTicks();
    timer->setEnabled(true);
    pump(300ms);
    EXPECT_TRUE(starts.empty());
}

TEST_F(ThreadedTimerTest, AnExceptionFromOnTimerEndsTheTicksQuietly)
{
    // Message boxes are recorded instead of shown, so any box raised over the exception would
    // appear in boxes.
    test::RecordedMessageBoxes boxes;
    timer->setInterval(30);
    int calls = 0;
    timer->OnTimer = [&calls](QObject *) {
        ++calls;
        throw EConvertError(QStringLiteral("'x' is not a valid floating point value"));
    };
    timer->setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 10000));
    pump(200ms);
    // Switching off and on again does not bring the ticks back after the exception, although
    // Enabled reads true.
    timer->setEnabled(false);
    timer->setEnabled(true);
    pump(200ms);

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(timer->Enabled());
    EXPECT_TRUE(boxes.boxes.empty());
}

// How a timer is left before it is destroyed, and how many ticks the destruction still fires.
struct DestroyCase {
    const char *state;
    std::function<void(TThreadedTimer &)> prepare;
    std::size_t ticksFiredByDestruction;
};

TEST_F(ThreadedTimerTest, DestroyingNeverHangsAndServesOnlyATickAlreadyHandedOver)
{
    // A 30 ms timer left on while the GUI thread sleeps for 600 ms, so a tick is handed over but
    // not yet served.
    const auto handOverATick = [](TThreadedTimer &t) {
        t.setInterval(30);
        t.setEnabled(true);
        blockGuiThread(600ms);
    };
    const DestroyCase cases[] = {
        {"never switched on", [](TThreadedTimer &) {}, 0},
        // Between two ticks: with a short interval a tick could be on its way at the moment of
        // destruction, which is the case "tick handed over" below.
        {"running between ticks",
         [](TThreadedTimer &t) { t.setInterval(60000), t.setEnabled(true), pump(100ms); }, 0},
        {"switched off",
         [](TThreadedTimer &t) { t.setInterval(30), t.setEnabled(true), t.setEnabled(false); }, 0},
        {"on with interval 0", [](TThreadedTimer &t) { t.setInterval(0), t.setEnabled(true); }, 0},
        {"waiting without end", [](TThreadedTimer &t) { t.setInterval(4294967295u), t.setEnabled(true); }, 0},
        {"tick handed over", handOverATick, 1},
        {"tick handed over, then off", [&](TThreadedTimer &t) { handOverATick(t), t.setEnabled(false); }, 0},
    };
    for (const auto &c : cases) {
        timer = std::make_unique<TThreadedTimer>();
        c.prepare(*timer);
        // starts accumulates across the cases, so each case is measured from its own baseline.
        const std::size_t before = starts.size();
        // Installed only after prepare, so any tick recorded from here on comes from the
        // destruction.
        recordTicks();
        // Destruction runs inside reset. The count right after it includes what destruction
        // served, and the pump that follows shows nothing arrives later.
        timer.reset();
        EXPECT_EQ(starts.size(), before + c.ticksFiredByDestruction) << c.state;
        pump(100ms);
        EXPECT_EQ(starts.size(), before + c.ticksFiredByDestruction) << c.state;
    }
}

TEST_F(ThreadedTimerTest, DestroyingAfterAnExceptionFromOnTimerDoesNotHang)
{
    bool thrown = false;
    timer->setInterval(30);
    timer->OnTimer = [&thrown](QObject *) {
        thrown = true;
        throw std::runtime_error("handler failed");
    };
    timer->setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return thrown; }, 10000));
    // Reaching the end of the test is the check: reset has to return even after the handler threw.
    timer.reset();
}

TEST_F(ThreadedTimerTest, AHandlerMayDestroyItsOwnTimer)
{
    int calls = 0;
    timer->setInterval(30);
    timer->OnTimer = [this, &calls](QObject *) {
        ++calls;
        // The tick destroys its own timer. calls must stay at 1, and the timer must not be touched
        // after this returns.
        timer.reset();
    };
    timer->setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer; }, 10000));
    pump(100ms);
    EXPECT_EQ(calls, 1);
}

TEST_F(ThreadedTimerTest, IsDestroyedWithItsOwnerWhileRunning)
{
    auto owner = std::make_unique<QObject>();
    // Owned through its Qt parent, not the fixture pointer, so deleting the owner deletes the
    // running timer.
    auto *owned = new TThreadedTimer(owner.get());
    int ticks = 0;
    owned->OnTimer = [&ticks](QObject *) { ++ticks; };
    owned->setInterval(30);
    owned->setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 1; }, 10000));
    owner.reset();
    const int atDestruction = ticks;
    pump(100ms);
    EXPECT_EQ(ticks, atDestruction);
}

} // namespace
