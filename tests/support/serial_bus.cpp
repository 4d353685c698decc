#include "support/serial_bus.h"

#include <poll.h>
#include <unistd.h>

namespace pelzot::test {

SerialBus::SerialBus(int count)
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
            // Like RS-485, everyone hears every sender: servers on a shared line expect to see the
            // replies of the others, not only the requests.
            if (i != 0)
                program.write(chunk);
            for (std::size_t other = 1; other < ends.size(); ++other)
                if (other != i)
                    instruments[other - 1]->write(chunk);
        }
    }
}

} // namespace pelzot::test
