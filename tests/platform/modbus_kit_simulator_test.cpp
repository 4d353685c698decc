// Round trips against the kit's instruments served by libmodbus, an independent Modbus server.
#include "platform/modbus_client.h"
#include "platform/modbus_connection.h"
#include "support/com_port_links.h"
#include "support/kit_simulator.h"
#include "support/modbus_result_log.h"

#include <gtest/gtest.h>

using namespace pelzot;
using Kit = test::KitSimulator;

namespace {

// Links COM1 to the kit simulator and opens the connection in the constructor. Each instrument
// gets a client whose tag equals its server address, so log entries name the instrument that
// answered.
class ModbusKitSimulatorTest : public ::testing::Test {
protected:
    ModbusKitSimulatorTest()
    {
        ports.link(1, kit.device());
        ports.install();
        connection.setActive(true);
        const std::pair<ModbusClient *, std::uint8_t> clients[] = {{&reservoirFlow, Kit::reservoirFlow},
                                                                   {&dilutionFlow, Kit::dilutionFlow},
                                                                   {&temperature, Kit::temperature}};
        for (const auto &[client, address] : clients) {
            client->setServerAddress(address);
            client->setTag(address);
            log.record(*client);
        }
    }

    // Order matters: the kit and the port links come before the connection, which opens COM1 in
    // the constructor, and the connection comes before the clients built on it. Destruction runs
    // in the other direction.
    Kit kit;
    test::ComPortLinks ports;
    ModbusConnection connection;
    ModbusClient reservoirFlow{connection};
    ModbusClient dilutionFlow{connection};
    ModbusClient temperature{connection};
    test::ModbusResultLog log;
};

} // namespace

TEST_F(ModbusKitSimulatorTest, ReadsReturnEachInstrumentsRegistersExactly)
{
    kit.setRegister(Kit::dilutionFlow, 33128, 0x3F99);
    kit.setRegister(Kit::dilutionFlow, 33129, 0x999A);
    kit.setRegister(Kit::temperature, 148, 65535);
    reservoirFlow.readHoldingRegisters(33128, 2);
    dilutionFlow.readHoldingRegisters(33128, 2);
    reservoirFlow.readHoldingRegisters(47, 1);
    dilutionFlow.readHoldingRegisters(32, 1);
    temperature.readHoldingRegisters(148, 1);
    temperature.readHoldingRegisters(28, 1);
    // Results arrive in the order the six requests were queued across the three clients.
    ASSERT_TRUE(log.waitFor(6));

    const struct {
        int tag;
        std::uint16_t reg;
        TRegValues values;
    } expected[] = {
        {Kit::reservoirFlow, 33128, {0x41A0, 0x0000}},
        {Kit::dilutionFlow, 33128, {0x3F99, 0x999A}},
        {Kit::reservoirFlow, 47, {2}},
        {Kit::dilutionFlow, 32, {8000}},
        {Kit::temperature, 148, {65535}},
        {Kit::temperature, 28, {453}},
    };
    // The reservoir's pair at 33128 is not set here, so it shows the simulator's own value. The
    // dilution pair and 65535 must come back bit for bit.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(log.results[i].status, ModbusReplyStatus::Success) << i;
        EXPECT_EQ(log.results[i].tag, expected[i].tag) << i;
        EXPECT_EQ(log.results[i].address, expected[i].reg) << i;
        EXPECT_EQ(log.results[i].values, expected[i].values) << i;
    }
}

TEST_F(ModbusKitSimulatorTest, WritesReachTheInstrumentAndAreConfirmed)
{
    reservoirFlow.writeSingleRegister(33, 40000);
    temperature.writeSingleRegister(5376, 0);
    dilutionFlow.writeSingleRegister(33129, 0x999A);
    reservoirFlow.readHoldingRegisters(33, 1);
    dilutionFlow.readHoldingRegisters(33128, 2);
    // Three write confirmations come first, then the two reads.
    ASSERT_TRUE(log.waitFor(5));

    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(log.results[i].status, ModbusReplyStatus::Success) << i;
    EXPECT_EQ(log.results[0].address, 33);
    EXPECT_EQ(log.results[0].operand, 40000);
    // Result 3 is the read of register 33, which returns the value written first.
    EXPECT_EQ(log.results[3].values, (TRegValues{40000}));
    // Register 33128 keeps the simulator's value while 33129 holds the written word, so the write
    // touched only its own register.
    EXPECT_EQ(log.results[4].values, (TRegValues{0x41A0, 0x999A}));
    EXPECT_EQ(kit.writes(), (std::vector<Kit::Write>{{Kit::reservoirFlow, 33, 40000},
                                                     {Kit::temperature, 5376, 0},
                                                     {Kit::dilutionFlow, 33129, 0x999A}}));
    EXPECT_EQ(kit.registerValue(Kit::reservoirFlow, 33), 40000);
}

TEST_F(ModbusKitSimulatorTest, RegisterTheInstrumentLacksIsAnExceptionReply)
{
    temperature.readHoldingRegisters(40000, 1);
    temperature.writeSingleRegister(40000, 1);
    temperature.readHoldingRegisters(127, 1);
    ASSERT_TRUE(log.waitFor(3));
    EXPECT_EQ(log.results[0].status, ModbusReplyStatus::ExceptionReply);
    // An exception reply to a one-register read still carries one zero value.
    EXPECT_EQ(log.results[0].values, (TRegValues{0}));
    EXPECT_EQ(log.results[1].status, ModbusReplyStatus::ExceptionReply);
    // The instrument goes on answering normally after two exception replies.
    EXPECT_EQ(log.results[2].status, ModbusReplyStatus::Success);
    EXPECT_EQ(log.results[2].values, (TRegValues{400}));
}
