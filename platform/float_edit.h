#pragma once
// The numeric edit field of the calculators: a line edit that holds a number as its displayed text.
//
// - Reading AsFloat converts the text shown at that moment (FloatEditTextToFloat: an empty text
//   reads 0, a text that is no number raises EConvertError).
// - Writing AsFloat shows the value in fixed notation with DecimalPlaces, trimmed where
//   TrimTrailingZeroes is set; a later read returns that rounded number. Writing the text
//   (setNumberText) stores a text, converts it and shows it again the same way; a text that is no
//   number stays shown and raises the conversion error. QLineEdit's setText shows a text as it is.
// - A write runs OnChange only when the displayed text changes, at once, inside the write; an error
//   of the handler leaves the write. Every keystroke of the user that changes the text runs OnChange
//   too (errors go to the default error box); the typed text is not re-formatted while the field
//   has the focus.
// - Leaving the field (after the focus has moved to another control of the window): the text is
//   converted and re-formatted; with BoundsEnabled, a value strictly outside BoundLower..BoundUpper
//   shows "Your entered Value is below/above the acceptable limit of <bound>" (the bound with
//   DecimalPlaces, or "INF", "-INF") and puts the focus back (the value stays); then OnExit runs. An error on
//   the way goes to the default error box, and OnExit is then skipped.
// - Keys: OnKeyDown runs for every key press (Return and Enter as key 13, other keys with their
//   Qt::Key code). Enter is first offered to the window's Enter filter (setEnterFilter); if the
//   filter does not take it, OnKeyDown runs and the focus moves on like Tab, from whichever control
//   has the focus then. Up and Down move to the previous and the next control of the tab order, Esc
//   restores the text the field had when it got the focus or was last written. Digits, "." and ",",
//   "+" and "-" are accepted as typed characters; others, letters such as "e" included, are refused
//   with a beep. A pasted text is taken as it is and converted when the field is left.
// - A read-only field takes no typing, is no tab stop and shows ColorRO; a writable one is a tab stop
//   with the window colour.

#include <QColor>
#include <QLineEdit>
#include <functional>

namespace pelzot {

// Key code of Enter as the key handlers see it.
constexpr int EnterKey = 13;

class FloatEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FloatEdit(QWidget *parent = nullptr);

    long double AsFloat() const;
    void setAsFloat(long double value);
    QString Text() const { return text(); }
    void setNumberText(const QString &text);

    int DecimalPlaces() const { return decimalPlaces_; }
    void setDecimalPlaces(int decimals) { decimalPlaces_ = decimals; }
    bool TrimTrailingZeroes() const { return trimTrailingZeroes_; }
    void setTrimTrailingZeroes(bool trim) { trimTrailingZeroes_ = trim; }

    // Writing a bound tests nothing; only leaving the field does.
    long double BoundLower() const { return boundLower_; }
    void setBoundLower(long double bound) { boundLower_ = bound; }
    long double BoundUpper() const { return boundUpper_; }
    void setBoundUpper(long double bound) { boundUpper_ = bound; }
    bool BoundsEnabled() const { return boundsEnabled_; }
    void setBoundsEnabled(bool enabled) { boundsEnabled_ = enabled; }

    bool ReadOnly() const { return isReadOnly(); }
    // QLineEdit's, and the look that goes with it.
    void setReadOnly(bool readOnly);
    // Background of the read-only field; the button colour unless set.
    QColor ColorRO() const { return colorRO_; }
    void setColorRO(const QColor &colour);

    std::function<void()> OnChange;
    std::function<void()> OnExit;
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Shows a text as it is, running OnChange when it differs from the one shown.
    void display(const QString &text);
    // What leaving the field does: re-format, test the bounds, run OnExit.
    virtual void leave();

private:
    void handleKey(QKeyEvent *event);
    void showBoundMessage(const QString &side, long double bound);
    void updateLook();

    int decimalPlaces_ = 4;
    bool trimTrailingZeroes_ = false;
    long double boundLower_ = 0;
    long double boundUpper_ = 0;
    bool boundsEnabled_ = false;
    QColor colorRO_;
    // Set while the field holds the focus it got as the window's focused control; a focus that
    // leaves for another window (a message box, another program) comes back and is no leaving.
    bool entered_ = false;
    QString textOnEntry_;
};

// Takes Enter for a window before its float edit fields do, as a form's default button does: the
// filter returns true when it has taken the key (it is then not passed on). The filter lives as
// long as the window; an empty filter removes it.
using EnterFilter = std::function<bool(Qt::KeyboardModifiers modifiers)>;
void setEnterFilter(QWidget *window, EnterFilter filter);

} // namespace pelzot
