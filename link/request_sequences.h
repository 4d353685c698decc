#pragma once
// What PelzotCalcMB asks of the kit's instruments, and when: the port selection (also once at
// start-up), the poll tick, Refresh, and Apply with the temperature controller's write-enable and
// write-disable sequences. A sequence only queues requests on the link and pauses between them
// with Delay; the replies are handled by the link as they come, also during the pauses.

#include <cstdint>
#include <functional>

class QPushButton;
class QWidget;

namespace pelzot {

class FloatEdit;
class KitLink;
class ModbusClient;
class TThreadedTimer;
struct KitState;

// The form's controls that the sequences use.
struct SequenceControls {
    // The main window: the port dialog is shown over it.
    QWidget *form;
    QPushButton *btnComPort;
    QPushButton *btnRefresh;
    QPushButton *btnApply;
    FloatEdit *edtFlow;
    FloatEdit *edtDilutionFlow;
    FloatEdit *edtTemp;
};

// What Apply has the calculator do before it writes the set-points.
struct CalculatorSteps {
    std::function<void()> recalculate;
    std::function<void()> saveSettings;
};

class RequestSequences {
public:
    // Everything given must outlive the sequences. The timer's ticks are the caller's to bind to
    // VN_PZtimerTimer.
    RequestSequences(KitLink &link, KitState &kit, TThreadedTimer &VN_PZtimer,
                     const SequenceControls &controls, CalculatorSteps calculator);

    // Port selection, as the first activation of the main window runs it.
    void FormActivate();
    void btnComPortClick();
    void VN_PZtimerTimer();
    void btnRefreshClick();
    void btnApplyClick();

    void StopPolling();
    // Each queues its two steps on the temperature client, 500 ms apart, and is true when both
    // were acknowledged by then.
    bool BeginCal3300Write(ModbusClient &client);
    bool EndCal3300Write(ModbusClient &client);

    // Whether the last port dialog ended with OK; Refresh runs only then.
    bool PortDialogAccepted = false;

private:
    void queueInitialRequests();
    void pollRead(ModbusClient &client, std::uint16_t reg);
    void applyFlow(double &lastSetPoint, FloatEdit *field, float capacity, ModbusClient &client);
    void applyTemperature();
    bool acknowledgedStep(ModbusClient &client, std::uint16_t reg, std::uint16_t value);

    KitLink &link_;
    KitState &kit_;
    TThreadedTimer &timer_;
    const SequenceControls controls_;
    const CalculatorSteps calculator_;
};

} // namespace pelzot
