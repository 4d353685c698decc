#include "standalone/main_form.h"

#include "platform/event_guard.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace pelzot::standalone {

namespace {

// Calculate, GroupBox1, Label7, edtDilutedOput and cbxAllowInput sit here on this form; the tab
// strip is grey.
const CalculatorPlaces placesOnThisForm{6, 8, 139, 160, 190, QColor(0x80, 0x80, 0x80)};

} // namespace

TfrmPelzotCalc::TfrmPelzotCalc(const QString &settingsFile) : CalculatorForm(settingsFile, placesOnThisForm)
{
    setUpWindow();
    setUpBounds();
    setTabOrder();
    // The first control of the tab order holds the focus when the window first becomes active.
    btnClose->setFocus();
    guarded([this] { FormCreate(); });
}

void TfrmPelzotCalc::FormCreate()
{
    LoadSettings();
    CalcReservoirFlow();
    CalcOutputConc();
}

void TfrmPelzotCalc::FormClose()
{
    btnCalculateClick();
    SaveSettings();
}

void TfrmPelzotCalc::closeEvent(QCloseEvent *event)
{
    // The end of the session ends the program as it is.
    if (sessionEnd_.ending()) {
        event->accept();
        return;
    }
    bool closes = false;
    guarded([this, &closes] {
        FormClose();
        closes = true;
    });
    if (closes)
        event->accept();
    else
        event->ignore();
}

void TfrmPelzotCalc::placeOnFirstShow()
{
    QRect desktop;
    for (const QScreen *screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    const QSize window = frameGeometry().size();
    move(desktop.left() + std::max(0, (desktop.width() - window.width()) / 2),
         desktop.top() + std::max(0, (desktop.height() - window.height()) / 2));
}

} // namespace pelzot::standalone
