#pragma once
// The main form of PelzotCalc on a settings file of the test's own, shown and active, with every
// message box recorded.

#include "standalone/main_form.h"
#include "support/form_on_own_settings.h"

#include <QLineEdit>
#include <QTest>

namespace pelzot::test {

class StandaloneForm : public FormOnOwnSettings<standalone::TfrmPelzotCalc> {
protected:
    using Form = standalone::TfrmPelzotCalc;

    // Replaces the text of a writable field as a user does: into the field, everything selected,
    // typed over.
    static void retype(QLineEdit *field, const QString &text)
    {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // The close button of the title bar: the window system's close request, which Alt+F4 and the
    // window menu send too.
    void closeByTitleBar() const { form->windowHandle()->close(); }
};

// The file that a close writes from the default inputs with manual input off.
inline QByteArray defaultSettingsFile()
{
    return "[Pelzot]\r\nTemp=40\r\nPbar=29.96\r\nDp=0\r\nFlow=6\r\nRefTemp=20\r\nDilutionFlow=10\r\n"
           "DilutedOput=40.02\r\nReservoirOput=6.25E+01\r\nAllowConcInput=0\r\n";
}

} // namespace pelzot::test
