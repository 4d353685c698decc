/*
 * Implements the shared panel body. The constructor sizes the panel to its hidden height and sets
 * up the LED display and the disabled set button from the PanelLook, and a derived panel then
 * hands over its set-point edit through addSetPointEdit. Value reaches the display through
 * setCaption, which fires OnUpdate only on a changed text, and the limit and decimal setters call
 * the derived panel's hooks. The set action waits in Delay, so it must cope with the panel being
 * destroyed during that wait.
 */
#include "link/instrument_panel.h"

#include "link/delay.h"
#include "link/panel_logos.h"
#include "link/panel_value_text.h"
#include "platform/event_guard.h"
#include "platform/float_edit.h"

#include <QPainter>
#include <QPointer>
#include <QToolButton>

namespace pelzot {

namespace {

// "Small Fonts" at 9 pixels, bold: the set-point row's font.
QFont setPointRowFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    return font;
}

const QColor unlitSegments(50, 52, 14);

} // namespace

TInstrumentPanel::TInstrumentPanel(QWidget *parent, const PanelLook &look)
    : QWidget(parent), look_(look), display_(new LedNumber(this)), setButton_(new QToolButton(this)),
      onColor_(Qt::green), decimalPlaces_(look.decimalPlaces)
{
    // Starts at the hidden height: the set-point row shows only once setAllowSetPoint(true) grows
    // the panel.
    resize(PanelWidth, look_.hiddenHeight);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, look_.ground);
    setPalette(ground);
    setAutoFillBackground(true);

    display_->setGeometry(look_.display);
    display_->setColumns(4);
    display_->setOffColor(unlitSegments);
    display_->setOnColor(onColor_);

    setButton_->setGeometry(look_.setButton);
    setButton_->setAutoRaise(look_.flatSetButton);
    setButton_->setToolTip(look_.setHint);
    setButton_->setText(look_.setCaption);
    setButton_->setFont(setPointRowFont());
    setButton_->setFocusPolicy(Qt::NoFocus);
    // Stays disabled until setControlsEnabled(true) is called while the row is shown.
    setButton_->setEnabled(false);
    connect(setButton_, &QToolButton::clicked, this, [this] { guarded([this] { SetButtonClick(); }); });
}

void TInstrumentPanel::addSetPointEdit(QWidget *edit)
{
    setPointEdit_ = edit;
    edit->setGeometry(look_.setPointEdit);
    edit->setFont(setPointRowFont());
    edit->setEnabled(false);
}

void TInstrumentPanel::setCaption(const QString &caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    display_->setCaption(caption);
    if (OnUpdate)
        OnUpdate(this);
}

void TInstrumentPanel::setValue(float value)
{
    // Stored even when its text fails, so Value keeps the reading while the display is blank.
    value_ = value;
    try {
        setCaption(panelValueText(value, decimalPlaces_));
    } catch (...) {
        // A reading that cannot be shown, or a failing update handler, blanks the display.
        setCaption(QString());
    }
}

void TInstrumentPanel::setOnColor(const QColor &colour)
{
    onColor_ = colour;
    display_->setOnColor(colour);
}

void TInstrumentPanel::setDecimalPlaces(int decimals)
{
    decimalPlaces_ = decimals;
    showDecimalPlaces();
}

void TInstrumentPanel::setSetPointMin(int value)
{
    if (value == setPointMin_)
        return;
    setPointMin_ = value;
    showLimits();
}

void TInstrumentPanel::setSetPointMax(int value)
{
    if (value == setPointMax_)
        return;
    setPointMax_ = value;
    showLimits();
}

void TInstrumentPanel::setAllowSetPoint(bool allow)
{
    allowSetPoint_ = allow;
    if (!allow) {
        // Cleared here so that a later setControlsEnabled(true) does not stop at its equality
        // check and leave the controls off.
        controlsEnabled_ = false;
        setButton_->setEnabled(false);
        // Relies on addSetPointEdit having run before.
        setPointEdit_->setEnabled(false);
    }
    resize(PanelWidth, allow ? look_.shownHeight : look_.hiddenHeight);
}

void TInstrumentPanel::setControlsEnabled(bool enabled)
{
    if (!allowSetPoint_ || enabled == controlsEnabled_)
        return;
    controlsEnabled_ = enabled;
    setButton_->setEnabled(enabled);
    setPointEdit_->setEnabled(enabled);
}

void TInstrumentPanel::SetButtonClick()
{
    // The panel may go while the wait handles events; the button goes with it.
    const QPointer<QToolButton> button = setButton_;
    // Disabled first, so the button cannot be clicked again during the set event and the wait,
    // though Enter in the edit still starts the action.
    button->setEnabled(false);
    fireSetEvent();
    Delay(5, 0);
    if (button)
        button->setEnabled(true);
}

void TInstrumentPanel::EditKeyDown(int key)
{
    if (key != EnterKey)
        return;
    // An empty edit becomes 0 before the set event fires, so the event finds a number in the edit.
    zeroEmptySetPoint();
    SetButtonClick();
}

void TInstrumentPanel::paintEvent(QPaintEvent *)
{
    guarded([this] {
        // Made anew on every paint, as the picture is not kept between paints.
        const QImage logo = panelLogo(look_.logo);
        QPainter painter(this);
        painter.drawImage(look_.logoAt, logo);
    });
}

} // namespace pelzot
