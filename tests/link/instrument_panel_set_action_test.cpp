// The set action's 5-second wait, for real: the tests here take about 21 s.
#include "panel_kinds.h"

#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <ctime>
#include <gtest/gtest.h>

using namespace pelzot;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using pelzot::test::PanelTypes;
using pelzot::test::PanelWindow;

namespace {

std::chrono::nanoseconds threadCpuTime()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// An empty fixture, so that TYPED_TEST_SUITE runs each test once for each type in PanelTypes, with
// the PanelWindow setup.
template <typename Panel> class SetAction : public PanelWindow<Panel> {
};
TYPED_TEST_SUITE(SetAction, PanelTypes);

} // namespace

TYPED_TEST(SetAction, EnterDuringTheWaitStartsANestedActionAfterWhichTheButtonIsBackWhileTheOuterOneEnds)
{
    auto *panel = this->panel;
    const auto start = Clock::now();
    const auto at = [&start] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    const auto button = [panel] { return panel->SetButton()->isEnabled() ? "on" : "off"; };
    QStringList log;
    this->setEvent() = [&](QObject *sender) {
        EXPECT_EQ(sender, panel);
        log << QStringLiteral("set, button %1").arg(button());
    };
    long long innerStart = 0, innerEnd = 0;
    // At 500 ms, inside the outer action's 5 s wait, Enter starts a nested set action. keyClick
    // returns only once that inner action has ended.
    QTimer::singleShot(500, panel, [&] {
        innerStart = at();
        QTest::keyClick(this->edit(), Qt::Key_Return);
        innerEnd = at();
        log << QStringLiteral("inner end, button %1").arg(button());
    });
    const auto cpuBefore = threadCpuTime();

    QTest::mouseClick(panel->SetButton(), Qt::LeftButton);
    const long long outerEnd = at();
    log << QStringLiteral("outer end, button %1").arg(button());

    // The first "set" comes from the click and the second from Enter, both with the button off.
    // Once the inner action ends the button is on again.
    EXPECT_EQ(log, QStringList({"set, button off", "set, button off", "inner end, button on",
                                "outer end, button on"}));
    EXPECT_GE(innerStart, 500);
    EXPECT_GE(innerEnd - innerStart, 5000) << "the inner action waits its own 5 s";
    // The outer deadline is 5000 ms after the click, and the inner action ends at 5500 ms or
    // later, so the outer one must end soon after it.
    EXPECT_LT(outerEnd - innerEnd, 2000) << "the outer wait's deadline passed during the inner one";
    EXPECT_LT(threadCpuTime() - cpuBefore, 1500ms) << "waiting costs no processor time";
}

TYPED_TEST(SetAction, APanelDestroyedDuringTheWaitOfAnEnterIsNotTouchedAgain)
{
    const QPointer<QWidget> panel = this->panel;
    int fired = 0;
    this->setEvent() = [&fired](QObject *) { ++fired; };
    // The window, which outlives the panel, times its end.
    QTimer::singleShot(200, &this->window, [&panel] { delete panel.data(); });
    QTest::keyClick(this->edit(), Qt::Key_Return);
    // One set event fired before the panel was deleted at 200 ms. The null pointer shows the
    // deletion ran inside the wait, and the action still returned without further events.
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(panel.isNull());
}
