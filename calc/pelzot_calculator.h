#pragma once
// The calculator part of the main form that both programs share: its fields, its own state and the
// four calculation operations that read the fields and write their results into fields.
//
// The fields are Qt children of the parent widget given to the constructor; the form places them.
// A write into a field runs that field's change handler inside the write, so one operation may run
// a whole chain of further steps before it returns.

#include <QString>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace pelzot {

class FloatEdit;
class IniFile;

// The one section of Pelzot.ini; both programs keep their keys there.
extern const QString SettingsSection;

// Where the back-calculation reports a failure and sends the focus afterwards.
class CalculatorFeedback {
public:
    virtual ~CalculatorFeedback() = default;
    // A modal error box (caption "Error", the error icon, one OK button).
    virtual void showError(const QString &text) = 0;
    // The focus goes to the wanted-output field, edtDilutedOput.
    virtual void focusWantedOutput() = 0;
};

class TPelzotCalculator {
public:
    explicit TPelzotCalculator(QWidget *parent);
    virtual ~TPelzotCalculator();
    TPelzotCalculator(const TPelzotCalculator &) = delete;
    TPelzotCalculator &operator=(const TPelzotCalculator &) = delete;

    // The saturation concentration in the reservoir, from the reservoir temperature. Errors pass
    // to the caller, and SatConc then keeps its value.
    void CalcSaturationConc();
    // SatConc, its 3-digit text in edtSatConc and the reservoir flow at actual conditions in
    // edtSatFlow. Errors are ignored; what was written before one stays.
    void CalcReservoirFlow();
    // The uncorrected and the diluted output concentrations, each on its own; errors are ignored.
    void CalcOutputConc();
    // The back-calculation of the reservoir flow for the wanted output in edtDilutedOput, tested
    // against edtFlow's bounds; failures are reported through the feedback. An error in reading
    // the pressure and temperature fields passes to the caller.
    void CalcRequiredFlow();

    // The recalculation chain and the input handlers. The constructor binds the fields' and the
    // check box's events to them; the forms bind their Calculate and Default buttons.
    void btnCalculateClick();
    void btnDefaultClick();
    void edtExit();
    void edtKeyDown(int key);
    void edtSatFlowChange();
    void edtSaturatorChange();
    void edtDilutionFlowKeyDown(int key);
    void edtDilutionFlowExit();
    void edtDilutedOputChange();
    void edtDilutedOputExit();
    void edtDilutedOputKeyDown(int key);
    void cbxAllowInputClick();

    // The settings file settingsPath (defined with the settings code): the six inputs and the
    // manual-input flag.
    void LoadSettings();
    void SaveSettings();

    // Replaces the message-box-and-focus feedback of the back-calculation; nullptr restores it.
    // The caller keeps ownership.
    void setFeedback(CalculatorFeedback *feedback);

    FloatEdit *edtTemp;
    FloatEdit *edtPbar;
    FloatEdit *edtDp;
    FloatEdit *edtRefTemp;
    FloatEdit *edtFlow;
    FloatEdit *edtDilutionFlow;
    FloatEdit *edtSatFlow;
    FloatEdit *edtSaturator;
    FloatEdit *edtUncorrectedOput;
    FloatEdit *edtDilutedOput;
    FloatEdit *edtRatio;
    QLineEdit *edtSatConc;
    QCheckBox *cbxAllowInput;
    // The form's Close button, set by the form: Enter in edtDilutionFlow sends the focus there.
    QPushButton *btnClose = nullptr;

    long double SatConc = 0;
    long double CalcFlow = 0;
    bool EnterHandled = false;
    bool AllowConcInputSetting = false;
    // Pelzot.ini in the program's folder.
    QString settingsPath;

protected:
    // A new diluted output and ratio are ready to be applied to the instruments: PelzotCalcMB
    // enables its Apply button; PelzotCalc has nothing to apply them to.
    virtual void EnableApply() {}
    // The keys of the settings file that only one program reads, after the inputs and the flag.
    virtual void LoadProgramSettings(const IniFile &) {}

private:
    void BindHandlers();
    // CalcRequiredFlow; false when it has rejected the wanted output.
    bool BackCalculateFlow();
    void WriteUncorrectedOutput();
    void WriteDilutedOutput();
    void RejectRequiredFlow(const QString &message);

    std::unique_ptr<CalculatorFeedback> defaultFeedback_;
    CalculatorFeedback *feedback_;
};

} // namespace pelzot
