#pragma once
// Records the results that Modbus clients report, for tests of the connection and of whatever
// queues requests on it.

#include "platform/modbus_client.h"

#include <chrono>
#include <vector>

namespace pelzot::test {

struct ModbusResult {
    int tag = 0;
    ModbusFunction function = ModbusFunction::ReadHoldingRegisters;
    // StartReg and RegCount of a read, RegAddr and RegValue of a write.
    std::uint16_t address = 0;
    std::uint16_t operand = 0;
    ModbusReplyStatus status = ModbusReplyStatus::NoReply;
    TRegValues values;
    bool onGuiThread = false;
};

class ModbusResultLog {
public:
    // Sets both result handlers of the client to record into this log.
    void record(ModbusClient &client);

    // Handles events until the log holds `count` results or `limit` has passed; true when it does.
    bool waitFor(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds{10});

    std::vector<ModbusResult> results;
};

} // namespace pelzot::test
