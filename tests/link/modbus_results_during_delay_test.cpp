// Modbus results run inside a Delay: the sequences that pause between requests rely on it.
#include "link/delay.h"
#include "platform/modbus_client.h"
#include "platform/modbus_connection.h"
#include "support/com_port_links.h"
#include "support/modbus_result_log.h"
#include "support/raw_modbus_responder.h"

#include <gtest/gtest.h>

using namespace pelzot;

TEST(ModbusResultsDuringDelay, ResultsOfRequestsQueuedBeforeADelayAreHandledInsideIt)
{
    test::RawModbusResponder responder;
    test::ComPortLinks ports;
    ports.link(1, responder.device());
    ports.install();
    ModbusConnection connection;
    connection.setActive(true);
    ModbusClient client(connection);
    // True only while Delay runs, so each result records whether it was handled inside the pause.
    bool delaying = false;
    std::vector<bool> handledInsideDelay;
    client.OnSingleRegisterWrite = [&](ModbusClient &, const TTransactionInfo &info, std::uint16_t,
                                       std::uint16_t) {
        EXPECT_EQ(info.ReplyStatus, ModbusReplyStatus::Success);
        handledInsideDelay.push_back(delaying);
    };

    // Both writes are queued with nothing processing events until Delay starts, so any result
    // handled before Delay returns is handled inside it.
    client.writeSingleRegister(768, 5);
    client.writeSingleRegister(5376, 0);
    delaying = true;
    Delay(0, 500);
    delaying = false;

    // Both results came in while delaying was true, so Delay processed them before it returned.
    EXPECT_EQ(handledInsideDelay, (std::vector<bool>{true, true}));
}
