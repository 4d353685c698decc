#pragma once
// An integer edit with up and down buttons.
//
// - Reading Value parses the text shown as a decimal integer; a text that is no integer (an empty
//   one too) reads as MinValue.
// - Writing Value clamps it to MinValue..MaxValue (no clamping while the two are equal) and shows
//   it. Writing a bound changes neither the value nor the text.
// - OnChange runs on every change of the text: inside a write that changes it (an error of the
//   handler leaves the write), and after every change the user makes (errors go to the default
//   error box).
// - Keys: OnKeyDown runs for every key press (Return and Enter as key 13, other keys with their Qt
//   code), before the edit handles it; an edit that OnKeyDown destroys handles the key no further. Up and
//   Down, like the buttons, step the value by one; digits and the signs are the characters that can be typed,
//   at most MaxLength of them (0: no limit).

#include <QLineEdit>
#include <functional>

class QToolButton;

namespace pelzot {

class SpinEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent = nullptr);

    int Value() const;
    void setValue(int value);
    int MinValue() const { return minValue_; }
    void setMinValue(int value) { minValue_ = value; }
    int MaxValue() const { return maxValue_; }
    void setMaxValue(int value) { maxValue_ = value; }
    // Limits typing only, unlike QLineEdit's: a written value is shown whole.
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int length) { maxLength_ = length; }

    std::function<void()> OnChange;
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> OnKeyDown;

    QToolButton *upButton() const { return up_; }
    QToolButton *downButton() const { return down_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void handleKey(QKeyEvent *event);
    bool refusesTyping(const QString &typed) const;
    void step(int by);

    int minValue_ = 0;
    int maxValue_ = 0;
    int maxLength_ = 0;
    QToolButton *up_;
    QToolButton *down_;
};

} // namespace pelzot
