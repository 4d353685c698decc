#pragma once
// The main form of PelzotCalcMB: the calculator on its two pages, the button row and the readout
// group of the kit's instruments.

#include "calc/calculator_pages.h"
#include "calc/pelzot_calculator.h"
#include "platform/skin_engine.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace pelzot {

// The calculator's fields, state and operations and the pages' controls are the form's own, as
// the handlers know them.
class TfrmPelzotCalc : public QWidget, public TPelzotCalculator, public CalculatorPages {
    Q_OBJECT
public:
    // Makes every control and runs FormCreate; an error that leaves FormCreate is shown in the
    // default error box, and the form is made all the same. The settings file is settingsFile, or
    // Pelzot.ini in the program's folder when it is empty.
    explicit TfrmPelzotCalc(const QString &settingsFile = {});
    ~TfrmPelzotCalc() override;

    void FormCreate();
    void FormShow();
    void TabSet1Change(int NewTab);
    void btnAboutClick();
    void btnCloseClick();
    void btnApplyClick();

    SkinEngine SkinEngine1;
    // btnApply is the calculator's (it enables it); the form makes it.
    QPushButton *btnComPort;
    QGroupBox *GroupBox2;
    QPushButton *btnRefresh;
    QLabel *lblRflow;
    QLabel *lblDflow;
    QLabel *lblTempCont;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setUpWindow();
    void createReadout();
    void setTabOrder();
    void bindHandlers();
    // Enter clicks the default button btnApply while it is enabled and no Shift, Ctrl or Alt is
    // held; a push button with the focus takes Enter itself before this is asked.
    bool takeEnterForApply(Qt::KeyboardModifiers modifiers);

    bool shownOnce_ = false;
};

} // namespace pelzot
