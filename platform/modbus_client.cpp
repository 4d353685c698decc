/*
 * A client of a shared Modbus connection. At construction it attaches to the connection and keeps
 * the returned id. Its requests go into the connection's queue under that id. Replies come back
 * through report, which hands them to the callback for the request's function.
 */
#include "platform/modbus_client.h"

#include "platform/errors.h"
#include "platform/event_guard.h"
#include "platform/modbus_connection.h"

namespace pelzot {

ModbusClient::ModbusClient(ModbusConnection &connection)
    : connection(&connection), id(connection.attach(*this))
{
}

ModbusClient::~ModbusClient()
{
    // The connection pointer can be null, in which case there is nothing to detach from.
    if (connection)
        connection->detach(id);
}

void ModbusClient::readHoldingRegisters(std::uint16_t startReg, std::uint16_t regCount)
{
    queue({serverAddress, ModbusFunction::ReadHoldingRegisters, startReg, regCount});
}

void ModbusClient::writeSingleRegister(std::uint16_t regAddr, std::uint16_t regValue)
{
    queue({serverAddress, ModbusFunction::WriteSingleRegister, regAddr, regValue});
}

bool ModbusClient::hasWaitingRead(std::uint16_t startReg, std::uint16_t regCount) const
{
    // Without a connection, nothing is waiting.
    return connection && connection->isWaiting(
                             id, {serverAddress, ModbusFunction::ReadHoldingRegisters, startReg, regCount});
}

void ModbusClient::queue(const ModbusRequest &request)
{
    // A client whose connection was destroyed has no active connection either.
    if (!connection)
        throw EModbusError(QStringLiteral("There is no active connection"));
    connection->enqueue(id, request);
}

void ModbusClient::report(const ModbusRequest &request, const ModbusReply &reply)
{
    guarded([&] {
        // Only the reply's status reaches the callback's transaction info.
        const TTransactionInfo info{reply.status};
        // Any other function goes to the write callback. With no callback set, the reply is
        // dropped.
        if (request.function == ModbusFunction::ReadHoldingRegisters) {
            if (OnHoldingRegistersRead)
                OnHoldingRegistersRead(*this, info, request.address, request.operand, reply.values);
        } else if (OnSingleRegisterWrite) {
            OnSingleRegisterWrite(*this, info, request.address, request.operand);
        }
    });
}

} // namespace pelzot
