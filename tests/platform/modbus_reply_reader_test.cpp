/*
 * Tests ModbusReplyReader, which reports how the reply to one request turned out. It takes
 * received bytes through feed, the silence that ends a frame through endFrame and the end of
 * waiting through timeOut, and gives its answer through finished and reply. Frames are built by
 * hand in the Modbus RTU layout with appendCrc. Each case checks the status, and that a read's
 * reply carries one value per requested register.
 */
#include "platform/modbus_reply_reader.h"

#include <gtest/gtest.h>

using namespace pelzot;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Values = std::vector<std::uint16_t>;

Bytes withCrc(Bytes frame)
{
    appendCrc(frame);
    return frame;
}

// Alters the last CRC byte after a correct CRC was appended, so only the check fails.
Bytes withWrongCrc(Bytes frame)
{
    frame = withCrc(frame);
    frame.back() ^= 0x5A;
    return frame;
}

// Server 10 reads two holding registers from 33128; server 20 writes 5 to register 768.
const ModbusRequest capacityRead{10, ModbusFunction::ReadHoldingRegisters, 33128, 2};
const ModbusRequest enableWrite{20, ModbusFunction::WriteSingleRegister, 768, 5};

const Bytes capacityReply = withCrc({10, 0x03, 0x04, 0x41, 0xA0, 0x00, 0x00});
// The echo repeats the register and the value big-endian: 0x03 0x00 is 768 and 0x00 0x05 is 5.
const Bytes enableEcho = withCrc({20, 0x06, 0x03, 0x00, 0x00, 0x05});

// Feeds each frame followed by the silence that ends it, then lets the receive time-out run out.
ModbusReply readFrames(const ModbusRequest &request, const std::vector<Bytes> &frames)
{
    ModbusReplyReader reader(request);
    for (const Bytes &frame : frames) {
        reader.feed(frame);
        reader.endFrame();
    }
    // Every case ends with the time-out, so a reader that is still waiting, as with no frames,
    // must settle then.
    reader.timeOut();
    EXPECT_TRUE(reader.finished());
    return reader.reply();
}

} // namespace

TEST(ModbusReplyReader, CompleteReplyEndsTheReadingWithoutWaitingForTheSilence)
{
    ModbusReplyReader whole(capacityRead);
    whole.feed(capacityReply);
    ASSERT_TRUE(whole.finished());
    EXPECT_EQ(whole.reply().status, ModbusReplyStatus::Success);
    EXPECT_EQ(whole.reply().values, (Values{0x41A0, 0x0000}));

    ModbusReplyReader byteByByte(enableWrite);
    for (std::size_t i = 0; i < enableEcho.size(); ++i) {
        // The write echo is eight bytes including its CRC, and the reader must not finish before
        // the last byte.
        EXPECT_FALSE(byteByByte.finished()) << "after " << i << " bytes";
        byteByByte.feed(std::span(enableEcho).subspan(i, 1));
    }
    ASSERT_TRUE(byteByByte.finished());
    EXPECT_EQ(byteByByte.reply().status, ModbusReplyStatus::Success);
    // A write reply carries no register values.
    EXPECT_TRUE(byteByByte.reply().values.empty());
}

TEST(ModbusReplyReader, ClassifiesEachKindOfReply)
{
    // A frame from another server is skipped and reading goes on, so OtherServer stands only when
    // nothing else arrives. An exception reply carries the request's function code with its top
    // bit set (0x83 for 0x03, 0x86 for 0x06) and must be exactly three bytes plus the CRC. 0x15
    // 0x00 is 5376, not 768.
    struct Case {
        const char *what;
        ModbusRequest request;
        std::vector<Bytes> frames;
        ModbusReplyStatus status;
    } cases[] = {
        {"nothing", capacityRead, {}, ModbusReplyStatus::NoReply},
        {"read reply", capacityRead, {capacityReply}, ModbusReplyStatus::Success},
        {"write echo", enableWrite, {enableEcho}, ModbusReplyStatus::Success},
        {"wrong crc",
         capacityRead,
         {withWrongCrc({10, 0x03, 0x04, 0x41, 0xA0, 0x00, 0x00})},
         ModbusReplyStatus::BadFrame},
        {"three bytes", capacityRead, {{10, 0x03, 0x04}}, ModbusReplyStatus::BadFrame},
        {"one byte", enableWrite, {{20}}, ModbusReplyStatus::BadFrame},
        {"longer than any frame", capacityRead, {Bytes(300, 10)}, ModbusReplyStatus::BadFrame},
        {"other server only",
         capacityRead,
         {withCrc({11, 0x03, 0x04, 0x41, 0xA0, 0x00, 0x00})},
         ModbusReplyStatus::OtherServer},
        {"other server, then ours",
         capacityRead,
         {withCrc({11, 0x03, 0x02, 0x00, 0x00}), capacityReply},
         ModbusReplyStatus::Success},
        {"other server, then a bad frame",
         capacityRead,
         {withCrc({11, 0x03, 0x02, 0x00, 0x00}), {10, 0x03}},
         ModbusReplyStatus::BadFrame},
        {"other function",
         capacityRead,
         {withCrc({10, 0x04, 0x04, 0x41, 0xA0, 0x00, 0x00})},
         ModbusReplyStatus::Mismatch},
        {"byte count of one register",
         capacityRead,
         {withCrc({10, 0x03, 0x02, 0x41, 0xA0})},
         ModbusReplyStatus::Mismatch},
        {"byte count field wrong",
         capacityRead,
         {withCrc({10, 0x03, 0x06, 0x41, 0xA0, 0x00, 0x00})},
         ModbusReplyStatus::Mismatch},
        {"more registers than asked",
         capacityRead,
         {withCrc({10, 0x03, 0x06, 0x41, 0xA0, 0x00, 0x00, 0x00, 0x01})},
         ModbusReplyStatus::Mismatch},
        {"echo of another value",
         enableWrite,
         {withCrc({20, 0x06, 0x03, 0x00, 0x00, 0x06})},
         ModbusReplyStatus::Mismatch},
        {"echo of another register",
         enableWrite,
         {withCrc({20, 0x06, 0x15, 0x00, 0x00, 0x05})},
         ModbusReplyStatus::Mismatch},
        {"read reply to a write",
         enableWrite,
         {withCrc({20, 0x03, 0x02, 0x00, 0x05})},
         ModbusReplyStatus::Mismatch},
        {"exception to a read", capacityRead, {withCrc({10, 0x83, 0x02})}, ModbusReplyStatus::ExceptionReply},
        {"exception to a write", enableWrite, {withCrc({20, 0x86, 0x03})}, ModbusReplyStatus::ExceptionReply},
        {"exception of another function",
         capacityRead,
         {withCrc({10, 0x84, 0x02})},
         ModbusReplyStatus::Mismatch},
        {"exception with extra bytes",
         capacityRead,
         {withCrc({10, 0x83, 0x02, 0x00})},
         ModbusReplyStatus::Mismatch},
        {"exception with wrong crc",
         capacityRead,
         {withWrongCrc({10, 0x83, 0x02})},
         ModbusReplyStatus::BadFrame},
    };
    for (const Case &c : cases) {
        const ModbusReply reply = readFrames(c.request, c.frames);
        EXPECT_EQ(reply.status, c.status) << c.what;
        const bool read = c.request.function == ModbusFunction::ReadHoldingRegisters;
        // Whatever the status, a read reply has one value per requested register and a write reply
        // has none; a failed read reports zeros.
        EXPECT_EQ(reply.values.size(), read ? c.request.operand : 0u) << c.what;
        if (read && reply.status != ModbusReplyStatus::Success) {
            EXPECT_EQ(reply.values, Values(c.request.operand, 0)) << c.what;
        }
    }
}

