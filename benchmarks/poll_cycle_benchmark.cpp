// The poll cycle at 9600 baud: the time from a poll tick of PelzotCalcMB's form to the handling of
// the last of its three reads, against a kit whose line carries the bytes no faster than a real
// one (11 bits a character), compared with the wire time of the six frames alone. With
// --silent-temperature the temperature controller answers nothing, and the cycle is the time
// between two readings of the reservoir flow: the controller's receive time-out, the quiet time
// after it in which a late reply is dropped, and the flows' frames. Run it by hand:
//   QT_QPA_PLATFORM=offscreen build/bin/poll_cycle_benchmark [ticks, 40 unless given] [--silent-temperature]
#include "benchmarks/form_on_kit.h"
#include "platform/modbus_serial_line.h"
#include "support/serial_bus.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace pelzot;

namespace {

// A read request is 8 bytes, the reply with one register 7; one tick reads three registers.
constexpr double charactersPerTick = 3 * (8 + 7);

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double milliseconds(std::chrono::nanoseconds time)
{
    return std::chrono::duration<double, std::milli>(time).count();
}

// Times every handled read of the register by the client, from the one before it or from the tick.
class ReadTimes {
public:
    ReadTimes(ModbusClient &client, std::uint16_t reg) : handle_(client.OnHoldingRegistersRead)
    {
        clock_.start();
        client.OnHoldingRegistersRead = [this, reg](ModbusClient &sender, const TTransactionInfo &info,
                                                    std::uint16_t startReg, std::uint16_t count,
                                                    const TRegValues &values) {
            handle_(sender, info, startReg, count, values);
            if (startReg != reg || from_ < 0)
                return;
            const qint64 now = clock_.nsecsElapsed();
            times.push_back((now - from_) / 1e6);
            from_ = fromPrevious_ ? now : -1;
        };
    }

    // From the tick to the read; or, when no tick is marked, from one read to the next.
    void markTick() { from_ = clock_.nsecsElapsed(); }
    void fromPrevious()
    {
        fromPrevious_ = true;
        from_ = clock_.nsecsElapsed();
    }

    std::vector<double> times;

private:
    decltype(ModbusClient::OnHoldingRegistersRead) handle_;
    QElapsedTimer clock_;
    qint64 from_ = -1;
    bool fromPrevious_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 40;
    const bool silentTemperature = argc > 2 && std::strcmp(argv[2], "--silent-temperature") == 0;
    benchmark::FormOnKit session(test::characterTimeAt9600);
    TfrmPelzotCalc &form = *session.form;

    form.VN_PZtimer.setEnabled(false);
    if (silentTemperature)
        session.kit.setSilent(test::KitSimulator::temperature, true);
    ReadTimes reads(silentTemperature ? form.link().mcPelzotRF : form.link().mcPelzotTC,
                    silentTemperature ? kit_registers::measuredFlow : kit_registers::measuredTemperature);
    const auto tick = form.VN_PZtimer.OnTimer;
    if (silentTemperature) {
        reads.fromPrevious();
    } else {
        form.VN_PZtimer.OnTimer = [&](QObject *sender) {
            reads.markTick();
            tick(sender);
        };
    }
    form.VN_PZtimer.setEnabled(true);
    if (!QTest::qWaitFor([&] { return reads.times.size() >= static_cast<std::size_t>(ticks); },
                         ticks * 2000 + 5000)) {
        std::fprintf(stderr, "only %zu poll cycles completed\n", reads.times.size());
        return 1;
    }
    form.VN_PZtimer.setEnabled(false);

    const double typical = median(reads.times);
    const double longest = *std::max_element(reads.times.begin(), reads.times.end());
    if (silentTemperature) {
        std::printf("poll cycle at 9600 baud with the temperature controller silent, %d cycles:\n", ticks);
        std::printf("  receive time-out               1000.00 ms\n");
        std::printf("  quiet time for a late reply  %8.2f ms\n",
                    milliseconds(ModbusSerialLine::LateReplyGuard));
        std::printf("  reading to reading, median   %8.2f ms\n", typical);
        std::printf("  reading to reading, longest  %8.2f ms\n", longest);
        return 0;
    }
    const double wire = charactersPerTick * milliseconds(test::characterTimeAt9600);
    std::printf("poll cycle at 9600 baud, %d ticks:\n", ticks);
    std::printf("  wire time of the six frames   %7.2f ms\n", wire);
    std::printf("  tick to third reply, median   %7.2f ms\n", typical);
    std::printf("  tick to third reply, longest  %7.2f ms\n", longest);
    std::printf("  ratio median / wire           %7.3f (target at most 1.20)\n", typical / wire);
    return 0;
}
