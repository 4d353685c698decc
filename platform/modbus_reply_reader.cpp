/*
 * Collects the bytes of one frame at a time in a fixed buffer. A frame is classified as soon as it
 * has a reply's length and a right CRC, or when the caller reports silence or the time-out. After
 * a frame from another server, listening goes on. Any other classified frame finishes the reading;
 * later bytes are then ignored, and reply() returns the stored status and values.
 */
#include "platform/modbus_reply_reader.h"

#include <algorithm>

namespace pelzot {

namespace {

// Address, function code and CRC.
constexpr std::size_t shortestFrame = 4;
constexpr std::size_t exceptionLength = 5;
constexpr std::size_t writeReplyLength = 8;

bool isRead(const ModbusRequest &request)
{
    return request.function == ModbusFunction::ReadHoldingRegisters;
}

// Address, function code, byte count, the registers and the CRC.
std::size_t readReplyLength(const ModbusRequest &request)
{
    // For two registers this gives 5 + 4 = 9 bytes.
    return 5 + 2 * std::size_t{request.operand};
}

} // namespace

ModbusReplyReader::ModbusReplyReader(const ModbusRequest &request) : request(request)
{
    // A read's values start as operand zeros, so every outcome carries the requested count. A
    // write keeps its values empty.
    if (isRead(request))
        values.assign(request.operand, 0);
}

void ModbusReplyReader::feed(std::span<const std::uint8_t> bytes)
{
    for (const std::uint8_t byte : bytes) {
        if (done)
            return;
        // Nothing is stored past the buffer, but the count stops at maxFrameLength + 1. So 300
        // bytes leave 256 stored and a length of 257, which classifies as BadFrame.
        if (frameLength < maxFrameLength)
            frame[frameLength] = byte;
        frameLength = std::min(frameLength + 1, maxFrameLength + 1);
        if (frameLooksComplete())
            classifyFrame();
    }
}

void ModbusReplyReader::endFrame()
{
    if (!done && frameInProgress())
        classifyFrame();
}

void ModbusReplyReader::timeOut()
{
    endFrame();
    // A frame that completed just as the time-out ran out is classified first. Only if the reading
    // is still open does a seen foreign frame turn NoReply into OtherServer.
    if (!done)
        finish(otherServerSeen ? ModbusReplyStatus::OtherServer : ModbusReplyStatus::NoReply);
}

ModbusReply ModbusReplyReader::reply() const
{
    if (!done)
        return {ModbusReplyStatus::NoReply, std::vector<std::uint16_t>(values.size(), 0)};
    return {status, values};
}

bool ModbusReplyReader::frameLooksComplete() const
{
    const bool replyLength = frameLength == (isRead(request) ? readReplyLength(request) : writeReplyLength);
    const bool exceptionReply = frameLength == exceptionLength && (frame[1] & modbusExceptionFlag) != 0;
    // The bound matters: a read of 126 registers expects 5 + 252 = 257 bytes, which the capped
    // count can reach, and first(257) would overrun the 256-byte buffer.
    return (replyLength || exceptionReply) && frameLength <= maxFrameLength &&
           hasValidCrc(std::span(frame).first(frameLength));
}

void ModbusReplyReader::classifyFrame()
{
    const std::size_t length = frameLength;
    // The count is reset before the checks, so after a foreign frame the next byte starts a new
    // frame.
    frameLength = 0;
    const std::span<const std::uint8_t> bytes = std::span(frame).first(std::min(length, maxFrameLength));
    if (length > maxFrameLength || length < shortestFrame || !hasValidCrc(bytes))
        return finish(ModbusReplyStatus::BadFrame);
    if (bytes[0] != request.serverAddress) {
        // Another server's frame: go on listening for ours.
        otherServerSeen = true;
        return;
    }

    const auto requested = static_cast<std::uint8_t>(request.function);
    const std::uint8_t function = bytes[1];
    if (function == (requested | modbusExceptionFlag))
        return finish(length == exceptionLength ? ModbusReplyStatus::ExceptionReply
                                                : ModbusReplyStatus::Mismatch);
    if (function != requested)
        return finish(ModbusReplyStatus::Mismatch);

    if (isRead(request)) {
        // Both the length and the byte-count field must agree with the request. For 2 registers
        // that means 9 bytes with 4 in bytes[2].
        if (length != readReplyLength(request) || bytes[2] != 2 * std::size_t{request.operand})
            return finish(ModbusReplyStatus::Mismatch);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = bigEndianAt(bytes, 3 + 2 * i);
        return finish(ModbusReplyStatus::Success);
    }
    const bool sameEcho = length == writeReplyLength && bigEndianAt(bytes, 2) == request.address &&
                          bigEndianAt(bytes, 4) == request.operand;
    finish(sameEcho ? ModbusReplyStatus::Success : ModbusReplyStatus::Mismatch);
}

void ModbusReplyReader::finish(ModbusReplyStatus result)
{
    done = true;
    status = result;
    // This keeps values all zeros for every outcome except Success.
    if (result != ModbusReplyStatus::Success)
        std::fill(values.begin(), values.end(), 0);
}

} // namespace pelzot
