// PelzotCalc: the Pelzot concentration calculator on its own, without the kit's instruments.
#include "standalone/main_form.h"

#include "platform/ini_file.h"

#include <QApplication>

int main(int argc, char **argv)
{
    pelzot::ignoreFileSizeLimitSignal();
    QApplication application(argc, argv);
    pelzot::standalone::TfrmPelzotCalc frmPelzotCalc;
    frmPelzotCalc.show();
    return application.exec();
}
