#pragma once
// A pseudo-terminal for fake serial devices: the program opens the slave device, the fake reads
// and writes the master side. Baud rate and parity mean nothing here, silences are real.

#include <QString>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace pelzot::test {

class PseudoTerminal {
public:
    // The slave starts in raw mode. The pseudo-terminal keeps a slave descriptor of its own open,
    // so the master side never sees a hang-up while the program has the device closed.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // The device path of the slave side ("/dev/pts/7").
    QString device() const { return slavePath; }
    int masterDescriptor() const { return master; }

    // Writes every byte to the master side.
    void write(std::span<const std::uint8_t> bytes);
    // Waits at most `timeout` for bytes from the program and returns what is there (empty when none).
    std::vector<std::uint8_t> read(std::chrono::milliseconds timeout);

private:
    int master = -1;
    int heldSlave = -1;
    QString slavePath;
};

} // namespace pelzot::test
