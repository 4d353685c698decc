#pragma once
// An RS-485 line between the program and several instruments, each instrument on a
// pseudo-terminal of its own: what one of them sends reaches all the others.

#include "support/pseudo_terminal.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace pelzot::test {

class SerialBus {
public:
    explicit SerialBus(int instruments);
    ~SerialBus();

    QString programDevice() const { return program.device(); }
    QString instrumentDevice(int index) const { return instruments.at(index)->device(); }

private:
    void relay();

    PseudoTerminal program;
    std::vector<std::unique_ptr<PseudoTerminal>> instruments;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

} // namespace pelzot::test
