#pragma once
// The main form of PelzotCalcMB: the calculator on its two pages, the button row and the readout
// group of the kit's instruments.

#include "calc/calculator_form.h"
#include "link/kit_state.h"
#include "platform/skin_engine.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace pelzot {

class TfrmPelzotCalc : public CalculatorForm {
    Q_OBJECT
public:
    // Makes every control and runs FormCreate; an error that leaves FormCreate is shown in the
    // default error box, and the form is made all the same. The settings file is settingsFile, or
    // Pelzot.ini in the program's folder when it is empty.
    explicit TfrmPelzotCalc(const QString &settingsFile = {});
    ~TfrmPelzotCalc() override;

    void FormCreate();
    void btnApplyClick();

    SkinEngine SkinEngine1;
    QPushButton *btnApply;
    QPushButton *btnComPort;
    QGroupBox *GroupBox2;
    QPushButton *btnRefresh;
    QLabel *lblRflow;
    QLabel *lblDflow;
    QLabel *lblTempCont;

    // The instruments as the program knows them.
    KitState kit;
    int SkinHueSetting = 0;

protected:
    // Centred on the primary screen.
    void placeOnFirstShow() override;
    void EnableApply() override;
    // The set-points last applied (the inputs saved with them) and the skin hue.
    void LoadProgramSettings(const IniFile &ini) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setUpWindow();
    void createReadout();
    void setTabOrder();
    // Enter clicks the default button btnApply while it is enabled and no Shift, Ctrl or Alt is
    // held; a push button with the focus takes Enter itself before this is asked.
    bool takeEnterForApply(Qt::KeyboardModifiers modifiers);
};

} // namespace pelzot
