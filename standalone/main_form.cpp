#include "standalone/main_form.h"

#include "calc/about_box.h"
#include "platform/event_guard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <algorithm>

namespace pelzot::standalone {

namespace {

// Calculate, GroupBox1, Label7, edtDilutedOput and cbxAllowInput sit here on this form; the tab
// strip is grey.
const CalculatorPlaces placesOnThisForm{6, 8, 139, 160, 190, QColor(0x80, 0x80, 0x80)};

} // namespace

TfrmPelzotCalc::TfrmPelzotCalc(const QString &settingsFile)
    : QWidget(nullptr), TPelzotCalculator(this), CalculatorPages(this, *this, placesOnThisForm)
{
    if (!settingsFile.isEmpty())
        settingsPath = settingsFile;
    setUpWindow();
    setUpBounds();
    setTabOrder();
    bindHandlers();
    // The first control of the tab order holds the focus when the window first becomes active.
    btnClose->setFocus();
    guarded([this] { FormCreate(); });
}

void TfrmPelzotCalc::bindHandlers()
{
    const auto onClick = [this](QPushButton *button, void (TfrmPelzotCalc::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(btnAbout, &TfrmPelzotCalc::btnAboutClick);
    onClick(btnClose, &TfrmPelzotCalc::btnCloseClick);
    onClick(btnCalculate, &TfrmPelzotCalc::btnCalculateClick);
    onClick(btnDefault, &TfrmPelzotCalc::btnDefaultClick);
    connect(TabSet1, &QTabBar::currentChanged, this,
            [this](int tab) { guarded([this, tab] { TabSet1Change(tab); }); });
}

void TfrmPelzotCalc::FormCreate()
{
    LoadSettings(false);
    CalcReservoirFlow();
    CalcOutputConc();
}

void TfrmPelzotCalc::FormShow()
{
    cbxAllowInput->setChecked(AllowConcInputSetting);
}

void TfrmPelzotCalc::FormClose()
{
    btnCalculateClick();
    SaveSettings();
}

void TfrmPelzotCalc::TabSet1Change(int NewTab)
{
    showPage(NewTab);
}

void TfrmPelzotCalc::btnAboutClick()
{
    showAboutBox();
}

void TfrmPelzotCalc::btnCloseClick()
{
    close();
}

void TfrmPelzotCalc::showEvent(QShowEvent *event)
{
    if (!shownOnce_) {
        shownOnce_ = true;
        centreOnDesktop();
        guarded([this] { FormShow(); });
    }
    QWidget::showEvent(event);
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

void TfrmPelzotCalc::centreOnDesktop()
{
    QRect desktop;
    for (const QScreen *screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    const QSize window = frameGeometry().size();
    move(desktop.left() + std::max(0, (desktop.width() - window.width()) / 2),
         desktop.top() + std::max(0, (desktop.height() - window.height()) / 2));
}

} // namespace pelzot::standalone
