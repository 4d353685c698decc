#include "link/delay.h"

#include "platform/errors.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

namespace pelzot {

void Delay(std::uint16_t seconds, std::uint16_t milliseconds)
{
    if (seconds >= 3600 || milliseconds >= 1000)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));

    using Clock = std::chrono::steady_clock;
    const auto deadline =
        Clock::now() + std::chrono::seconds(seconds) + std::chrono::milliseconds(milliseconds);
    // Only wakes the event dispatcher at the deadline; the loop below decides when the wait ends.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.setTimerType(Qt::PreciseTimer);
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        wakeUp.start(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
        // Not a QEventLoop of our own: quitting the application ends every running event loop,
        // and the wait must go on to its deadline.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

} // namespace pelzot
