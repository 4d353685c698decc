#include "support/serial_bus.h"

#include <algorithm>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace pelzot::test {

namespace {

// Both requests the program sends, reading and writing, are 8 bytes long.
constexpr int requestLength = 8;
// A silence after which a request cut short is given up and the next byte starts a new one.
constexpr std::chrono::milliseconds requestGap{20};

} // namespace

SerialBus::SerialBus(std::vector<std::uint8_t> addresses, std::chrono::nanoseconds characterTime)
    : addresses(std::move(addresses)), characterTime(characterTime)
{
    for (std::size_t i = 0; i < this->addresses.size(); ++i)
        instruments.push_back(std::make_unique<PseudoTerminal>());
    thread = std::thread([this] { relay(); });
}

SerialBus::~SerialBus()
{
    stopping = true;
    thread.join();
}

void SerialBus::relay()
{
    std::vector<pollfd> ends{{program.masterDescriptor(), POLLIN, 0}};
    for (const auto &instrument : instruments)
        ends.push_back({instrument->masterDescriptor(), POLLIN, 0});
    std::vector<std::uint8_t> bytes(4096);
    while (!stopping) {
        if (::poll(ends.data(), ends.size(), 20) <= 0)
            continue;
        for (std::size_t i = 0; i < ends.size(); ++i) {
            if (!(ends[i].revents & POLLIN))
                continue;
            const ssize_t got = ::read(ends[i].fd, bytes.data(), bytes.size());
            if (got <= 0)
                continue;
            const std::span<const std::uint8_t> chunk(bytes.data(), static_cast<std::size_t>(got));
            if (characterTime == std::chrono::nanoseconds::zero())
                forward(i, chunk, std::chrono::steady_clock::now());
            else
                forwardAtLineRate(i, chunk);
        }
    }
}

void SerialBus::forward(std::size_t from, std::span<const std::uint8_t> bytes,
                        std::chrono::steady_clock::time_point cameAt)
{
    if (from != 0) {
        program.write(bytes);
        return;
    }
    for (const std::uint8_t byte : bytes)
        routeRequestByte(byte, cameAt);
}

void SerialBus::routeRequestByte(std::uint8_t byte, std::chrono::steady_clock::time_point cameAt)
{
    // The silence is measured between the bytes' arrivals: a relay that is itself held up by a busy
    // machine while it passes a request on must not cut that request in two.
    if (requestBytesLeft > 0 && cameAt - lastRequestByte > requestGap)
        requestBytesLeft = 0;
    lastRequestByte = cameAt;
    if (requestBytesLeft == 0) {
        const auto found = std::find(addresses.begin(), addresses.end(), byte);
        requestTo = found == addresses.end() ? nullptr : instruments[found - addresses.begin()].get();
        requestBytesLeft = requestLength;
    }
    if (requestTo)
        requestTo->write({&byte, 1});
    --requestBytesLeft;
}

void SerialBus::forwardAtLineRate(std::size_t from, std::span<const std::uint8_t> bytes)
{
    // A byte has crossed the line one character time after it was sent, and a UART sends the bytes
    // of a frame back to back: each is due one character time after the previous one of its
    // direction, or after it came if the line was idle. A byte passed on late does not delay the
    // ones after it further.
    auto &due = lastCharacter[from == 0 ? 0 : 1];
    due = std::max(due, std::chrono::steady_clock::now());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        due += characterTime;
        std::this_thread::sleep_until(due);
        // On the line the byte arrives when it is due, however late this thread wakes.
        forward(from, bytes.subspan(i, 1), due);
    }
}

} // namespace pelzot::test
