#include "link/request_sequences.h"

#include "link/com_select_dialog.h"
#include "link/delay.h"
#include "link/kit_link.h"
#include "link/threaded_timer.h"
#include "platform/errors.h"
#include "platform/extended.h"
#include "platform/float_edit.h"
#include "platform/modal_result.h"
#include "platform/number_text.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace pelzot {

namespace {

namespace reg = kit_registers;

// The busy cursor while a sequence works; taken back also when a step fails, so that an error box
// does not leave the program looking busy.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

void pause(std::uint16_t milliseconds)
{
    Delay(0, milliseconds);
}

// The general format in which a set-point and a field's text are compared.
QString setPointText(double setPoint)
{
    return FloatToStr(setPoint);
}

std::uint16_t low16Bits(std::int64_t value)
{
    return static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFF);
}

} // namespace

RequestSequences::RequestSequences(KitLink &link, KitState &kit, TThreadedTimer &VN_PZtimer,
                                   const SequenceControls &controls, CalculatorSteps calculator)
    : link_(link), kit_(kit), timer_(VN_PZtimer), controls_(controls), calculator_(std::move(calculator))
{
}

void RequestSequences::FormActivate()
{
    btnComPortClick();
}

void RequestSequences::btnComPortClick()
{
    timer_.setEnabled(false);
    {
        TfrmComSelect dialog(controls_.form);
        PortDialogAccepted = dialog.exec() == ModalOk;
        if (PortDialogAccepted) {
            // A failure here ends the handler once the dialog has gone.
            link_.ModbusConnection1.setPort(dialog.PortsComboBox->currentText());
            link_.ModbusConnection1.setActive(true);
            queueInitialRequests();
            timer_.setEnabled(true);
            controls_.btnRefresh->setEnabled(true);
        }
    }
    controls_.btnComPort->update();
}

void RequestSequences::queueInitialRequests()
{
    // Each capacity comes before the set-point that is scaled with it.
    link_.mcPelzotRF.readHoldingRegisters(reg::capacity, 2);
    link_.mcPelzotRF.readHoldingRegisters(reg::capacityUnit, 1);
    link_.mcPelzotDF.readHoldingRegisters(reg::capacity, 2);
    link_.mcPelzotDF.readHoldingRegisters(reg::capacityUnit, 1);
    link_.mcPelzotTC.readHoldingRegisters(reg::temperatureUpperLimit, 1);
    link_.mcPelzotTC.readHoldingRegisters(reg::temperatureLowerLimit, 1);
    link_.mcPelzotRF.writeSingleRegister(reg::flowSetPointPrepare, reg::flowSetPointPrepareValue);
    link_.mcPelzotRF.readHoldingRegisters(reg::flowSetPoint, 1);
    link_.mcPelzotDF.writeSingleRegister(reg::flowSetPointPrepare, reg::flowSetPointPrepareValue);
    link_.mcPelzotDF.readHoldingRegisters(reg::flowSetPoint, 1);
    link_.mcPelzotTC.readHoldingRegisters(reg::temperatureSetPoint, 1);
}

void RequestSequences::VN_PZtimerTimer()
{
    if (!link_.ModbusConnection1.Active())
        return;
    pollRead(link_.mcPelzotRF, reg::measuredFlow);
    pollRead(link_.mcPelzotDF, reg::measuredFlow);
    pollRead(link_.mcPelzotTC, reg::measuredTemperature);
}

void RequestSequences::pollRead(ModbusClient &client, std::uint16_t reg)
{
    // An instrument that does not answer takes a whole receive time-out for each read, longer than
    // a tick: its reads would pile up for as long as it stays silent. One waiting read is enough.
    if (client.hasWaitingRead(reg, 1))
        return;
    client.readHoldingRegisters(reg, 1);
}

