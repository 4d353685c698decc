/*
 * Keeps the clients of one serial line in a map keyed by ids that are never reused, and owns the
 * transaction thread while the connection is open. A client's request goes through enqueue to the
 * thread. Its result comes back as a call queued on resultReceiver, so deliver runs on the GUI
 * thread and hands the result to whichever client is still registered under that id.
 */
#include "platform/modbus_connection.h"

#include "platform/errors.h"
#include "platform/modbus_client.h"
#include "platform/serial_port_map.h"

namespace pelzot {

ModbusConnection::ModbusConnection() = default;

ModbusConnection::~ModbusConnection()
{
    // The thread is stopped before the clients are cut loose, so no transaction is still running
    // for them when their connection pointer is cleared.
    transactions.reset();
    for (const auto &[id, client] : clients)
        client->connection = nullptr;
}

void ModbusConnection::setPort(const QString &name)
{
    if (name == port)
        return;
    if (Active())
        throw EModbusError(
            QStringLiteral("Connection must NOT be active for the requested action to be performed"));
    port = name;
}

void ModbusConnection::setActive(bool value)
{
    if (value == Active())
        return;
    if (!value) {
        transactions.reset();
        return;
    }
    // An unknown COM name maps to an empty device, which is refused here before any thread starts.
    const QString device = programPortMap().deviceFor(port);
    if (device.isEmpty())
        throw EModbusError(QStringLiteral("Could not open serial port"));
    transactions = std::make_unique<ModbusTransactionThread>(
        device, [this](const QueuedRequest &request, ModbusReply &&reply) {
            QMetaObject::invokeMethod(
                &resultReceiver, [this, request, reply = std::move(reply)] { deliver(request, reply); },
                Qt::QueuedConnection);
        });
}

int ModbusConnection::queueLength() const
{
    return transactions ? transactions->waiting() : 0;
}

void ModbusConnection::discardQueue()
{
    if (transactions)
        transactions->discardWaiting();
}

std::uint64_t ModbusConnection::attach(ModbusClient &client)
{
    // Pre-increment gives ids from 1 upward, and none is ever reused. A result still in flight for
    // a detached client therefore matches no later client in deliver and is dropped.
    clients[++lastClient] = &client;
    return lastClient;
}

void ModbusConnection::detach(std::uint64_t client)
{
    clients.erase(client);
    // Nobody is left to take their results, and they would hold up the other clients' requests.
    if (transactions)
        transactions->discardWaitingOf(client);
}

void ModbusConnection::enqueue(std::uint64_t client, const ModbusRequest &request)
{
    if (!transactions)
        throw EModbusError(QStringLiteral("There is no active connection"));
    transactions->enqueue({request, client});
}

bool ModbusConnection::isWaiting(std::uint64_t client, const ModbusRequest &request) const
{
    return transactions && transactions->isWaiting({request, client});
}

void ModbusConnection::deliver(const QueuedRequest &request, const ModbusReply &reply)
{
    const auto client = clients.find(request.client);
    if (client != clients.end())
        client->second->report(request.request, reply);
}

} // namespace pelzot
