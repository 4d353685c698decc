/*
 * Opens the serial line on a thread of its own and reports the outcome to the constructor through
 * a promise. The GUI thread adds requests under a mutex and wakes the thread, which takes them one
 * by one from the front, transacts each and passes the reply to the callback. The atomic stopping
 * flag both ends the wait for work and cuts a transaction short.
 */
#include "platform/modbus_transaction_thread.h"

#include "platform/modbus_serial_line.h"

#include <QThread>
#include <algorithm>
#include <chrono>
#include <thread>

namespace pelzot {

ModbusTransactionThread::ModbusTransactionThread(const QString &device, Finished finished)
    : finished(std::move(finished))
{
    std::promise<void> opened;
    std::future<void> openResult = opened.get_future();
    // The line is created inside run, so its serial port is made on the thread that uses it.
    thread.reset(
        QThread::create([this, device, opened = std::move(opened)]() mutable { run(device, opened); }));
    thread->start();
    try {
        openResult.get();
    } catch (...) {
        // A throwing constructor runs no destructor, so the ended thread must be joined here
        // before its QThread is destroyed during unwinding.
        thread->wait();
        throw;
    }
}

ModbusTransactionThread::~ModbusTransactionThread()
{
    {
        const std::lock_guard lock(mutex);
        // The flag is set under the lock so that next() cannot miss it between testing its
        // predicate and going to sleep.
        stopping = true;
    }
    wake.notify_all();
    thread->wait();
}

void ModbusTransactionThread::enqueue(const QueuedRequest &request)
{
    {
        const std::lock_guard lock(mutex);
        queue.push_back(request);
        // The size is mirrored under the lock for readers that take no lock: waiting() and the
        // look-out loop in next().
        waitingCount = queue.size();
    }
    wake.notify_one();
}

int ModbusTransactionThread::waiting() const
{
    return static_cast<int>(waitingCount.load());
}

void ModbusTransactionThread::discardWaiting()
{
    const std::lock_guard lock(mutex);
    queue.clear();
    waitingCount = 0;
}

bool ModbusTransactionThread::isWaiting(const QueuedRequest &request) const
{
    const std::lock_guard lock(mutex);
    return std::find(queue.begin(), queue.end(), request) != queue.end();
}

void ModbusTransactionThread::discardWaitingOf(std::uint64_t client)
{
    const std::lock_guard lock(mutex);
    std::erase_if(queue, [client](const QueuedRequest &request) { return request.client == client; });
    waitingCount = queue.size();
}

void ModbusTransactionThread::run(const QString &device, std::promise<void> &opened)
{
    std::optional<ModbusSerialLine> line;
    try {
        line.emplace(device);
    } catch (...) {
        opened.set_exception(std::current_exception());
        return;
    }
    opened.set_value();

    while (const std::optional<QueuedRequest> request = next()) {
        ModbusReply reply = line->transact(request->request, stopping);
        // A stop that arrived during the transaction drops its reply without reporting it.
        if (stopping)
            return;
        finished(*request, std::move(reply));
    }
}

std::optional<QueuedRequest> ModbusTransactionThread::next()
{
    // A request often comes right after the GUI thread has handled the previous result; looking out
    // for it a moment before sleeping spares the thread a wake-up for each transaction.
    const auto lookOutUntil = std::chrono::steady_clock::now() + std::chrono::microseconds{200};
    while (waitingCount == 0 && !stopping && std::chrono::steady_clock::now() < lookOutUntil)
        std::this_thread::yield();
    std::unique_lock lock(mutex);
    wake.wait(lock, [this] { return stopping || !queue.empty(); });
    // Stopping wins over a non-empty queue, so requests still waiting are dropped rather than
    // served.
    if (stopping)
        return std::nullopt;
    QueuedRequest request = queue.front();
    queue.pop_front();
    waitingCount = queue.size();
    return request;
}

} // namespace pelzot
