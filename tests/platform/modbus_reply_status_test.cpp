// Every reply status, for reads and writes, as the raw responder provokes it on a pseudo-terminal.
// Each case has its own line and connection and all run at once, so the cases that wait for the
// receive time-out cost one time-out together.
#include "platform/modbus_client.h"
#include "platform/modbus_connection.h"
#include "support/com_port_links.h"
#include "support/modbus_result_log.h"
#include "support/raw_modbus_responder.h"

#include <gtest/gtest.h>

using namespace pelzot;
using Answer = test::RawModbusResponder::Answer;
using Status = ModbusReplyStatus;

namespace {

struct Case {
    const char *what;
    ModbusFunction function;
    Answer answer;
    Status status;
};

const Case cases[] = {
    {"read, correct", ModbusFunction::ReadHoldingRegisters, Answer::Correct, Status::Success},
    {"read, split by short gaps", ModbusFunction::ReadHoldingRegisters, Answer::SplitShortGaps,
     Status::Success},
    {"read, silent", ModbusFunction::ReadHoldingRegisters, Answer::Silent, Status::NoReply},
    {"read, late", ModbusFunction::ReadHoldingRegisters, Answer::Late, Status::NoReply},
    {"read, wrong crc", ModbusFunction::ReadHoldingRegisters, Answer::WrongCrc, Status::BadFrame},
    {"read, too short", ModbusFunction::ReadHoldingRegisters, Answer::TooShort, Status::BadFrame},
    {"read, split by long gaps", ModbusFunction::ReadHoldingRegisters, Answer::SplitLongGaps,
     Status::BadFrame},
    {"read, other address", ModbusFunction::ReadHoldingRegisters, Answer::OtherAddress, Status::OtherServer},
    {"read, other function", ModbusFunction::ReadHoldingRegisters, Answer::OtherFunction, Status::Mismatch},
    {"read, wrong byte count", ModbusFunction::ReadHoldingRegisters, Answer::WrongByteCount,
     Status::Mismatch},
    {"read, exception", ModbusFunction::ReadHoldingRegisters, Answer::Exception, Status::ExceptionReply},
    {"write, correct", ModbusFunction::WriteSingleRegister, Answer::Correct, Status::Success},
    {"write, split by short gaps", ModbusFunction::WriteSingleRegister, Answer::SplitShortGaps,
     Status::Success},
    {"write, silent", ModbusFunction::WriteSingleRegister, Answer::Silent, Status::NoReply},
    {"write, wrong crc", ModbusFunction::WriteSingleRegister, Answer::WrongCrc, Status::BadFrame},
    {"write, split by long gaps", ModbusFunction::WriteSingleRegister, Answer::SplitLongGaps,
     Status::BadFrame},
    {"write, other address", ModbusFunction::WriteSingleRegister, Answer::OtherAddress, Status::OtherServer},
    {"write, other function", ModbusFunction::WriteSingleRegister, Answer::OtherFunction, Status::Mismatch},
    {"write, wrong echo", ModbusFunction::WriteSingleRegister, Answer::WrongEcho, Status::Mismatch},
    {"write, exception", ModbusFunction::WriteSingleRegister, Answer::Exception, Status::ExceptionReply},
};

constexpr std::uint16_t capacityRegister = 33128;
constexpr std::uint16_t writtenRegister = 5632;
constexpr std::uint16_t writtenValue = 40000;

// One line with its responder, connection and client.
struct Line {
    test::RawModbusResponder responder;
    ModbusConnection connection;
    ModbusClient client{connection};
};

} // namespace

TEST(ModbusReplyStatus, EachFaultOfTheReplyGivesItsStatusWithTheRequestsRegisters)
{
    constexpr std::size_t count = std::size(cases);
    std::vector<std::unique_ptr<Line>> lines;
    test::ComPortLinks ports;
    for (std::size_t i = 0; i < count; ++i) {
        lines.push_back(std::make_unique<Line>());
        ports.link(static_cast<int>(i + 1), lines.back()->responder.device());
    }
    ports.install();

    test::ModbusResultLog log;
    for (std::size_t i = 0; i < count; ++i) {
        Line &line = *lines[i];
        line.responder.script({cases[i].answer});
        line.connection.setPort(QStringLiteral("COM%1").arg(i + 1));
        line.connection.setActive(true);
        line.client.setServerAddress(20);
        line.client.setTag(static_cast<int>(i));
        log.record(line.client);
        if (cases[i].function == ModbusFunction::ReadHoldingRegisters)
            line.client.readHoldingRegisters(capacityRegister, 2);
        else
            line.client.writeSingleRegister(writtenRegister, writtenValue);
    }
    ASSERT_TRUE(log.waitFor(count));

    for (const test::ModbusResult &result : log.results) {
        const Case &c = cases[result.tag];
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.function, c.function) << c.what;
        EXPECT_TRUE(result.onGuiThread) << c.what;
        if (c.function == ModbusFunction::ReadHoldingRegisters) {
            EXPECT_EQ(result.address, capacityRegister) << c.what;
            EXPECT_EQ(result.operand, 2) << c.what;
            const TRegValues expected =
                c.status == Status::Success
                    ? TRegValues{test::RawModbusResponder::registerValue(capacityRegister),
                                 test::RawModbusResponder::registerValue(capacityRegister + 1)}
                    : TRegValues{0, 0};
            EXPECT_EQ(result.values, expected) << c.what;
        } else {
            EXPECT_EQ(result.address, writtenRegister) << c.what;
            EXPECT_EQ(result.operand, writtenValue) << c.what;
        }
        // One attempt: no request is sent again, whatever its reply was.
        const std::vector<ModbusRequest> sent = lines[result.tag]->responder.requests();
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(sent[0].serverAddress, 20) << c.what;
        EXPECT_EQ(sent[0].address, result.address) << c.what;
        EXPECT_EQ(sent[0].operand, result.operand) << c.what;
    }
}
