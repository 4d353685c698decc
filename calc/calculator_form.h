#pragma once
// What the main forms of both programs share: a window holding the calculator on its two pages,
// the tab strip, About and Close, and the saved manual-input flag taken when the window is first
// shown. Each program's form adds its own window style, placement and controls.

#include "calc/calculator_pages.h"
#include "calc/pelzot_calculator.h"

#include <QWidget>
#include <functional>

namespace pelzot {

class CalculatorForm : public QWidget, public TPelzotCalculator, public CalculatorPages {
    Q_OBJECT
public:
    void FormShow();
    void TabSet1Change(int NewTab);
    void btnAboutClick();
    void btnCloseClick();

protected:
    // Makes the calculator's controls and binds the handlers both forms share. The settings file is
    // settingsFile, or Pelzot.ini in the program's folder when it is empty.
    CalculatorForm(const QString &settingsFile, const CalculatorPlaces &places);

    // Binds a click of the button to the handler, run through the error box's guard.
    void bindClick(QPushButton *button, std::function<void()> handler);
    // Where the window goes when it is first shown, just before FormShow.
    virtual void placeOnFirstShow() = 0;

    void showEvent(QShowEvent *event) override;

private:
    bool shownOnce_ = false;
};

} // namespace pelzot
