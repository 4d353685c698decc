#pragma once
// The main form of PelzotCalcMB on a settings file of the test's own, shown and active, with every
// message box recorded and the port dialog of its start-up cancelled unless a test answers
// otherwise.

#include "calc/mb/main_form_mb.h"
#include "support/form_on_own_settings.h"
#include "support/port_dialog_answerer.h"

namespace pelzot::test {

class MainFormMb : public FormOnOwnSettings<TfrmPelzotCalc> {
protected:
    QString settingsText() const { return QString::fromLatin1(settingsBytes()); }

    // Opens the form and waits until the port dialog of its first activation has been answered
    // and the form is active again.
    void open()
    {
        form = std::make_unique<TfrmPelzotCalc>(settingsFile());
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitFor([this] { return portDialog.answered() == 1; }, 5000));
        // The answerer gives the activation back once the dialog has gone.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    PortDialogAnswerer portDialog;
};

} // namespace pelzot::test
