#pragma once
// An RS-485 line between the program and several instruments, each instrument on a
// pseudo-terminal of its own: each request of the program reaches the instrument it is addressed
// to, and every reply the program.
//
// A real line carries every frame to everybody, and each instrument tells the frames apart by the
// silences between them. The libmodbus servers that play the instruments do not: they frame by
// function code and then expect the addressed instrument's reply, so a reply that comes late, or
// none at all, would make them take the next request for it and miss that request.

#include "support/pseudo_terminal.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace pelzot::test {

// The time one character takes on the kit's line: 11 bits (start, 8 data, parity, stop) at 9600 baud.
inline constexpr std::chrono::nanoseconds characterTimeAt9600{11'000'000'000LL / 9600};

class SerialBus {
public:
    // Without a character time every byte is passed on as soon as it comes. With one, the bus
    // passes the bytes of each direction (to the instruments, to the program) on no faster than a
    // real line carries them: each one character time after the previous one of its direction was
    // due, or after it came when the line was idle.
    // The instruments' server addresses, one pseudo-terminal each.
    explicit SerialBus(std::vector<std::uint8_t> addresses, std::chrono::nanoseconds characterTime = {});
    ~SerialBus();

    QString programDevice() const { return program.device(); }
    QString instrumentDevice(int index) const { return instruments.at(index)->device(); }

private:
    void relay();
    // Passes bytes from the end `from` (0 the program, 1.. the instruments) on; they came at `cameAt`.
    void forward(std::size_t from, std::span<const std::uint8_t> bytes,
                 std::chrono::steady_clock::time_point cameAt);
    // Passes a byte of the program's requests to the instrument the request is addressed to.
    void routeRequestByte(std::uint8_t byte, std::chrono::steady_clock::time_point cameAt);
    void forwardAtLineRate(std::size_t from, std::span<const std::uint8_t> bytes);

    PseudoTerminal program;
    std::vector<std::unique_ptr<PseudoTerminal>> instruments;
    const std::vector<std::uint8_t> addresses;
    // The request being passed on: its instrument (none for an unknown address), the bytes still to
    // come, and when its last byte came.
    PseudoTerminal *requestTo = nullptr;
    int requestBytesLeft = 0;
    std::chrono::steady_clock::time_point lastRequestByte;
    const std::chrono::nanoseconds characterTime;
    // When the last byte of each direction was due: [0] to the instruments, [1] to the program.
    std::array<std::chrono::steady_clock::time_point, 2> lastCharacter{};
    std::atomic<bool> stopping{false};
    std::thread thread;
};

} // namespace pelzot::test
