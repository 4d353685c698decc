#pragma once
// Reads the reply to one request from the bytes of the line and classifies it. The bytes are
// untrusted: whatever arrives, the reader keeps at most one frame of the longest length Modbus RTU
// allows, and the caller's receive time-out ends every reading. Free of Qt and of time: the caller
// says when the line fell silent and when the time-out ran out.

#include "platform/modbus_rtu_frame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pelzot {

// The reply status of a finished request.
enum class ModbusReplyStatus : std::uint8_t {
    NoReply = 0,        // nothing arrived within the receive time-out, or the request was not sent
    BadFrame = 1,       // a frame arrived that is too short, too long or has a wrong CRC
    OtherServer = 2,    // only frames of other server addresses arrived within the time-out
    Mismatch = 3,       // another function code, or contents that do not fit the request
    ExceptionReply = 4, // the server refused the request with an exception response
    Success = 5,
};

struct ModbusReply {
    ModbusReplyStatus status = ModbusReplyStatus::NoReply;
    // For a read: the registers of the reply on success, as many zeros otherwise. Empty for a write.
    std::vector<std::uint16_t> values;
};

class ModbusReplyReader {
public:
    // The longest frame of Modbus RTU; a longer one is bad whatever it holds.
    static constexpr std::size_t maxFrameLength = 256;

    explicit ModbusReplyReader(const ModbusRequest &request);

    // Bytes of the frame being received. A frame that has the length of a reply to the request or of
    // an exception response, and a right CRC, is complete at once; any other frame ends at the
    // silence after it. Bytes after the end of the reading are ignored.
    void feed(std::span<const std::uint8_t> bytes);
    // The line was silent for the silent interval: the frame in progress, if any, is complete.
    void endFrame();
    // The receive time-out ran out: the frame in progress, if any, is complete and ends the reading.
    void timeOut();

    bool finished() const { return done; }
    bool frameInProgress() const { return frameLength > 0; }
    // The outcome; NoReply until the reading has finished.
    ModbusReply reply() const;

private:
    bool frameLooksComplete() const;
    void classifyFrame();
    void finish(ModbusReplyStatus status);

    const ModbusRequest request;
    std::array<std::uint8_t, maxFrameLength> frame{};
    // The bytes of the frame in progress, counted up to one beyond maxFrameLength.
    std::size_t frameLength = 0;
    bool otherServerSeen = false;
    bool done = false;
    ModbusReplyStatus status = ModbusReplyStatus::NoReply;
    std::vector<std::uint16_t> values;
};

} // namespace pelzot
