#include "platform/modbus_transaction_thread.h"

#include "platform/modbus_serial_line.h"

#include <QThread>

namespace pelzot {

ModbusTransactionThread::ModbusTransactionThread(const QString &device, Finished finished)
    : finished(std::move(finished))
{
    std::promise<void> opened;
    std::future<void> openResult = opened.get_future();
    thread.reset(
        QThread::create([this, device, opened = std::move(opened)]() mutable { run(device, opened); }));
    thread->start();
    try {
        openResult.get();
    } catch (...) {
        thread->wait();
        throw;
    }
}

ModbusTransactionThread::~ModbusTransactionThread()
{
    {
        const std::lock_guard lock(mutex);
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
    }
    wake.notify_one();
}

int ModbusTransactionThread::waiting() const
{
    const std::lock_guard lock(mutex);
    return static_cast<int>(queue.size());
}

void ModbusTransactionThread::discardWaiting()
{
    const std::lock_guard lock(mutex);
    queue.clear();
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
        if (stopping)
            return;
        finished(*request, std::move(reply));
    }
}

std::optional<QueuedRequest> ModbusTransactionThread::next()
{
    std::unique_lock lock(mutex);
    wake.wait(lock, [this] { return stopping || !queue.empty(); });
    if (stopping)
        return std::nullopt;
    QueuedRequest request = queue.front();
    queue.pop_front();
    return request;
}

} // namespace pelzot
