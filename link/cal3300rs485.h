#pragma once
// The panel of the Cal3300 temperature controller: its temperature on the display, its keys on
// teal, and a temperature set-point in a float edit that starts empty and tests its own bounds
// (SetPointMin..SetPointMax) when it is left.
//
// SetPoint is never left above SetPointMax; nothing raises it to SetPointMin. A set-point typed
// into the edit is capped at SetPointMax and becomes SetPoint at once. SetBand is kept within the
// limits as they stand when it is written (the upper one tested first). DecimalPlaces is also the
// edit's. The set action fires OnSetTemp.

#include "link/instrument_panel.h"
#include "platform/pos_float_edit.h"

namespace pelzot {

class TCal3300rs485 : public TInstrumentPanel {
    Q_OBJECT
public:
    explicit TCal3300rs485(QWidget *parent = nullptr);

    float SetPoint() const { return setPoint_; }
    void setSetPoint(float value);
    int SetBand() const { return setBand_; }
    void setSetBand(int value);
    PosFloatEdit *SetPointEdit() const { return edit_; }

    void EditChange();

    TNotifyEvent OnSetTemp;

protected:
    void fireSetEvent() override;
    void showLimits() override;
    void showDecimalPlaces() override;
    void zeroEmptySetPoint() override;

private:
    PosFloatEdit *edit_;
    float setPoint_ = 20;
    int setBand_ = 0;
};

} // namespace pelzot
