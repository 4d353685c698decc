#pragma once
// An instrument served by libmodbus, an independent Modbus RTU server: it answers the requests
// for its own server address from its holding registers 0 to 33129 and ignores the others'.

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

struct _modbus;
struct _modbus_mapping_t;

namespace pelzot::test {

class LibmodbusInstrument {
public:
    using OnWrite = std::function<void(std::uint16_t reg, std::uint16_t value)>;

    // Serves `address` on the device (the slave side of a pseudo-terminal); every register holds 0.
    // onWrite runs on the server's thread for every write request it receives.
    LibmodbusInstrument(const QString &device, std::uint8_t address, OnWrite onWrite);
    ~LibmodbusInstrument();
    LibmodbusInstrument(const LibmodbusInstrument &) = delete;
    LibmodbusInstrument &operator=(const LibmodbusInstrument &) = delete;

    void setRegister(std::uint16_t reg, std::uint16_t value);
    std::uint16_t registerValue(std::uint16_t reg) const;

private:
    void serve();

    const OnWrite onWrite;
    _modbus *context = nullptr;
    _modbus_mapping_t *registers = nullptr;
    mutable std::mutex mutex;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

} // namespace pelzot::test
