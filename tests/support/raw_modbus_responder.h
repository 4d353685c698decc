#pragma once
// A scriptable Modbus server on a pseudo-terminal that answers every request exactly as told:
// correctly, not at all, late, or with one of the faults a line or an instrument can produce. It
// answers for any server address and records every request it receives.

#include "platform/modbus_rtu_frame.h"
#include "support/pseudo_terminal.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace pelzot::test {

class RawModbusResponder {
public:
    enum class Answer {
        Correct,
        Silent,
        Late,     // the correct reply, after more than the receive time-out
        JustLate, // the correct reply, a moment after the receive time-out
        WrongCrc,
        TooShort,       // the first three bytes of the correct reply
        OtherAddress,   // the correct reply from the next server address
        OtherFunction,  // the correct reply with the function code plus one
        WrongByteCount, // a read reply with one register more than asked
        WrongEcho,      // a write echo with another value
        Exception,      // exception response 2, illegal data address
        SplitShortGaps, // the correct reply in two pieces, 2 ms apart
        SplitLongGaps,  // the correct reply in two pieces, 100 ms apart
    };

    static constexpr std::chrono::milliseconds lateBy{1300};
    static constexpr std::chrono::milliseconds justLateBy{1030};

    RawModbusResponder();
    ~RawModbusResponder();

    QString device() const { return line.device(); }

    // The answers to the next requests, in order; once they are used up, requests are answered
    // correctly.
    void script(std::vector<Answer> answers);
    // Requests to this server address are recorded but never answered, as by an instrument that is
    // switched off; they take no scripted answer.
    void silence(std::uint8_t serverAddress);
    // The registers read are answered with registerValue(register).
    static std::uint16_t registerValue(std::uint16_t reg) { return static_cast<std::uint16_t>(reg * 3 + 1); }
    // Every request received so far, in order.
    std::vector<ModbusRequest> requests() const;

private:
    void serve();
    void answer(const ModbusRequest &request);

    PseudoTerminal line;
    mutable std::mutex mutex;
    std::deque<Answer> answers;
    std::set<std::uint8_t> silentAddresses;
    std::vector<ModbusRequest> received;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

} // namespace pelzot::test
