/*
 * Plays a Modbus server on its own pseudo-terminal. A thread reads the line in 20 ms polls, cuts
 * the bytes into 8-byte requests, drops those with a bad CRC, records the rest and answers each.
 * The answer is the correct reply altered by the next scripted Answer, taken from a queue that
 * script replaces; silenced addresses get no reply and consume no scripted answer. The mutex
 * guards the queue, the silenced set and the received list, which the test reads from its own
 * thread.
 */
#include "support/raw_modbus_responder.h"

namespace pelzot::test {

namespace {

using Bytes = std::vector<std::uint8_t>;
// A read and a single write request are both 8 bytes: address, function, two 2-byte fields and the
// CRC.
constexpr std::size_t requestLength = 8;

bool isRead(const ModbusRequest &request)
{
    return request.function == ModbusFunction::ReadHoldingRegisters;
}

// The reply's address, function code and contents, without the CRC.
Bytes correctBody(const ModbusRequest &request, std::uint16_t extraRegisters = 0)
{
    Bytes body{request.serverAddress, static_cast<std::uint8_t>(request.function)};
    // A write reply echoes the register and value of the request.
    if (!isRead(request)) {
        appendBigEndian(body, request.address);
        appendBigEndian(body, request.operand);
        return body;
    }
    // extraRegisters pads a read reply: reading 3 registers from 10 with one extra gives count 4,
    // byte count 8, and values 31, 34, 37, 40.
    const int count = request.operand + extraRegisters;
    body.push_back(static_cast<std::uint8_t>(2 * count));
    for (int i = 0; i < count; ++i)
        appendBigEndian(body,
                        RawModbusResponder::registerValue(static_cast<std::uint16_t>(request.address + i)));
    return body;
}

Bytes withCrc(Bytes body)
{
    appendCrc(body);
    return body;
}

} // namespace

RawModbusResponder::RawModbusResponder() : thread([this] { serve(); }) {}

RawModbusResponder::~RawModbusResponder()
{
    stopping = true;
    thread.join();
}

void RawModbusResponder::script(std::vector<Answer> next)
{
    const std::lock_guard lock(mutex);
    answers.assign(next.begin(), next.end());
}

void RawModbusResponder::silence(std::uint8_t serverAddress)
{
    const std::lock_guard lock(mutex);
    silentAddresses.insert(serverAddress);
}

std::vector<ModbusRequest> RawModbusResponder::requests() const
{
    const std::lock_guard lock(mutex);
    return received;
}

void RawModbusResponder::serve()
{
    Bytes pending;
    while (!stopping) {
        const Bytes bytes = line.read(std::chrono::milliseconds{20});
        pending.insert(pending.end(), bytes.begin(), bytes.end());
        // Framing is by length alone; bytes short of a whole frame wait in pending for the next
        // read.
        while (pending.size() >= requestLength) {
            const Bytes frame(pending.begin(), pending.begin() + requestLength);
            pending.erase(pending.begin(), pending.begin() + requestLength);
            if (!hasValidCrc(frame))
                continue;
            const ModbusRequest request{frame[0], static_cast<ModbusFunction>(frame[1]),
                                        bigEndianAt(frame, 2), bigEndianAt(frame, 4)};
            {
                const std::lock_guard lock(mutex);
                received.push_back(request);
            }
            answer(request);
        }
    }
}

void RawModbusResponder::answer(const ModbusRequest &request)
{
    Answer how = Answer::Correct;
    {
        const std::lock_guard lock(mutex);
        if (silentAddresses.contains(request.serverAddress))
            return;
        if (!answers.empty()) {
            how = answers.front();
            answers.pop_front();
        }
    }
    Bytes body = correctBody(request);
    switch (how) {
    case Answer::Correct:
        return line.write(withCrc(body));
    case Answer::Silent:
        return;
    case Answer::Late:
    case Answer::JustLate:
        // The sleep runs on the server thread, so requests that arrive meanwhile wait on the line
        // until it ends.
        std::this_thread::sleep_for(how == Answer::Late ? lateBy : justLateBy);
        return line.write(withCrc(body));
    case Answer::WrongCrc: {
        Bytes frame = withCrc(body);
        // Flips bits in the last CRC byte so the frame no longer checks.
        frame.back() ^= 0xA5;
        return line.write(frame);
    }
    case Answer::TooShort:
        // Only the address, the function code and the byte after them.
        return line.write(Bytes(body.begin(), body.begin() + 3));
    case Answer::OtherAddress:
        body[0] = static_cast<std::uint8_t>(body[0] + 1);
        return line.write(withCrc(body));
    case Answer::OtherFunction:
        body[1] = static_cast<std::uint8_t>(body[1] + 1);
        return line.write(withCrc(body));
    case Answer::WrongByteCount:
        return line.write(withCrc(correctBody(request, 1)));
    case Answer::WrongEcho:
        // In a write echo, body[5] is the low byte of the echoed value.
        body[5] = static_cast<std::uint8_t>(body[5] + 1);
        return line.write(withCrc(body));
    case Answer::Exception:
        return line.write(
            withCrc({request.serverAddress, static_cast<std::uint8_t>(body[1] | modbusExceptionFlag), 2}));
    case Answer::SplitShortGaps:
    case Answer::SplitLongGaps: {
        const Bytes frame = withCrc(body);
        // The first four bytes, a pause of 2 or 100 ms, then the rest, so the client must join or
        // reject a reply cut by a gap.
        line.write(std::span(frame).first(4));
        std::this_thread::sleep_for(std::chrono::milliseconds{how == Answer::SplitShortGaps ? 2 : 100});
        return line.write(std::span(frame).subspan(4));
    }
    }
}

} // namespace pelzot::test
