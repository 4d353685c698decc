#include "support/serial_bus.h"

#include <algorithm>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace pelzot::test {

SerialBus::SerialBus(int count, std::chrono::nanoseconds characterTime) : characterTime(characterTime)
{
    for (int i = 0; i < count; ++i)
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
                forward(i, chunk);
            else
                forwardAtLineRate(i, chunk);
        }
    }
}

void SerialBus::forward(std::size_t from, std::span<const std::uint8_t> bytes)
{
    // Like RS-485, everyone hears every sender: servers on a shared line expect to see the
    // replies of the others, not only the requests.
    if (from != 0)
        program.write(bytes);
    for (std::size_t other = 1; other <= instruments.size(); ++other)
        if (other != from)
            instruments[other - 1]->write(bytes);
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
        forward(from, bytes.subspan(i, 1));
    }
}

} // namespace pelzot::test
