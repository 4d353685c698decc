#pragma once
// The handler type of the components' plain notifications (a tick, a changed reading, a button).

#include <QObject>
#include <functional>

namespace pelzot {

// An event handler that gets the object that raised the event.
using TNotifyEvent = std::function<void(QObject *sender)>;

} // namespace pelzot
