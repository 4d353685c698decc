#pragma once
// What the two instrument panels share: a column 54 pixels wide with a four-digit LED display at
// the top, the instrument's picture under it and an optional set-point row below (a set button and
// the panel's set-point edit).
//
// - Caption is the text on the display; writing a different one fires OnUpdate after the display
//   shows it. Writing Value stores it and writes Caption with its value text (panelValueText with
//   DecimalPlaces); when that fails, Caption is written empty instead.
// - The set-point row is shown while AllowSetPoint is set (the panel grows to its full height).
//   ControlsEnabled, which enables the set button and the edit, can be set only while the row is
//   shown; hiding the row clears it.
// - The set action (the set button, or Enter in the edit) disables the set button, fires the
//   panel's set event and waits 5 s with Delay, in which every event goes on being handled (a
//   second set action included), and enables the button again. An error of the set event ends the
//   action at once and leaves the button disabled.
// - SetPointMin and SetPointMax are the edit's bounds. ServerAddress and DefaultSP are only kept.
// - Nothing here talks to an instrument: the owner writes what the panel shows.

#include "platform/led_number.h"
#include "platform/notify_event.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QtGlobal>

class QToolButton;

namespace pelzot {

// What tells one kind of panel from the other, besides its set-point edit.
struct PanelLook {
    QColor ground;
    int hiddenHeight;
    int shownHeight;
    QRect display;
    QString logo;
    QPoint logoAt;
    QRect setButton;
    bool flatSetButton;
    QString setCaption;
    QString setHint;
    QRect setPointEdit;
    int decimalPlaces;
};

class TInstrumentPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelWidth = 54;

    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);
    float Value() const { return value_; }
    void setValue(float value);
    QColor OnColor() const { return onColor_; }
    void setOnColor(const QColor &colour);
    int DecimalPlaces() const { return decimalPlaces_; }
    void setDecimalPlaces(int decimals);
    int SetPointMin() const { return setPointMin_; }
    void setSetPointMin(int value);
    int SetPointMax() const { return setPointMax_; }
    void setSetPointMax(int value);
    bool AllowSetPoint() const { return allowSetPoint_; }
    void setAllowSetPoint(bool allow);
    bool ControlsEnabled() const { return controlsEnabled_; }
    void setControlsEnabled(bool enabled);
    int DefaultSP() const { return defaultSP_; }
    void setDefaultSP(int value) { defaultSP_ = value; }
    quint8 ServerAddress() const { return serverAddress_; }
    void setServerAddress(quint8 address) { serverAddress_ = address; }

    LedNumber *LEDDisplay() const { return display_; }
    QToolButton *SetButton() const { return setButton_; }

    void SetButtonClick();
    // Enter (13) puts 0 into an empty edit and runs the set action, whatever the set button's
    // state; other keys do nothing here.
    void EditKeyDown(int key);

    // Fired with the panel as sender by every change of Caption.
    TNotifyEvent OnUpdate;

protected:
    TInstrumentPanel(QWidget *parent, const PanelLook &look);
    // The set-point edit a panel makes after its set button; it gets the row's font and state.
    void addSetPointEdit(QWidget *edit);

    // Fires the panel's own set event.
    virtual void fireSetEvent() = 0;
    // SetPointMin and SetPointMax have changed.
    virtual void showLimits() = 0;
    virtual void showDecimalPlaces() {}
    // Writes 0 into the set-point edit when it holds nothing.
    virtual void zeroEmptySetPoint() = 0;

    void paintEvent(QPaintEvent *event) override;

    // Set while the panel writes its set-point into the edit: the edit's change then tells nothing
    // new, and the set-point stays as written even where the edit's bounds show another value.
    bool showingSetPoint_ = false;

private:
    PanelLook look_;
    LedNumber *display_;
    QToolButton *setButton_;
    QWidget *setPointEdit_ = nullptr;
    QString caption_;
    float value_ = 0;
    QColor onColor_;
    int decimalPlaces_;
    int setPointMin_ = 0;
    int setPointMax_ = 100;
    bool allowSetPoint_ = false;
    bool controlsEnabled_ = false;
    int defaultSP_ = 0;
    quint8 serverAddress_ = 0;
};

} // namespace pelzot
