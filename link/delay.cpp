#include "link/delay.h"

#include "platform/errors.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace pelzot {

std::chrono::milliseconds delayDuration(std::uint16_t seconds, std::uint16_t milliseconds)
{
    if (seconds >= 3600 || milliseconds >= 1000)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return std::chrono::seconds(seconds) + std::chrono::milliseconds(milliseconds);
}

void Delay(std::uint16_t seconds, std::uint16_t milliseconds)
{
    using Clock = std::chrono::steady_clock;
    const auto duration = delayDuration(seconds, milliseconds);
    const auto deadline = Clock::now() + duration;
    // Only wakes the event dispatcher at the deadline; the loop below decides when the wait ends.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.setTimerType(Qt::PreciseTimer);
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        wakeUp.start(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
        // Not an event loop of our own: quitting the application ends every running event loop,
        // and the wait has to go on to its deadline.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

} // namespace pelzot