void RequestSequences::btnRefreshClick()
{
    if (!PortDialogAccepted)
        return;
    BusyCursor busy;
    timer_.setEnabled(false);
    controls_.btnRefresh->setEnabled(false);
    // The queue is not emptied first: poll reads still waiting are served before these.
    link_.mcPelzotRF.readHoldingRegisters(reg::capacity, 2);
    link_.mcPelzotRF.readHoldingRegisters(reg::capacityUnit, 1);
    pause(250);
    link_.mcPelzotDF.readHoldingRegisters(reg::capacity, 2);
    link_.mcPelzotDF.readHoldingRegisters(reg::capacityUnit, 1);
    pause(250);
    link_.mcPelzotTC.readHoldingRegisters(reg::temperatureUpperLimit, 1);
    link_.mcPelzotTC.readHoldingRegisters(reg::temperatureLowerLimit, 1);
    pause(250);
    link_.mcPelzotRF.writeSingleRegister(reg::flowSetPointPrepare, reg::flowSetPointPrepareValue);
    link_.mcPelzotDF.writeSingleRegister(reg::flowSetPointPrepare, reg::flowSetPointPrepareValue);
    pause(250);
    link_.mcPelzotRF.readHoldingRegisters(reg::flowSetPoint, 1);
    link_.mcPelzotDF.readHoldingRegisters(reg::flowSetPoint, 1);
    link_.mcPelzotTC.readHoldingRegisters(reg::temperatureSetPoint, 1);
    pause(300);
    timer_.setEnabled(true);
    controls_.btnRefresh->setEnabled(true);
}

void RequestSequences::StopPolling()
{
    timer_.setEnabled(false);
    // 100 ms for each waiting request to be served, with the seconds part at most 1: never more
    // than 1.9 s, however long the queue.
    const int waitMs = link_.ModbusConnection1.queueLength() * 100;
    if (waitMs > 0)
        Delay(static_cast<std::uint16_t>(std::min(waitMs / 1000, 1)),
              static_cast<std::uint16_t>(waitMs % 1000));
    link_.ModbusConnection1.discardQueue();
}

void RequestSequences::btnApplyClick()
{
    BusyCursor busy;
    controls_.btnApply->setEnabled(false);
    calculator_.recalculate();
    calculator_.saveSettings();
    if (link_.ModbusConnection1.Active()) {
        StopPolling();
        applyFlow(kit_.LastRFSetPoint, controls_.edtFlow, kit_.RFCapacity, link_.mcPelzotRF);
        Delay(1, 0);
        applyFlow(kit_.LastDFSetPoint, controls_.edtDilutionFlow, kit_.DFCapacity, link_.mcPelzotDF);
        Delay(1, 0);
        applyTemperature();
        timer_.setEnabled(true);
    }
    controls_.btnApply->setEnabled(true);
}

void RequestSequences::applyFlow(double &lastSetPoint, FloatEdit *field, float capacity, ModbusClient &client)
{
    if (setPointText(lastSetPoint) == field->Text())
        return;
    lastSetPoint = narrowed<double>(field->AsFloat());
    // The controller's scale: 32000 for its capacity. A capacity of 0 or one that is not a number
    // fails here with its arithmetic error. An infinite or subnormal one fails as a NaN does: an
    // infinity would scale every flow to 0 and turn the gas off without a word.
    if (capacity != 0 && !std::isnormal(capacity))
        throw EInvalidOp();
    const Extended perUnit = Extended(static_cast<long double>(reg::fullScale)) / Extended(capacity);
    client.writeSingleRegister(reg::flowSetPoint, low16Bits(truncated(perUnit * Extended(field->AsFloat()))));
}

void RequestSequences::applyTemperature()
{
    FloatEdit *const field = controls_.edtTemp;
    if (setPointText(kit_.LastTempSetPoint) == field->Text())
        return;
    // Without the controller's consent to the write, the set-point stays as it was; the next Apply
    // tries again.
    if (!BeginCal3300Write(link_.mcPelzotTC))
        return;
    kit_.LastTempSetPoint = narrowed<double>(field->AsFloat());
    link_.mcPelzotTC.writeSingleRegister(reg::temperatureSetPoint,
                                         low16Bits(tenthsOfDegrees(field->AsFloat())));
    EndCal3300Write(link_.mcPelzotTC);
}

bool RequestSequences::BeginCal3300Write(ModbusClient &client)
{
    return acknowledgedStep(client, reg::temperatureWriteMode, reg::temperatureWriteModeBegin) &&
           acknowledgedStep(client, reg::temperatureWriteEnable, 0);
}

bool RequestSequences::EndCal3300Write(ModbusClient &client)
{
    return acknowledgedStep(client, reg::temperatureWriteMode, reg::temperatureWriteModeEnd) &&
           acknowledgedStep(client, reg::temperatureWriteDisable, 0);
}

bool RequestSequences::acknowledgedStep(ModbusClient &client, std::uint16_t reg, std::uint16_t value)
{
    client.writeSingleRegister(reg, value);
    pause(500);
    // The flag is cleared only once found set: an acknowledgement that comes after its pause
    // counts at the next test.
    if (!kit_.WriteAcknowledged)
        return false;
    kit_.WriteAcknowledged = false;
    return true;
}

} // namespace pelzot
