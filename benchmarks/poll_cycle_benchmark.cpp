// The poll cycle at 9600 baud: the time from a poll tick of PelzotCalcMB's form to the handling of
// the last of its three reads, against a kit whose line carries the bytes no faster than a real
// one (11 bits a character), compared with the wire time of the six frames alone. Run it by hand:
//   QT_QPA_PLATFORM=offscreen build/bin/poll_cycle_benchmark [ticks, 40 unless given]
#include "benchmarks/form_on_kit.h"
#include "support/serial_bus.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 40;
    benchmark::FormOnKit session(test::characterTimeAt9600);
    TfrmPelzotCalc &form = *session.form;

    // The tick's own handler and the temperature reply's, each timed on its way through.
    QElapsedTimer clock;
    clock.start();
    std::vector<double> cycles;
    qint64 tickAt = -1;
    form.VN_PZtimer.setEnabled(false);
    const auto tick = form.VN_PZtimer.OnTimer;
    form.VN_PZtimer.OnTimer = [&](QObject *sender) {
        tickAt = clock.nsecsElapsed();
        tick(sender);
    };
    ModbusClient &temperature = form.link().mcPelzotTC;
    const auto read = temperature.OnHoldingRegistersRead;
    temperature.OnHoldingRegistersRead = [&](ModbusClient &sender, const TTransactionInfo &info,
                                             std::uint16_t startReg, std::uint16_t count,
                                             const TRegValues &values) {
        read(sender, info, startReg, count, values);
        if (startReg == kit_registers::measuredTemperature && tickAt >= 0) {
            cycles.push_back((clock.nsecsElapsed() - tickAt) / 1e6);
            tickAt = -1;
        }
    };
    form.VN_PZtimer.setEnabled(true);
    if (!QTest::qWaitFor([&] { return cycles.size() >= static_cast<std::size_t>(ticks); },
                         ticks * 1000 + 5000)) {
        std::fprintf(stderr, "only %zu poll cycles completed\n", cycles.size());
        return 1;
    }
    form.VN_PZtimer.setEnabled(false);

    const double wire =
        charactersPerTick * std::chrono::duration<double, std::milli>(test::characterTimeAt9600).count();
    const double typical = median(cycles);
    std::printf("poll cycle at 9600 baud, %d ticks:\n", ticks);
    std::printf("  wire time of the six frames   %7.2f ms\n", wire);
    std::printf("  tick to third reply, median   %7.2f ms\n", typical);
    std::printf("  tick to third reply, longest  %7.2f ms\n",
                *std::max_element(cycles.begin(), cycles.end()));
    std::printf("  ratio median / wire           %7.3f (target at most 1.20)\n", typical / wire);
    return 0;
}
