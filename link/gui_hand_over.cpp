#include "link/gui_hand_over.h"

#include <QPointer>

namespace pelzot {

GuiHandOver::GuiHandOver(std::function<void()> step) : step(std::move(step)) {}

GuiHandOver::Outcome GuiHandOver::handOver()
{
    std::unique_lock lock(mutex);
    if (cancelled)
        return Outcome::Cancelled;
    state = State::Pending;
    QMetaObject::invokeMethod(
        this, [this] { servePending(); }, Qt::QueuedConnection);
    finished.wait(lock, [this] { return state == State::Served || state == State::Failed || cancelled; });
    if (state == State::Served || state == State::Failed) {
        const Outcome outcome = state == State::Served ? Outcome::Served : Outcome::Failed;
        state = State::Idle;
        return outcome;
    }
    return Outcome::Cancelled;
}

void GuiHandOver::cancel()
{
    {
        const std::lock_guard lock(mutex);
        cancelled = true;
    }
    finished.notify_all();
}

void GuiHandOver::servePending()
{
    {
        const std::lock_guard lock(mutex);
        if (state != State::Pending)
            return;
        state = State::InService;
    }
    // The step may free the owner of this object (a timer destroyed by its own handler): then its
    // worker has been cancelled and ended already, and nothing here may be touched any more.
    const QPointer<GuiHandOver> alive(this);
    const auto stepToRun = step;
    bool failed = false;
    try {
        stepToRun();
    } catch (...) {
        failed = true;
    }
    if (!alive)
        return;
    {
        const std::lock_guard lock(mutex);
        state = failed ? State::Failed : State::Served;
    }
    finished.notify_all();
}

} // namespace pelzot
