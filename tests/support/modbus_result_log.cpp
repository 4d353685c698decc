/*
 * Installs handlers on a ModbusClient that append each reported read or write result to results,
 * with the client's tag and whether the result arrived on the GUI thread; waitFor then runs the
 * event loop until enough results exist.
 */
#include "support/modbus_result_log.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

namespace pelzot::test {

namespace {

bool onGuiThread()
{
    // Compares with the application object's thread, so tests can check where results are
    // delivered.
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

void ModbusResultLog::record(ModbusClient &client)
{
    client.OnHoldingRegistersRead = [this](ModbusClient &sender, const TTransactionInfo &info,
                                           std::uint16_t startReg, std::uint16_t regCount,
                                           const TRegValues &values) {
        results.push_back({sender.Tag(), ModbusFunction::ReadHoldingRegisters, startReg, regCount,
                           info.ReplyStatus, values, onGuiThread()});
    };
    client.OnSingleRegisterWrite = [this](ModbusClient &sender, const TTransactionInfo &info,
                                          std::uint16_t regAddr, std::uint16_t regValue) {
        // A write carries no register values, so values stays empty.
        results.push_back({sender.Tag(),
                           ModbusFunction::WriteSingleRegister,
                           regAddr,
                           regValue,
                           info.ReplyStatus,
                           {},
                           onGuiThread()});
    };
}

bool ModbusResultLog::waitFor(std::size_t count, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // qWait processes events while it waits, which lets queued results reach the handlers that
    // fill results.
    while (results.size() < count && std::chrono::steady_clock::now() < deadline)
        QTest::qWait(5);
    return results.size() >= count;
}

} // namespace pelzot::test
