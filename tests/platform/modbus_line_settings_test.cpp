// The serial settings an open connection gives its line, and the one attempt per request: the kit's
// instruments answer nothing at another speed or framing, and a second attempt would hold up the
// next poll.
#include "platform/modbus_client.h"
#include "platform/modbus_connection.h"
#include "support/com_port_links.h"
#include "support/kit_simulator.h"
#include "support/modbus_result_log.h"
#include "support/pseudo_terminal.h"

#include <gtest/gtest.h>
#include <termios.h>

using namespace pelzot;
using namespace std::chrono_literals;

TEST(ModbusLineSettings, TheOpenLineRunsAt9600Baud1StopBitWithoutOddParityOrHandshake)
{
    test::PseudoTerminal line;
    // On Linux the master side sets and reports the slave's settings. The line starts with every
    // setting the connection must change, so that each check below sees the connection's work.
    termios settings{};
    ASSERT_EQ(tcgetattr(line.masterDescriptor(), &settings), 0);
    settings.c_cflag |= CSTOPB | CRTSCTS | PARODD;
    cfsetispeed(&settings, B38400);
    cfsetospeed(&settings, B38400);
    ASSERT_EQ(tcsetattr(line.masterDescriptor(), TCSANOW, &settings), 0);
    test::ComPortLinks ports;
    ports.link(1, line.device());
    ports.install();
    ModbusConnection connection;
    connection.setActive(true);

    ASSERT_EQ(tcgetattr(line.masterDescriptor(), &settings), 0);
    EXPECT_EQ(cfgetospeed(&settings), speed_t{B9600});
    EXPECT_EQ(cfgetispeed(&settings), speed_t{B9600});
    EXPECT_FALSE(settings.c_cflag & CSTOPB);
    EXPECT_FALSE(settings.c_cflag & CRTSCTS);
    EXPECT_FALSE(settings.c_cflag & PARODD);
    // A pseudo-terminal always keeps 8 data bits and clears PARENB, whatever it is given: the data
    // bits hold by themselves and the parity enable cannot be seen here.
    EXPECT_EQ(settings.c_cflag & CSIZE, tcflag_t{CS8});
}

TEST(ModbusLineSettings, ARequestToASilentInstrumentEndsAfterOneAttemptOfAboutOneSecond)
{
    test::KitSimulator kit;
    kit.setSilent(test::KitSimulator::temperature, true);
    test::ComPortLinks ports;
    ports.link(1, kit.device());
    ports.install();
    ModbusConnection connection;
    connection.setActive(true);
    ModbusClient client(connection);
    client.setServerAddress(test::KitSimulator::temperature);
    test::ModbusResultLog log;
    log.record(client);

    const auto queued = std::chrono::steady_clock::now();
    client.readHoldingRegisters(28, 1);
    ASSERT_TRUE(log.waitFor(1, 10s));
    const auto took = std::chrono::steady_clock::now() - queued;

    EXPECT_EQ(log.results[0].status, ModbusReplyStatus::NoReply);
    EXPECT_GE(took, 900ms);
    EXPECT_LE(took, 3s);
    // A second attempt would have been sent before the result came.
    ASSERT_EQ(kit.requests().size(), 1u);
    EXPECT_EQ(kit.requests()[0].server, test::KitSimulator::temperature);
    EXPECT_EQ(kit.requests()[0].reg, 28);
}
