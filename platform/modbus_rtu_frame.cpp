/*
 * Computes the Modbus RTU CRC bit by bit and checks it on received frames. Also builds the 8-byte
 * requests: address, function, two big-endian words, then the CRC with its low byte first.
 */
#include "platform/modbus_rtu_frame.h"

namespace pelzot {

std::uint16_t modbusCrc(std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        // Whenever the bit shifted out is 1, the polynomial is folded into the remaining bits.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

bool hasValidCrc(std::span<const std::uint8_t> frame)
{
    // Two bytes are the shortest frame that can hold a CRC; with an empty body they are compared
    // against the start value FFFF.
    if (frame.size() < 2)
        return false;
    const std::size_t body = frame.size() - 2;
    const std::uint16_t sent = static_cast<std::uint16_t>(frame[body] | frame[body + 1] << 8);
    return modbusCrc(frame.first(body)) == sent;
}

void appendBigEndian(std::vector<std::uint8_t> &frame, std::uint16_t value)
{
    frame.push_back(static_cast<std::uint8_t>(value >> 8));
    frame.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void appendCrc(std::vector<std::uint8_t> &frame)
{
    const std::uint16_t crc = modbusCrc(frame);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

std::vector<std::uint8_t> encodeRequest(const ModbusRequest &request)
{
    std::vector<std::uint8_t> frame{request.serverAddress, static_cast<std::uint8_t>(request.function)};
    appendBigEndian(frame, request.address);
    appendBigEndian(frame, request.operand);
    appendCrc(frame);
    return frame;
}

} // namespace pelzot
