#pragma once
// The panel of an EL-FLOW mass-flow controller: its flow on the display, its picture on silver,
// and an integer set-point (per cent of the capacity) in a spin edit.
//
// SetPoint is never left above SetPointMax; nothing raises it to SetPointMin. A set-point typed
// into the edit is capped at 100 and at SetPointMax and becomes SetPoint at once. The set action
// fires OnSetFlow. LowFlowWarned is kept for the owner; the panel never looks at it.

#include "link/instrument_panel.h"
#include "platform/spin_edit.h"

namespace pelzot {

class TELflowMfc : public TInstrumentPanel {
    Q_OBJECT
public:
    explicit TELflowMfc(QWidget *parent = nullptr);

    int SetPoint() const { return setPoint_; }
    void setSetPoint(int value);
    SpinEdit *SetPointEdit() const { return edit_; }

    void EditChange();

    TNotifyEvent OnSetFlow;
    bool LowFlowWarned = false;

protected:
    void fireSetEvent() override;
    void showLimits() override;
    void zeroEmptySetPoint() override;

private:
    SpinEdit *edit_;
    int setPoint_ = 20;
};

} // namespace pelzot
