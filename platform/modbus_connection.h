#pragma once
// A Modbus RTU connection on one serial line, shared by the clients of the instruments on it.
//
// Opening starts the connection's transaction thread, which serves the clients' requests in the
// order they were queued, one at a time with one attempt each. Every finished request is posted to
// the GUI thread and reported there as an event of the client that queued it, in request order; so
// results are handled by whatever event loop runs: the main loop, a modal dialog, a Delay. Create,
// use and destroy the connection and its clients on the GUI thread.

#include "platform/modbus_transaction_thread.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>

namespace pelzot {

class ModbusClient;

class ModbusConnection {
public:
    // Created closed, with the port "COM1".
    ModbusConnection();
    // Stops the transaction thread (the request in transmission is not reported) and closes the
    // port. Clients still attached are left without a connection.
    ~ModbusConnection();
    ModbusConnection(const ModbusConnection &) = delete;
    ModbusConnection &operator=(const ModbusConnection &) = delete;

    // The COM name ("COMn") of the serial port, resolved through the program's port map when the
    // connection opens. Another name while open throws EModbusError "Connection must NOT be active
    // for the requested action to be performed" and keeps the port; the same name does nothing.
    QString Port() const { return port; }
    void setPort(const QString &name);

    // True only once the port is open and the transaction thread runs. Opening an open connection
    // does nothing; a failure throws EModbusError ("Could not open serial port", also for an
    // unknown or empty COM name, or "Failed to update device control block") and leaves the
    // connection closed. Closing drops the waiting requests.
    bool Active() const { return transactions != nullptr; }
    void setActive(bool value);

    // The requests that wait, over all clients, not counting the one in transmission; 0 while closed.
    int queueLength() const;
    // Drops every waiting request without a result event; the one in transmission still reports.
    // Does nothing while closed.
    void discardQueue();

private:
    friend class ModbusClient;
    std::uint64_t attach(ModbusClient &client);
    void detach(std::uint64_t client);
    // Throws EModbusError "There is no active connection" while closed.
    void enqueue(std::uint64_t client, const ModbusRequest &request);
    bool isWaiting(std::uint64_t client, const ModbusRequest &request) const;
    // GUI thread: hands the result to its client if that still exists.
    void deliver(const QueuedRequest &request, const ModbusReply &reply);

    QString port = QStringLiteral("COM1");
    std::map<std::uint64_t, ModbusClient *> clients;
    std::uint64_t lastClient = 0;
    // Declared before the thread: results are posted to it until the thread has ended.
    QObject resultReceiver;
    std::unique_ptr<ModbusTransactionThread> transactions;
};

} // namespace pelzot
