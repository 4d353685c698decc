#pragma once
// A client of one Modbus server (instrument) on a shared connection: it queues reads of holding
// registers and writes of single registers and reports each result as an event on the GUI thread.

#include "platform/modbus_reply_reader.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace pelzot {

class ModbusConnection;

// The result record of a finished request.
struct TTransactionInfo {
    ModbusReplyStatus ReplyStatus = ModbusReplyStatus::NoReply;
};

using TRegValues = std::vector<std::uint16_t>;

class ModbusClient {
public:
    // The connection must outlive the client or be destroyed first; either order is safe.
    explicit ModbusClient(ModbusConnection &connection);
    // The client's waiting requests are dropped with it; the result of one in transmission is not
    // reported.
    ~ModbusClient();
    ModbusClient(const ModbusClient &) = delete;
    ModbusClient &operator=(const ModbusClient &) = delete;

    std::uint8_t ServerAddress() const { return serverAddress; }
    void setServerAddress(std::uint8_t address) { serverAddress = address; }
    // Tells the clients apart in shared handlers.
    int Tag() const { return tag; }
    void setTag(int value) { tag = value; }

    // Queue a request (function 3 or 6) for this client's server address and return at once; the
    // result comes later through OnHoldingRegistersRead or OnSingleRegisterWrite. Throw EModbusError
    // "There is no active connection" while the connection is closed.
    void readHoldingRegisters(std::uint16_t startReg, std::uint16_t regCount);
    void writeSingleRegister(std::uint16_t regAddr, std::uint16_t regValue);
    // Whether a read of these registers, queued by this client, still waits for its turn.
    bool hasWaitingRead(std::uint16_t startReg, std::uint16_t regCount) const;

    // StartReg and RegCount are those of the request; RegValues holds RegCount values: the reply's
    // data on success, zeros otherwise. Called on the GUI thread; an exception that leaves the
    // handler is shown in the application's error box.
    std::function<void(ModbusClient &Sender, const TTransactionInfo &Info, std::uint16_t StartReg,
                       std::uint16_t RegCount, const TRegValues &RegValues)>
        OnHoldingRegistersRead;
    // RegAddr and RegValue are those of the request; success means the server echoed both.
    std::function<void(ModbusClient &Sender, const TTransactionInfo &Info, std::uint16_t RegAddr,
                       std::uint16_t RegValue)>
        OnSingleRegisterWrite;

private:
    friend class ModbusConnection;
    void queue(const ModbusRequest &request);
    void report(const ModbusRequest &request, const ModbusReply &reply);

    ModbusConnection *connection;
    std::uint64_t id;
    std::uint8_t serverAddress = 1;
    int tag = 0;
};

} // namespace pelzot
