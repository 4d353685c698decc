#pragma once
// The main form of PelzotCalcMB: the calculator on its two pages, the button row and the readout
// group of the kit's instruments.

#include "calc/calculator_form.h"
#include "link/kit_link.h"
#include "link/kit_state.h"
#include "link/request_sequences.h"
#include "link/threaded_timer.h"
#include "platform/fitted_label.h"
#include "platform/skin_engine.h"

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;

namespace pelzot {

class TCal3300rs485;
class TELflowMfc;

// The form keeps the link's and the sequences' handlers under their own names, handing each on to
// the unit that does the work.
class TfrmPelzotCalc : public CalculatorForm {
    Q_OBJECT
public:
    // Makes every control and runs FormCreate; an error that leaves FormCreate is shown in the
    // default error box, and the form is made all the same. The settings file is settingsFile, or
    // Pelzot.ini in the program's folder when it is empty.
    explicit TfrmPelzotCalc(const QString &settingsFile = {});
    ~TfrmPelzotCalc() override;

    void FormCreate();
    void FormActivate() { sequences_->FormActivate(); }
    void btnComPortClick() { sequences_->btnComPortClick(); }
    void VN_PZtimerTimer() { sequences_->VN_PZtimerTimer(); }
    void btnRefreshClick() { sequences_->btnRefreshClick(); }
    void btnApplyClick() { sequences_->btnApplyClick(); }
    void mcPelzotTCHoldingRegistersRead(ModbusClient &Sender, const TTransactionInfo &Info, std::uint16_t StartReg,
                                        std::uint16_t RegCount, const TRegValues &RegValues)
    {
        link_->mcPelzotTCHoldingRegistersRead(Sender, Info, StartReg, RegCount, RegValues);
    }
    void mcPelzotTCSingleRegisterWrite(ModbusClient &Sender, const TTransactionInfo &Info, std::uint16_t RegAddr,
                                       std::uint16_t RegValue)
    {
        link_->mcPelzotTCSingleRegisterWrite(Sender, Info, RegAddr, RegValue);
    }
    void ELflowMfcDFUpdate(QObject *Sender) { link_->ELflowMfcDFUpdate(Sender); }

    SkinEngine SkinEngine1;
    QPushButton *btnApply;
    QPushButton *btnComPort;
    QGroupBox *GroupBox2;
    QPushButton *btnRefresh;
    FittedLabel *lblRflow;
    FittedLabel *lblDflow;
    QLabel *lblTempCont;
    TELflowMfc *ELflowMfcRF;
    TELflowMfc *ELflowMfcDF;
    TCal3300rs485 *Cal33PZtemp;

    // The instruments as the program knows them.
    KitState kit;
    int SkinHueSetting = 0;

    KitLink &link() { return *link_; }
    RequestSequences &sequences() { return *sequences_; }

protected:
    // Centred on the primary screen.
    void placeOnFirstShow() override;
    void EnableApply() override;
    // The set-points last applied (the inputs saved with them) and the skin hue.
    void LoadProgramSettings(const IniFile &ini) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The first activation of the window after start-up asks for the port.
    void changeEvent(QEvent *event) override;

private:
    void setUpWindow();
    void createReadout();
    void setTabOrder();
    // Enter clicks the default button btnApply while it is enabled and no Shift, Ctrl or Alt is
    // held; a push button with the focus takes Enter itself before this is asked.
    bool takeEnterForApply(Qt::KeyboardModifiers modifiers);
    void createLink();

    bool activatedOnce_ = false;
    std::unique_ptr<KitLink> link_;
    std::unique_ptr<RequestSequences> sequences_;

public:
    // The poll timer, every 500 ms while on. Declared last so that it goes first, and switched off
    // before that: no tick reaches the members above once they are gone.
    TThreadedTimer VN_PZtimer;
};

} // namespace pelzot
