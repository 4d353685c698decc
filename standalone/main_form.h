#pragma once
// The main form of PelzotCalc: the calculator on its two pages and the button row, without the
// instruments. Every close of the window by the user recalculates and saves the inputs; when either
// fails, the error box shows and the window stays open. At the end of the desktop session the
// window closes without either.

#include "calc/calculator_form.h"
#include "standalone/session_end_watch.h"

namespace pelzot::standalone {

// The calculator's fields, state and operations and the pages' controls are the form's own, as
// the handlers know them. The form has no Apply button.
class TfrmPelzotCalc : public CalculatorForm {
    Q_OBJECT
public:
    // Makes every control and runs FormCreate; an error that leaves FormCreate is shown in the
    // default error box, and the form is made all the same. The settings file is settingsFile, or
    // Pelzot.ini in the program's folder when it is empty.
    explicit TfrmPelzotCalc(const QString &settingsFile = {});

    void FormCreate();
    // Recalculates and saves; an error leaves it at once, and the window then stays open.
    void FormClose();

protected:
    // Left and top centre the window on the rectangle that spans all screens, neither below 0.
    void placeOnFirstShow() override;
    // Every way of closing the window by the user arrives here: Close, the title bar's close
    // button, the window menu, Alt+F4.
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpWindow();
    void setUpBounds();
    void setTabOrder();

    SessionEndWatch sessionEnd_;
};

} // namespace pelzot::standalone
