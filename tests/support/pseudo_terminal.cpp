/*
 * Opens a pseudo-terminal pair, holds its slave side open in raw mode, and offers complete writes
 * and time-limited reads on the master side.
 */
#include "support/pseudo_terminal.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace pelzot::test {

PseudoTerminal::PseudoTerminal()
{
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    slavePath = QString::fromLocal8Bit(ptsname(master));
    heldSlave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    termios settings{};
    if (heldSlave < 0 || tcgetattr(heldSlave, &settings) != 0)
        throw std::runtime_error("pseudo-terminal slave unusable");
    // Raw mode turns off echo, line editing and byte translation, so Modbus frames pass unchanged.
    cfmakeraw(&settings);
    tcsetattr(heldSlave, TCSANOW, &settings);
}

PseudoTerminal::~PseudoTerminal()
{
    ::close(heldSlave);
    ::close(master);
}

void PseudoTerminal::write(std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(master, bytes.data() + done, bytes.size() - done);
        // EINTR and EAGAIN are retried; any other error drops the remaining bytes without a
        // report.
        if (written < 0 && errno != EINTR && errno != EAGAIN)
            return;
        if (written > 0)
            done += static_cast<std::size_t>(written);
    }
}

std::vector<std::uint8_t> PseudoTerminal::read(std::chrono::milliseconds timeout)
{
    pollfd ready{master, POLLIN, 0};
    // A timeout, a poll error, or readiness without POLLIN all give an empty vector.
    if (::poll(&ready, 1, static_cast<int>(timeout.count())) <= 0 || !(ready.revents & POLLIN))
        return {};
    std::vector<std::uint8_t> bytes(4096);
    const ssize_t got = ::read(master, bytes.data(), bytes.size());
    // At most 4096 bytes per call; a failed read also gives an empty vector.
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

} // namespace pelzot::test
