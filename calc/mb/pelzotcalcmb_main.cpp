// PelzotCalcMB: the Pelzot concentration calculator with the readout of the kit's instruments.
#include "calc/mb/main_form_mb.h"

#include "platform/ini_file.h"

#include <QApplication>

int main(int argc, char **argv)
{
    pelzot::ignoreFileSizeLimitSignal();
    QApplication application(argc, argv);
    pelzot::TfrmPelzotCalc frmPelzotCalc;
    frmPelzotCalc.show();
    return application.exec();
}
