#pragma once
// Hands a step from a worker thread to the GUI thread and blocks the worker until the GUI thread
// has run it. The step is posted as an event, so every event loop of the GUI thread serves it: the
// main loop, modal dialogs and message boxes, and message pumps such as Delay.

#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace pelzot {

class GuiHandOver : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Served, Failed, Cancelled };

    // Created on the GUI thread, which runs `step` at each hand-over.
    explicit GuiHandOver(std::function<void()> step);

    // Worker thread: posts the step and waits until it has run. Failed when it threw (the exception
    // goes no further); Cancelled when cancel() came first, at once if it came before the call.
    Outcome handOver();
    // Makes the waiting and every later handOver() return Cancelled. A step already posted stays
    // pending: the GUI thread still runs it when it serves it, or through servePending().
    void cancel();
    // GUI thread: runs the step if one is handed over and not served yet. Never throws.
    void servePending();

private:
    enum class State { Idle, Pending, InService, Served, Failed };

    const std::function<void()> step;
    std::mutex mutex;
    std::condition_variable finished;
    State state = State::Idle;
    bool cancelled = false;
};

} // namespace pelzot
