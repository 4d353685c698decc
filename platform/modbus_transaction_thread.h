#pragma once
// The transaction thread of an open Modbus connection: it owns the serial line and serves the
// queue of requests first in, first out, one request at a time, one attempt each, and hands every
// finished request to a callback on the thread itself.

#include "platform/modbus_reply_reader.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

class QThread;

namespace pelzot {

struct QueuedRequest {
    ModbusRequest request;
    // Which client queued it.
    std::uint64_t client = 0;

    bool operator==(const QueuedRequest &) const = default;
};

class ModbusTransactionThread {
public:
    using Finished = std::function<void(const QueuedRequest &, ModbusReply &&)>;

    // Starts the thread, which opens the device, and returns once it is open. Throws the thread's
    // EModbusError when it could not be opened; the thread has ended then.
    ModbusTransactionThread(const QString &device, Finished finished);
    // Cuts the transaction in progress short without reporting it, ends the thread and closes the
    // line. The requests that still wait are dropped.
    ~ModbusTransactionThread();
    ModbusTransactionThread(const ModbusTransactionThread &) = delete;
    ModbusTransactionThread &operator=(const ModbusTransactionThread &) = delete;

    void enqueue(const QueuedRequest &request);
    // The requests that wait, not counting the one in transmission.
    int waiting() const;
    // Drops every waiting request; the one in transmission still completes and is reported.
    void discardWaiting();
    // Whether the same request of the same client waits, not counting the one in transmission.
    bool isWaiting(const QueuedRequest &request) const;
    // Drops the waiting requests of one client; the one in transmission still completes.
    void discardWaitingOf(std::uint64_t client);

private:
    void run(const QString &device, std::promise<void> &opened);
    std::optional<QueuedRequest> next();

    const Finished finished;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<QueuedRequest> queue;
    // The size of the queue, readable without the lock.
    std::atomic<std::size_t> waitingCount{0};
    std::atomic<bool> stopping{false};
    std::unique_ptr<QThread> thread;
};

} // namespace pelzot
