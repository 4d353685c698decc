/*
 * Checks the RTU frame helpers: encodeRequest builds a request frame with its two CRC bytes, low
 * byte first, and hasValidCrc checks such a frame. The checks cover frames from the standard,
 * register numbers and values with the top bit set, and single-bit damage anywhere in a frame.
 */
#include "platform/modbus_rtu_frame.h"

#include <gtest/gtest.h>

using namespace pelzot;

using Bytes = std::vector<std::uint8_t>;

TEST(ModbusRtuFrame, RequestsCarryTheStandardCrcLowByteFirst)
{
    // Published example frames of the Modbus RTU standard.
    EXPECT_EQ(encodeRequest({1, ModbusFunction::ReadHoldingRegisters, 0, 1}),
              (Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A}));
    // The last two bytes are the CRC in the order low byte, then high byte.
    EXPECT_EQ(encodeRequest({0x11, ModbusFunction::ReadHoldingRegisters, 0x6B, 3}),
              (Bytes{0x11, 0x03, 0x00, 0x6B, 0x00, 0x03, 0x76, 0x87}));
}

TEST(ModbusRtuFrame, RegistersAboveSignedRangeAreSentAsUnsignedBigEndian)
{
    // 33128 is 0x8168, so its high byte 0x81 has the top bit set; it must still go out as 0x81
    // 0x68, and 65535 as 0xFF 0xFF.
    const Bytes read = encodeRequest({10, ModbusFunction::ReadHoldingRegisters, 33128, 2});
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 6), (Bytes{10, 0x03, 0x81, 0x68, 0x00, 0x02}));
    const Bytes write = encodeRequest({20, ModbusFunction::WriteSingleRegister, 5632, 65535});
    EXPECT_EQ(Bytes(write.begin(), write.begin() + 6), (Bytes{20, 0x06, 0x16, 0x00, 0xFF, 0xFF}));
    EXPECT_TRUE(hasValidCrc(read));
    EXPECT_TRUE(hasValidCrc(write));
}

TEST(ModbusRtuFrame, CrcCheckRejectsAnyChangedByteAndFramesTooShortForACrc)
{
    const Bytes good = encodeRequest({10, ModbusFunction::WriteSingleRegister, 34, 400});
    // Flipping the lowest bit of each byte in turn, the CRC bytes included, must break the check
    // every time.
    for (std::size_t i = 0; i < good.size(); ++i) {
        Bytes changed = good;
        changed[i] ^= 0x01;
        EXPECT_FALSE(hasValidCrc(changed)) << "byte " << i;
    }
    // Empty and one-byte frames have no room for the two CRC bytes.
    EXPECT_FALSE(hasValidCrc(Bytes{}));
    EXPECT_FALSE(hasValidCrc(Bytes{0xFF}));
}
