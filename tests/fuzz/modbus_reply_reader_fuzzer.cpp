// libFuzzer target: the reply reader against arbitrary bytes from the line. The first six bytes make
// the request; the rest is a script of chunks of line bytes and silences. The reader must neither
// crash nor hang, must finish at the time-out with one of the six statuses and the right number of
// values, and must not depend on how the bytes of a frame were split up by the serial driver.
// Register counts stay below 512, which covers every count a frame can answer and those above.
#include "platform/modbus_reply_reader.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace pelzot;

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 6)
        return 0;
    const bool write = data[1] & 1;
    const auto operand =
        static_cast<std::uint16_t>(write ? (data[4] << 8 | data[5]) : ((data[4] & 1) << 8 | data[5]));
    const ModbusRequest request{
        data[0], write ? ModbusFunction::WriteSingleRegister : ModbusFunction::ReadHoldingRegisters,
        static_cast<std::uint16_t>(data[2] << 8 | data[3]), operand};
    const std::span<const std::uint8_t> script(data + 6, size - 6);

    ModbusReplyReader inChunks(request);
    ModbusReplyReader byteByByte(request);
    std::size_t at = 0;
    while (at < script.size()) {
        const std::uint8_t control = script[at++];
        if (control % 4 == 0) {
            inChunks.endFrame();
            byteByByte.endFrame();
            continue;
        }
        const std::span<const std::uint8_t> chunk =
            script.subspan(at, std::min<std::size_t>(control, script.size() - at));
        at += chunk.size();
        inChunks.feed(chunk);
        for (std::size_t i = 0; i < chunk.size(); ++i)
            byteByByte.feed(chunk.subspan(i, 1));
        require(inChunks.finished() == byteByByte.finished());
    }
    inChunks.timeOut();
    byteByByte.timeOut();

    require(inChunks.finished());
    const ModbusReply reply = inChunks.reply();
    const ModbusReply other = byteByByte.reply();
    require(reply.status == other.status && reply.values == other.values);
    require(static_cast<int>(reply.status) <= static_cast<int>(ModbusReplyStatus::Success));
    require(reply.values.size() == (write ? 0u : request.operand));
    if (reply.status != ModbusReplyStatus::Success)
        for (const std::uint16_t value : reply.values)
            require(value == 0);
    return 0;
}
