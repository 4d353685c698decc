/*
 * Base window of the calculators: the constructor connects the buttons and the tab bar to their
 * handlers, each call run inside guarded, and the first show of the window places it and then runs
 * FormShow.
 */
#include "calc/calculator_form.h"

#include "calc/about_box.h"
#include "platform/event_guard.h"

#include <QCheckBox>
#include <QPushButton>

namespace pelzot {

CalculatorForm::CalculatorForm(const QString &settingsFile, const CalculatorPlaces &places)
    : QWidget(nullptr), TPelzotCalculator(this), CalculatorPages(this, *this, places)
{
    // An empty argument leaves settingsPath as it already is.
    if (!settingsFile.isEmpty())
        settingsPath = settingsFile;
    bindClick(btnAbout, [this] { btnAboutClick(); });
    bindClick(btnClose, [this] { btnCloseClick(); });
    bindClick(btnCalculate, [this] { btnCalculateClick(); });
    bindClick(btnDefault, [this] { btnDefaultClick(); });
    connect(TabSet1, &QTabBar::currentChanged, this,
            [this](int tab) { guarded([this, tab] { TabSet1Change(tab); }); });
}

void CalculatorForm::bindClick(QPushButton *button, std::function<void()> handler)
{
    // The handler is moved into the connection, which keeps it for as long as the button stays
    // connected.
    connect(button, &QPushButton::clicked, this, [handler = std::move(handler)] { guarded(handler); });
}

void CalculatorForm::FormShow()
{
    cbxAllowInput->setChecked(AllowConcInputSetting);
}

void CalculatorForm::TabSet1Change(int NewTab)
{
    showPage(NewTab);
}

void CalculatorForm::btnAboutClick()
{
    showAboutBox();
}

void CalculatorForm::btnCloseClick()
{
    close();
}

void CalculatorForm::showEvent(QShowEvent *event)
{
    // shownOnce_ makes placement and FormShow happen on the first show only, not when a hidden
    // form is shown again.
    if (!shownOnce_) {
        shownOnce_ = true;
        placeOnFirstShow();
        guarded([this] { FormShow(); });
    }
    QWidget::showEvent(event);
}

} // namespace pelzot
