// How long the GUI thread of PelzotCalcMB's form goes without handling events: a 1 ms timer on that
// thread notes the longest gap between its firings while the form polls the kit, during Refresh and
// during an Apply that writes all three set-points (the pauses of both run nested event loops, in
// which the timer fires as well). The kit's line runs at the rate of 9600 baud. Run it by hand:
//   QT_QPA_PLATFORM=offscreen build/bin/gui_responsiveness_benchmark [seconds of polling, 10 unless given]
#include "benchmarks/form_on_kit.h"
#include "platform/float_edit.h"
#include "support/serial_bus.h"

#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace pelzot;

namespace {

// The processor time of the calling thread, in ns.
qint64 threadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The longest gaps between the firings of a 1 ms timer on the GUI thread: on the wall clock, and in
// the thread's own processor time, which leaves out the time that a busy machine gives to others.
class LongestGap {
public:
    LongestGap()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            const qint64 computed = threadTime();
            longest = std::max(longest, now - last);
            longestComputed = std::max(longestComputed, computed - lastComputed);
            last = now;
            lastComputed = computed;
        });
        clock.start();
        lastComputed = threadTime();
        timer.start();
    }

    struct Gaps {
        double wallMs;
        double computedMs;
    };

    // The longest gaps since the last call.
    Gaps take()
    {
        const Gaps result{longest / 1e6, longestComputed / 1e6};
        longest = longestComputed = 0;
        return result;
    }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 lastComputed = 0;
    qint64 longest = 0;
    qint64 longestComputed = 0;
};

void typeInto(FloatEdit *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

void report(const char *phase, LongestGap::Gaps gaps)
{
    std::printf("  %-10s %7.2f ms, of it computing on the GUI thread %7.2f ms (target under 50)\n", phase,
                gaps.wallMs, gaps.computedMs);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    benchmark::FormOnKit session(test::characterTimeAt9600);
    TfrmPelzotCalc &form = *session.form;
    LongestGap gaps;

    std::printf("longest time without handling events:\n");
    QTest::qWait(seconds * 1000);
    report("polling", gaps.take());

    QTest::mouseClick(form.btnRefresh, Qt::LeftButton);
    report("Refresh", gaps.take());

    typeInto(form.edtTemp, QStringLiteral("45.5"));
    typeInto(form.edtFlow, QStringLiteral("7.5"));
    typeInto(form.edtDilutionFlow, QStringLiteral("12"));
    gaps.take();
    const std::size_t before = session.kit.writes().size();
    QTest::mouseClick(form.btnApply, Qt::LeftButton);
    report("Apply", gaps.take());
    const std::size_t written = session.kit.writes().size() - before;
    if (written != 7) {
        std::fprintf(stderr, "Apply wrote %zu registers, not the 7 of all three set-points\n", written);
        return 1;
    }
    return 0;
}
