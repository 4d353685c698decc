/*
 * Runs three simulated instruments on one simulated bus and logs every request they receive with
 * its arrival time. The log is guarded by a mutex so tests can read it while instruments append.
 * Register access, silence and reply delays go to the instrument with that server address. An
 * unknown address throws std::out_of_range.
 */
#include "support/kit_simulator.h"

#include <stdexcept>

namespace pelzot::test {

KitSimulator::KitSimulator(std::chrono::nanoseconds characterTime)
    : bus({reservoirFlow, dilutionFlow, temperature}, characterTime)
{
    // The bus devices are indexed in the order of the server list given to the bus, so each index
    // matches its server.
    int index = 0;
    for (const std::uint8_t server : {reservoirFlow, dilutionFlow, temperature}) {
        instruments[server] = std::make_unique<LibmodbusInstrument>(
            bus.instrumentDevice(index++), server,
            [this, server](std::uint8_t function, std::uint16_t reg, std::uint16_t operand) {
                const std::lock_guard lock(mutex);
                // Every request is logged, including those a silent instrument leaves unanswered.
                received.push_back({std::chrono::steady_clock::now(), server, function, reg, operand});
            });
    }
    const struct {
        std::uint8_t server;
        std::uint16_t reg;
        std::uint16_t value;
    } atRest[] = {
        {reservoirFlow, 32, 16000},     {reservoirFlow, 33, 9600}, {reservoirFlow, 47, 2},
        {reservoirFlow, 33128, 0x41A0}, {reservoirFlow, 33129, 0}, {dilutionFlow, 32, 8000},
        {dilutionFlow, 33, 4800},       {dilutionFlow, 47, 0},     {dilutionFlow, 33128, 0x41A0},
        {dilutionFlow, 33129, 0},       {temperature, 28, 453},    {temperature, 127, 400},
        {temperature, 148, 600},        {temperature, 150, 300},
    };
    for (const auto &value : atRest)
        setRegister(value.server, value.reg, value.value);
}

void KitSimulator::setRegister(std::uint8_t server, std::uint16_t reg, std::uint16_t value)
{
    instrument(server).setRegister(reg, value);
}

std::uint16_t KitSimulator::registerValue(std::uint8_t server, std::uint16_t reg) const
{
    return instrument(server).registerValue(reg);
}

std::vector<KitSimulator::Write> KitSimulator::writes() const
{
    std::vector<Write> result;
    // Filters the full log down to function 6, the writes. requests() takes the lock, so this
    // method does not.
    for (const Request &request : requests())
        if (request.function == 6)
            result.push_back({request.server, request.reg, request.operand});
    return result;
}

std::vector<KitSimulator::Request> KitSimulator::requests(std::size_t first) const
{
    const std::lock_guard lock(mutex);
    // A start at or past the end gives an empty list instead of an invalid range. With 5 requests,
    // first 5 returns nothing and first 2 returns the last 3.
    if (first >= received.size())
        return {};
    return {received.begin() + static_cast<std::ptrdiff_t>(first), received.end()};
}

void KitSimulator::setSilent(std::uint8_t server, bool silent)
{
    instrument(server).setSilent(silent);
}

void KitSimulator::setReplyDelay(std::uint8_t server, std::uint16_t reg, std::chrono::milliseconds delay)
{
    instrument(server).setReplyDelay(reg, delay);
}

LibmodbusInstrument &KitSimulator::instrument(std::uint8_t server) const
{
    const auto found = instruments.find(server);
    if (found == instruments.end())
        throw std::out_of_range("no such instrument in the kit");
    return *found->second;
}

} // namespace pelzot::test
