#pragma once
// An instrument served by libmodbus, an independent Modbus RTU server: it answers the requests
// for its own server address from its holding registers 0 to 33129 and ignores the others'.

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

struct _modbus;
struct _modbus_mapping_t;

namespace pelzot::test {

class LibmodbusInstrument {
public:
    // A request for this instrument: the function code, the first register read or the register
    // written, and the register count or the value written.
    using OnRequest = std::function<void(std::uint8_t function, std::uint16_t reg, std::uint16_t operand)>;

    // Serves `address` on the device (the slave side of a pseudo-terminal); every register holds 0.
    // onRequest runs on the server's thread for every request it receives, before it answers.
    LibmodbusInstrument(const QString &device, std::uint8_t address, OnRequest onRequest);
    ~LibmodbusInstrument();
    LibmodbusInstrument(const LibmodbusInstrument &) = delete;
    LibmodbusInstrument &operator=(const LibmodbusInstrument &) = delete;

    void setRegister(std::uint16_t reg, std::uint16_t value);
    std::uint16_t registerValue(std::uint16_t reg) const;
    // A silent instrument receives its requests but never answers, as one switched off would.
    void setSilent(bool silent) { silent_ = silent; }
    // Requests of this register are answered only after the delay.
    void setReplyDelay(std::uint16_t reg, std::chrono::milliseconds delay);

private:
    void serve();

    const OnRequest onRequest;
    _modbus *context = nullptr;
    _modbus_mapping_t *registers = nullptr;
    mutable std::mutex mutex;
    std::map<std::uint16_t, std::chrono::milliseconds> replyDelays;
    std::atomic<bool> silent_{false};
    std::atomic<bool> stopping{false};
    std::thread thread;
};

} // namespace pelzot::test
