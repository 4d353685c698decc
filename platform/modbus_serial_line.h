#pragma once
// The serial line of a Modbus RTU connection: the device, opened for exclusive use with the link's
// settings, and the transaction of one request on it: one attempt, the reply read until it is
// complete, until the silent interval after a frame, or until the receive time-out. Used on the
// connection's transaction thread only.
//
// After a request that got no reply, the next one goes out only once the line has been quiet for
// LateReplyGuard, and what came in meanwhile is dropped: an instrument that answers just after the
// time-out must not have its reply taken for the reply to the next request, which it may well fit
// (the same server, function and length). A reply later than that is still taken for the next one.

#include "platform/modbus_reply_reader.h"

#include <QSerialPort>
#include <QString>
#include <atomic>
#include <chrono>
#include <optional>

namespace pelzot {

class ModbusSerialLine {
public:
    static constexpr std::chrono::milliseconds LateReplyGuard{100};

    // Opens the device at 9600 baud, 8 data bits, even parity, 1 stop bit, no flow control, with
    // DTR and RTS on. Throws EModbusError "Could not open serial port" when the device cannot be
    // opened, or "Failed to update device control block" when it refuses a setting. DTR, RTS and
    // the parity are best effort: converters without modem lines refuse DTR and RTS, and
    // pseudo-terminals refuse those and keep no parity.
    explicit ModbusSerialLine(const QString &device);

    // Sends the request and reads its reply. Once `stopping` is set the transaction ends as soon as
    // possible; its reply then means nothing.
    ModbusReply transact(const ModbusRequest &request, const std::atomic<bool> &stopping);

private:
    bool send(const ModbusRequest &request, const std::atomic<bool> &stopping);
    void receive(ModbusReplyReader &reader, const std::atomic<bool> &stopping);
    void dropLateReply(const std::atomic<bool> &stopping);

    QSerialPort port;
    // When the last request ended without a reply; empty once the line has been quiet since.
    std::optional<std::chrono::steady_clock::time_point> unansweredAt_;
};

} // namespace pelzot
