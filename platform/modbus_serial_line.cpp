#include "platform/modbus_serial_line.h"

#include "platform/errors.h"

#include <QThread>
#include <algorithm>
#include <chrono>

namespace pelzot {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr qint32 baudRate = 9600;
constexpr milliseconds sendTimeout{1000};
constexpr milliseconds receiveTimeout{1000};
// A frame ends after a silence of 4 character times (11 bits each with parity), never less than 20 ms.
constexpr milliseconds silentInterval =
    std::max(milliseconds{20}, milliseconds{4 * 11 * 1000 / baudRate + 1});
// The longest single wait, so that a connection being destroyed does not wait for a whole time-out.
constexpr milliseconds waitSlice{50};

int remainingMs(Clock::time_point deadline, milliseconds limit)
{
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp(left, milliseconds{0}, limit).count());
}

} // namespace

ModbusSerialLine::ModbusSerialLine(const QString &device)
{
    port.setPortName(device);
    if (device.isEmpty() || !port.open(QIODevice::ReadWrite))
        throw EModbusError(QStringLiteral("Could not open serial port"));
    if (!port.setBaudRate(baudRate) || !port.setDataBits(QSerialPort::Data8) ||
        !port.setStopBits(QSerialPort::OneStop) || !port.setFlowControl(QSerialPort::NoFlowControl))
        throw EModbusError(QStringLiteral("Failed to update device control block"));
    port.setParity(QSerialPort::EvenParity);
    port.setDataTerminalReady(true);
    port.setRequestToSend(true);
    port.clearError();
}

ModbusReply ModbusSerialLine::transact(const ModbusRequest &request, const std::atomic<bool> &stopping)
{
    if (unansweredAt_)
        dropLateReply(stopping);
    ModbusReplyReader reader(request);
    // Whatever came in since the last transaction, a late reply above all, belongs to no request.
    port.clear(QSerialPort::Input);
    port.clearError();
    if (send(request, stopping))
        receive(reader, stopping);
    ModbusReply reply = reader.reply();
    if (reply.status == ModbusReplyStatus::NoReply)
        unansweredAt_ = Clock::now();
    return reply;
}

void ModbusSerialLine::dropLateReply(const std::atomic<bool> &stopping)
{
    // Quiet for the guard time since the time-out, and since the last byte that came; a line that
    // never falls quiet is given up on after one more receive time-out.
    const Clock::time_point giveUpAt = *unansweredAt_ + receiveTimeout;
    Clock::time_point quietUntil = *unansweredAt_ + LateReplyGuard;
    unansweredAt_.reset();
    while (!stopping) {
        const int wait = remainingMs(std::min(quietUntil, giveUpAt), waitSlice);
        if (wait == 0)
            return;
        if (port.waitForReadyRead(wait)) {
            port.readAll();
            quietUntil = Clock::now() + LateReplyGuard;
        } else if (port.error() != QSerialPort::NoError && port.error() != QSerialPort::TimeoutError) {
            port.clearError();
            QThread::msleep(static_cast<unsigned long>(wait));
        }
    }
}

bool ModbusSerialLine::send(const ModbusRequest &request, const std::atomic<bool> &stopping)
{
    const std::vector<std::uint8_t> frame = encodeRequest(request);
    port.write(reinterpret_cast<const char *>(frame.data()), static_cast<qint64>(frame.size()));
    const auto deadline = Clock::now() + sendTimeout;
    while (port.bytesToWrite() > 0) {
        const int wait = remainingMs(deadline, waitSlice);
        if (stopping || wait == 0) {
            port.clear(QSerialPort::Output);
            return false;
        }
        if (!port.waitForBytesWritten(wait) && port.error() != QSerialPort::TimeoutError) {
            port.clear(QSerialPort::Output);
            return false;
        }
    }
    return true;
}

void ModbusSerialLine::receive(ModbusReplyReader &reader, const std::atomic<bool> &stopping)
{
    const auto deadline = Clock::now() + receiveTimeout;
    while (!reader.finished() && !stopping) {
        const bool inFrame = reader.frameInProgress();
        const int wait = remainingMs(deadline, inFrame ? silentInterval : waitSlice);
        if (wait == 0) {
            reader.timeOut();
            return;
        }
        if (port.waitForReadyRead(wait)) {
            const QByteArray bytes = port.readAll();
            reader.feed(
                {reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())});
            continue;
        }
        if (port.error() != QSerialPort::NoError && port.error() != QSerialPort::TimeoutError) {
            // A line that fails (a converter unplugged) returns at once: wait as a silent line would.
            port.clearError();
            QThread::msleep(static_cast<unsigned long>(wait));
        }
        if (inFrame)
            reader.endFrame();
    }
}

} // namespace pelzot
