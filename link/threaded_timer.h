#pragma once
// A timer whose ticks come from a worker thread and run on the GUI thread. The worker hands each
// tick over and waits until it has run, so ticks never pile up: a busy GUI thread or a long
// handler stretches the period, and the next interval starts only after the previous tick has run.
//
// Once switching off has returned, OnTimer is not called again until the timer is switched on,
// even for a tick already on its way. An exception that leaves OnTimer ends the worker: the timer
// delivers no tick for the rest of its life, and nothing is reported.
//
// The destructor serves a tick that is already handed over, and fires OnTimer for it while
// Enabled is still set: switch the timer off before destroying what OnTimer uses.

#include "link/gui_hand_over.h"
#include "link/thread_priority.h"
#include "link/timer_thread.h"
#include "platform/notify_event.h"

#include <QObject>
#include <QtGlobal>

namespace pelzot {

class TThreadedTimer : public QObject {
    Q_OBJECT

public:
    explicit TThreadedTimer(QObject *owner = nullptr);
    ~TThreadedTimer() override;

    bool Enabled() const { return enabled; }
    // Switching on a running timer does not restart its period; switching on with Interval 0
    // delivers no tick until a non-zero Interval is set.
    void setEnabled(bool value);

    // Milliseconds, 1000 at creation; 4294967295 waits without end. A change restarts the period.
    quint32 Interval() const { return worker.Interval(); }
    void setInterval(quint32 milliseconds);

    TThreadPriority ThreadPriority() const { return worker.Priority(); }
    void setThreadPriority(TThreadPriority value) { worker.setPriority(value); }

    // Called on the GUI thread with this timer as sender.
    TNotifyEvent OnTimer;

private:
    void DoTimer();

    GuiHandOver ticks;
    TTimerThread worker;
    bool enabled = false;
};

} // namespace pelzot
