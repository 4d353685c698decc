#pragma once
// Modbus RTU frames: the CRC and the two requests the program sends. Free of Qt, so that the
// reply classifier built on it can be fuzzed on its own.

#include <cstdint>
#include <span>
#include <vector>

namespace pelzot {

enum class ModbusFunction : std::uint8_t { ReadHoldingRegisters = 3, WriteSingleRegister = 6 };

// Set on the function code of a reply by a server that refuses the request.
inline constexpr std::uint8_t modbusExceptionFlag = 0x80;

struct ModbusRequest {
    std::uint8_t serverAddress = 0;
    ModbusFunction function = ModbusFunction::ReadHoldingRegisters;
    // The first register read, or the register written.
    std::uint16_t address = 0;
    // The number of registers read, or the value written.
    std::uint16_t operand = 0;

    bool operator==(const ModbusRequest &) const = default;
};

// The CRC of Modbus RTU: polynomial A001 (reflected 8005), start value FFFF. On the line its low
// byte comes first.
std::uint16_t modbusCrc(std::span<const std::uint8_t> bytes);

// True when the last two bytes of the frame are the CRC of the bytes before them.
bool hasValidCrc(std::span<const std::uint8_t> frame);

// The request as sent on the line, CRC included.
std::vector<std::uint8_t> encodeRequest(const ModbusRequest &request);

// The 16-bit big-endian number at bytes[offset] and bytes[offset + 1].
inline std::uint16_t bigEndianAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

// Appends the number high byte first.
void appendBigEndian(std::vector<std::uint8_t> &frame, std::uint16_t value);

// Appends the CRC of the frame, low byte first.
void appendCrc(std::vector<std::uint8_t> &frame);

} // namespace pelzot
