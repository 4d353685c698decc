// The window of PelzotCalc's main form, the bounds of its inputs and its tab order.
#include "standalone/main_form.h"

#include "platform/float_edit.h"
#include "standalone/program_icon.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace pelzot::standalone {

void TfrmPelzotCalc::setUpWindow()
{
    setWindowTitle(QStringLiteral("Pelzot Hg vapor pressure  concentration"));
    setWindowIcon(programIcon());
    // A single fixed border: a minimize button and the window menu, but no maximize button, and the
    // size cannot be changed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(330, 411);
}

void TfrmPelzotCalc::setUpBounds()
{
    // No instrument replaces them here: the back-calculation always tests against 0 and 20.
    edtTemp->setBoundLower(30);
    edtTemp->setBoundUpper(100);
    edtFlow->setBoundLower(0);
    edtFlow->setBoundUpper(20);
    edtDilutionFlow->setBoundLower(0);
    edtDilutionFlow->setBoundUpper(20);
}

void TfrmPelzotCalc::setTabOrder()
{
    QWidget *const chain[] = {
        btnClose,           btnAbout, btnCalculate, edtTemp,    edtFlow,    edtDilutionFlow, edtDilutedOput,
        cbxAllowInput,      edtPbar,  edtDp,        edtRefTemp, edtSatFlow, edtSatConc,      edtSaturator,
        edtUncorrectedOput, edtRatio, btnDefault};
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

} // namespace pelzot::standalone
