// Time per read transaction through the program's Modbus connection (queue, transaction thread,
// result handled on the GUI thread) against a bare libmodbus client loop, both reading the same
// register of the same simulated kit over pseudo-terminals. The two take turns on the line in many
// short rounds and the medians of the rounds are compared, so a busy moment of the machine weighs
// little and hits both.
#include "platform/modbus_client.h"
#include "platform/modbus_connection.h"
#include "support/com_port_links.h"
#include "support/kit_simulator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <modbus.h>
#include <stdexcept>
#include <vector>

using namespace pelzot;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int rounds = 41;
constexpr int readsPerRound = 100;
constexpr std::uint16_t measuredFlow = 32;

// Microseconds spent on `reads` reads through the connection, each awaited before the next.
double throughConnection(int reads)
{
    ModbusConnection connection;
    connection.setActive(true);
    ModbusClient client(connection);
    client.setServerAddress(test::KitSimulator::reservoirFlow);
    QEventLoop loop;
    int failures = 0;
    client.OnHoldingRegistersRead = [&](ModbusClient &, const TTransactionInfo &info, std::uint16_t,
                                        std::uint16_t, const TRegValues &) {
        failures += info.ReplyStatus != ModbusReplyStatus::Success;
        loop.quit();
    };
    const auto start = Clock::now();
    for (int i = 0; i < reads; ++i) {
        client.readHoldingRegisters(measuredFlow, 1);
        loop.exec();
    }
    const auto spent = Clock::now() - start;
    if (failures)
        throw std::runtime_error("reads through the connection failed");
    return std::chrono::duration<double, std::micro>(spent).count();
}

// The same with libmodbus as the client.
double bareLibmodbus(const QString &device, int reads)
{
    modbus_t *context = modbus_new_rtu(device.toLocal8Bit().constData(), 9600, 'E', 8, 1);
    if (!context || modbus_set_slave(context, test::KitSimulator::reservoirFlow) != 0 ||
        modbus_connect(context) != 0)
        throw std::runtime_error("libmodbus client could not start");
    std::uint16_t value = 0;
    int failures = 0;
    const auto start = Clock::now();
    for (int i = 0; i < reads; ++i)
        failures += modbus_read_registers(context, measuredFlow, 1, &value) != 1;
    const auto spent = Clock::now() - start;
    modbus_close(context);
    modbus_free(context);
    if (failures)
        throw std::runtime_error("reads through libmodbus failed");
    return std::chrono::duration<double, std::micro>(spent).count();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    test::KitSimulator kit;
    test::ComPortLinks ports;
    ports.link(1, kit.device());
    ports.install();

    std::vector<double> ours;
    std::vector<double> bare;
    for (int round = 0; round < rounds; ++round) {
        ours.push_back(throughConnection(readsPerRound) / readsPerRound);
        bare.push_back(bareLibmodbus(kit.device(), readsPerRound) / readsPerRound);
    }
    const auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    std::printf("read transaction, connection:     %8.1f us (median of %d rounds)\n", median(ours), rounds);
    std::printf("read transaction, bare libmodbus: %8.1f us\n", median(bare));
    std::printf("ratio connection / bare:          %8.3f (target at most 1.10)\n",
                median(ours) / median(bare));
    return 0;
}
