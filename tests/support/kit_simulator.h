#pragma once
// The instruments of the kit on one RS-485 line, each an independent libmodbus server: the
// reservoir-flow and the dilution-flow mass-flow controllers (server addresses 10 and 11) and the
// temperature controller (address 20), with the registers the program uses. Every write is
// recorded.

#include "support/libmodbus_instrument.h"
#include "support/serial_bus.h"

#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace pelzot::test {

class KitSimulator {
public:
    static constexpr std::uint8_t reservoirFlow = 10;
    static constexpr std::uint8_t dilutionFlow = 11;
    static constexpr std::uint8_t temperature = 20;

    struct Write {
        std::uint8_t server;
        std::uint16_t reg;
        std::uint16_t value;
        bool operator==(const Write &) const = default;
    };

    // A request as an instrument received it: when, for which server, function 3 (read: reg and
    // the register count) or 6 (write: reg and the value).
    struct Request {
        std::chrono::steady_clock::time_point at;
        std::uint8_t server;
        std::uint8_t function;
        std::uint16_t reg;
        std::uint16_t operand;
    };

    // A kit at rest: both flow controllers with a capacity of 20.0 (registers 33128 and 33129),
    // the reservoir flow at 10.0 of it with set-point 6.0 in "mln/min" (unit index 2), the dilution
    // flow at 5.0 with set-point 3.0 in "ln/min" (index 0); the reservoir at 45.3 degrees, set-point
    // 40.0, set-point limits 30 to 60.
    // With a character time, the line carries the bytes no faster than that (see SerialBus).
    explicit KitSimulator(std::chrono::nanoseconds characterTime = {});

    // The device the program's connection opens.
    QString device() const { return bus.programDevice(); }

    void setRegister(std::uint8_t server, std::uint16_t reg, std::uint16_t value);
    std::uint16_t registerValue(std::uint8_t server, std::uint16_t reg) const;
    // Every write request the instruments received, in order.
    std::vector<Write> writes() const;
    // Every request the instruments received, answered or not, in order; from the first'th on.
    std::vector<Request> requests(std::size_t first = 0) const;

    // A silent instrument records its requests and answers none.
    void setSilent(std::uint8_t server, bool silent);
    // The instrument answers requests of the register only after the delay.
    void setReplyDelay(std::uint8_t server, std::uint16_t reg, std::chrono::milliseconds delay);

private:
    LibmodbusInstrument &instrument(std::uint8_t server) const;

    SerialBus bus;
    mutable std::mutex mutex;
    std::vector<Request> received;
    std::map<std::uint8_t, std::unique_ptr<LibmodbusInstrument>> instruments;
};

} // namespace pelzot::test