TEST(ModbusReplyReader, ReplySplitBySilencesIsTwoBadFramesNotOneReply)
{
    ModbusReplyReader reader(capacityRead);
    // Three bytes followed by a silence end the reading at once as a bad frame.
    reader.feed(std::span(capacityReply).first(3));
    EXPECT_TRUE(reader.frameInProgress());
    reader.endFrame();
    ASSERT_TRUE(reader.finished());
    EXPECT_EQ(reader.reply().status, ModbusReplyStatus::BadFrame);

    reader.feed(std::span(capacityReply).subspan(3));
    // The rest of the reply, fed after the reader finished, does not change its result.
    EXPECT_EQ(reader.reply().status, ModbusReplyStatus::BadFrame);
}

TEST(ModbusReplyReader, FrameCutByTheTimeOutIsABadFrame)
{
    ModbusReplyReader reader(enableWrite);
    // Six of the echo's eight bytes arrive, so the time-out ends an incomplete frame.
    reader.feed(std::span(enableEcho).first(6));
    reader.timeOut();
    EXPECT_EQ(reader.reply().status, ModbusReplyStatus::BadFrame);
}

TEST(ModbusReplyReader, BytesAfterTheReplyAreIgnored)
{
    Bytes replyAndNoise = capacityReply;
    replyAndNoise.insert(replyAndNoise.end(), {0xFF, 0x00, 0x10});
    ModbusReplyReader reader(capacityRead);
    // The reply is complete before the noise, so the endFrame and timeOut that follow leave it as
    // Success.
    reader.feed(replyAndNoise);
    reader.endFrame();
    reader.timeOut();
    EXPECT_EQ(reader.reply().status, ModbusReplyStatus::Success);
    EXPECT_EQ(reader.reply().values, (Values{0x41A0, 0x0000}));
}

TEST(ModbusReplyReader, EndlessStreamWithoutSilenceIsOneBadFrameAtTheTimeOut)
{
    ModbusReplyReader reader(capacityRead);
    const Bytes noise(1000, 0x0A);
    for (int i = 0; i < 1000; ++i)
        reader.feed(noise);
    // A million bytes with no silence do not finish the reading; only the time-out does.
    EXPECT_FALSE(reader.finished());
    reader.timeOut();
    EXPECT_EQ(reader.reply().status, ModbusReplyStatus::BadFrame);
}

TEST(ModbusReplyReader, LargestReadFitsTheLongestFrame)
{
    const ModbusRequest request{10, ModbusFunction::ReadHoldingRegisters, 0, 125};
    Bytes frame{10, 0x03, 250};
    // 125 registers need a byte count of 250, which gives 3 + 250 + 2 = 255 bytes with the CRC.
    // 124 * 500 = 62000 still fits in 16 bits.
    for (int i = 0; i < 125; ++i)
        appendBigEndian(frame, static_cast<std::uint16_t>(i * 500));
    ModbusReplyReader reader(request);
    reader.feed(withCrc(frame));
    ASSERT_TRUE(reader.finished());
    ASSERT_EQ(reader.reply().status, ModbusReplyStatus::Success);
    EXPECT_EQ(reader.reply().values[124], 124 * 500);

    // A read that no frame can answer only ever gets bad frames.
    const ModbusRequest tooMany{10, ModbusFunction::ReadHoldingRegisters, 0, 126};
    // 126 registers need a byte count of 252 and a frame of 3 + 252 + 2 = 257 bytes, one more than
    // the 256-byte Modbus RTU limit.
    frame[2] = 252;
    appendBigEndian(frame, 1);
    EXPECT_EQ(readFrames(tooMany, {withCrc(frame)}).status, ModbusReplyStatus::BadFrame);
}
