/*
 * Installs itself as an event filter on the application object and sets ending_ once that object
 * receives a Quit event; nothing shown ever clears it again.
 */
#include "standalone/session_end_watch.h"

#include <QCoreApplication>
#include <QEvent>

namespace pelzot::standalone {

SessionEndWatch::SessionEndWatch()
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool SessionEndWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
        ending_ = true;
    // Returning false lets the Quit go on to the application as usual.
    return false;
}

} // namespace pelzot::standalone
