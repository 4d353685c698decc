// The recalculation chain of the calculator: leaving an input field, or Enter in it, runs one
// calculation step, and each result field whose text changes runs the next step from its change
// handler, inside the write, down to the ratio and the enabling of Apply.

#include "calc/pelzot_calculator.h"

#include "platform/errors.h"
#include "platform/event_guard.h"
#include "platform/extended.h"
#include "platform/float_edit.h"
#include "platform/number_text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace pelzot {

void TPelzotCalculator::BindHandlers()
{
    for (FloatEdit *input : {edtTemp, edtFlow, edtPbar, edtDp, edtRefTemp}) {
        input->OnExit = [this] { edtExit(); };
        input->OnKeyDown = [this](int key, Qt::KeyboardModifiers) { edtKeyDown(key); };
    }
    edtDilutionFlow->OnExit = [this] { edtDilutionFlowExit(); };
    edtDilutionFlow->OnKeyDown = [this](int key, Qt::KeyboardModifiers) { edtDilutionFlowKeyDown(key); };
    edtSatFlow->OnChange = [this] { edtSatFlowChange(); };
    edtSaturator->OnChange = [this] { edtSaturatorChange(); };
    edtDilutedOput->OnChange = [this] { edtDilutedOputChange(); };
    edtDilutedOput->OnExit = [this] { edtDilutedOputExit(); };
    edtDilutedOput->OnKeyDown = [this](int key, Qt::KeyboardModifiers) { edtDilutedOputKeyDown(key); };
    // Runs for a click and for a change by the program alike, and only when the state changes.
    QObject::connect(cbxAllowInput, &QCheckBox::toggled, cbxAllowInput,
                     [this] { guarded([this] { cbxAllowInputClick(); }); });
}

void TPelzotCalculator::btnCalculateClick()
{
    if (cbxAllowInput->isChecked()) {
        CalcRequiredFlow();
        return;
    }
    CalcReservoirFlow();
    CalcOutputConc();
}

void TPelzotCalculator::btnDefaultClick()
{
    edtTemp->setNumberText(QStringLiteral("40"));
    edtPbar->setNumberText(QStringLiteral("29.96"));
    edtDp->setNumberText(QStringLiteral("0"));
    edtFlow->setNumberText(QStringLiteral("6"));
    edtRefTemp->setNumberText(QStringLiteral("20"));
    edtDilutionFlow->setNumberText(QStringLiteral("10"));
    CalcReservoirFlow();
    CalcOutputConc();
}

void TPelzotCalculator::edtExit()
{
    CalcReservoirFlow();
}

void TPelzotCalculator::edtKeyDown(int key)
{
    if (key == EnterKey)
        CalcReservoirFlow();
}

void TPelzotCalculator::edtSatFlowChange()
{
    try {
        const Extended flow = edtSatFlow->AsFloat();
        const Extended concentration = StrToFloat(edtSatConc->text());
        edtSaturator->setAsFloat((flow * concentration).value());
    } catch (const Exception &) {
        // The reservoir output keeps its value, and the chain stops here.
    }
}

void TPelzotCalculator::edtSaturatorChange()
{
    CalcOutputConc();
}

void TPelzotCalculator::edtDilutionFlowKeyDown(int key)
{
    if (key != EnterKey)
        return;
    CalcOutputConc();
    // Leaving the field runs its exit handler on the way; the field shows its own errors.
    if (btnClose)
        btnClose->setFocus(Qt::OtherFocusReason);
}

void TPelzotCalculator::edtDilutionFlowExit()
{
    CalcOutputConc();
}

void TPelzotCalculator::edtDilutedOputChange()
{
    // While the user types a wanted output, nothing follows from it.
    if (edtDilutedOput->hasFocus())
        return;
    try {
        edtRatio->setAsFloat(
            (Extended(edtDilutedOput->AsFloat()) / Extended(edtUncorrectedOput->AsFloat())).value());
        EnableApply();
    } catch (const Exception &) {
        // The ratio and Apply stay as they were.
    }
}

void TPelzotCalculator::edtDilutedOputExit()
{
    if (!cbxAllowInput->isChecked())
        return;
    if (!EnterHandled)
        CalcRequiredFlow();
    EnterHandled = false;
}

void TPelzotCalculator::edtDilutedOputKeyDown(int key)
{
    if (!cbxAllowInput->isChecked() || key != EnterKey)
        return;
    // The flag keeps the leaving that follows Enter from back-calculating a second time.
    EnterHandled = true;
    if (BackCalculateFlow())
        return;
    // Rejected: once Enter has moved on and the leaving has cleared the flag, the focus comes back
    // for the user to correct the wanted output, and the next leaving back-calculates again.
    QTimer::singleShot(0, edtDilutedOput,
                       [field = edtDilutedOput] { field->setFocus(Qt::OtherFocusReason); });
}

void TPelzotCalculator::cbxAllowInputClick()
{
    const bool manual = cbxAllowInput->isChecked();
    edtDilutedOput->setReadOnly(!manual);
    edtFlow->setReadOnly(manual);
    if (manual)
        edtDilutedOput->setFocus(Qt::OtherFocusReason);
}

} // namespace pelzot
