/*
 * Runs a libmodbus RTU server on its own thread against a device, with a holding-register map that
 * the test reads and writes through a mutex. The constructor opens the device and starts serve().
 * serve receives each request, reports it to onRequest, then, unless silenced, sleeps any delay
 * set for the request's register and replies from the map under the same mutex. The destructor
 * sets stopping and joins the thread before freeing the context and the map, so serve never uses
 * freed libmodbus state.
 */
#include "support/libmodbus_instrument.h"

#include <modbus.h>
#include <stdexcept>

namespace pelzot::test {

namespace {

constexpr int registerCount = 33130;

} // namespace

LibmodbusInstrument::LibmodbusInstrument(const QString &device, std::uint8_t address, OnRequest onRequest)
    : onRequest(std::move(onRequest))
{
    // 9600 baud, even parity, 8 data bits, 1 stop bit.
    context = modbus_new_rtu(device.toLocal8Bit().constData(), 9600, 'E', 8, 1);
    registers = modbus_mapping_new(0, 0, registerCount, 0);
    if (!context || !registers || modbus_set_slave(context, address) != 0 || modbus_connect(context) != 0)
        throw std::runtime_error("libmodbus server could not start");
    // Wakes the server regularly so that it notices the end of the test.
    modbus_set_indication_timeout(context, 0, 50000);
    // Started only after context and registers exist, because serve uses both at once.
    thread = std::thread([this] { serve(); });
}

LibmodbusInstrument::~LibmodbusInstrument()
{
    stopping = true;
    if (thread.joinable())
        thread.join();
    if (context) {
        modbus_close(context);
        modbus_free(context);
    }
    modbus_mapping_free(registers);
}

void LibmodbusInstrument::setRegister(std::uint16_t reg, std::uint16_t value)
{
    if (reg >= registerCount)
        throw std::out_of_range("no such register in the simulator");
    const std::lock_guard lock(mutex);
    registers->tab_registers[reg] = value;
}

std::uint16_t LibmodbusInstrument::registerValue(std::uint16_t reg) const
{
    if (reg >= registerCount)
        throw std::out_of_range("no such register in the simulator");
    const std::lock_guard lock(mutex);
    return registers->tab_registers[reg];
}

void LibmodbusInstrument::setReplyDelay(std::uint16_t reg, std::chrono::milliseconds delay)
{
    const std::lock_guard lock(mutex);
    replyDelays[reg] = delay;
}

void LibmodbusInstrument::serve()
{
    std::uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!stopping) {
        const int length = modbus_receive(context, request);
        // A frame under 6 bytes would leave the register and operand bytes read below undefined.
        if (length < 6)
            continue; // nothing came, or the request was for another server
        // In both read and single-write requests, bytes 2-3 hold the register and bytes 4-5 the
        // count or value, big-endian: 0x00 0x10 gives register 16.
        const auto reg = static_cast<std::uint16_t>(request[2] << 8 | request[3]);
        onRequest(request[1], reg, static_cast<std::uint16_t>(request[4] << 8 | request[5]));
        if (silent_)
            continue;
        std::chrono::milliseconds delay{0};
        {
            const std::lock_guard lock(mutex);
            if (const auto found = replyDelays.find(reg); found != replyDelays.end())
                delay = found->second;
        }
        // Sleeps outside the lock so the test can still set registers during the delay.
        std::this_thread::sleep_for(delay);
        const std::lock_guard lock(mutex);
        // Locked so the reply never sees a half-done setRegister; a write request also stores its
        // value in the same map.
        modbus_reply(context, request, length, registers);
    }
}

} // namespace pelzot::test
