// The controls of PelzotCalcMB's main form besides the calculator's: the window itself, the Apply
// and COM port buttons, the readout group of the instruments, and the tab order.
#include "calc/mb/main_form_mb.h"

#include "calc/form_controls.h"
#include "link/readout_panels.h"
#include "platform/fitted_label.h"
#include "platform/float_edit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pelzot {

void TfrmPelzotCalc::setUpWindow()
{
    // The title has two spaces between "pressure" and "concentration".
    setWindowTitle(QStringLiteral("Pelzot Hg vapor pressure  concentration"));
    setWindowIcon(QIcon(QStringLiteral(":/pelzot/images/pelzotcalcmb.png")));
    // The hints list minimize and close but no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The client area is 330×411: 322-pixel pages plus margin, and a button row ending at 380 + 25
    // = 405.
    resize(330, 411);
}

void TfrmPelzotCalc::createReadout()
{
    // This button shows only an icon, so its accessible name describes it.
    btnComPort = makeButton(this, QString(), {2, 380, 31, 25}, QStringLiteral(":/pelzot/images/comport.png"));
    btnComPort->setAccessibleName(QStringLiteral("Select/Change COM port"));
    btnApply = makeButton(this, QStringLiteral("&Apply"), {112, 380, 65, 25},
                          QStringLiteral(":/pelzot/images/apply.png"));
    // Apply is the default button but starts disabled; EnableApply turns it on.
    btnApply->setDefault(true);
    btnApply->setEnabled(false);

    // The group sits at y 209, below the check box, which ends at 179 + 17 = 196 on this form.
    GroupBox2 = makeGroupBox(pnlVariables, QStringLiteral("Digital Pelzot Readout"), {12, 209, 296, 117});
    QIcon refresh(QStringLiteral(":/pelzot/images/refresh.png"));
    // A separate picture is used when the button is disabled, which is how Refresh starts.
    refresh.addFile(QStringLiteral(":/pelzot/images/refresh-disabled.png"), {}, QIcon::Disabled);
    btnRefresh = makeButton(GroupBox2, QString(), {8, 44, 35, 25});
    btnRefresh->setIcon(refresh);
    btnRefresh->setAccessibleName(QStringLiteral("Refresh"));
    btnRefresh->setEnabled(false);

    const auto readoutLabel = [this](const QString &caption, const QRect &geometry) {
        auto *label = new FittedLabel(caption, GroupBox2);
        // A 9-pixel font of their own, instead of the group box's bold one.
        label->setFont(sansFont(9));
        label->setGeometry(geometry);
        return label;
    };
    // No-break spaces keep "ml min⁻¹" and "l min⁻¹" together when the label fits its text.
    lblRflow = readoutLabel(QStringLiteral("Reservoir Flow  (ml\u00A0min\u207B\u00B9)"), {43, 18, 79, 25});
    lblDflow =
        readoutLabel(QStringLiteral("   Dilution Flow      (l\u00A0min\u207B\u00B9)"), {131, 18, 70, 25});
    lblTempCont = readoutLabel(QStringLiteral("Hg Reservoir Temp(\u00B0C)"), {206, 18, 83, 25});

    const ReadoutPanels panels(GroupBox2);
    ELflowMfcRF = panels.ELflowMfcRF;
    ELflowMfcDF = panels.ELflowMfcDF;
    Cal33PZtemp = panels.Cal33PZtemp;
}

void TfrmPelzotCalc::setTabOrder()
{
    // btnClose is first; the constructor gives it the focus.
    QWidget *const chain[] = {btnClose,
                              btnApply,
                              btnAbout,
                              btnCalculate,
                              edtTemp,
                              edtFlow,
                              edtDilutionFlow,
                              edtDilutedOput,
                              cbxAllowInput,
                              btnRefresh,
                              edtPbar,
                              edtDp,
                              edtRefTemp,
                              edtSatFlow,
                              edtSatConc,
                              edtSaturator,
                              edtUncorrectedOput,
                              edtRatio,
                              btnDefault,
                              btnComPort};
    // Each call puts the next widget after the previous one, so the 20 widgets need 19 calls.
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

} // namespace pelzot
