/*
 * An integer line edit with two auto-repeating arrow buttons laid over its right edge. User edits
 * and button clicks run inside guarded, so errors from OnChange or a step are handled there
 * instead of leaving a Qt slot. Each key press goes through handleKey, which first hands the key
 * to OnKeyDown and then steps on Up or Down. It beeps at characters it refuses and at typing
 * beyond MaxLength, and passes everything else to QLineEdit. setValue clamps and raises OnChange
 * for written values and steps alike.
 */
#include "platform/spin_edit.h"

#include "platform/event_guard.h"
#include "platform/float_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>
#include <algorithm>

namespace pelzot {

namespace {

QToolButton *makeStepButton(QWidget *parent, Qt::ArrowType arrow)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    // A click on a button leaves the focus and caret in the text.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

} // namespace

SpinEdit::SpinEdit(QWidget *parent)
    : QLineEdit(parent), up_(makeStepButton(this, Qt::UpArrow)), down_(makeStepButton(this, Qt::DownArrow))
{
    // textEdited fires only for the user's changes, not for setText, so a write raises OnChange
    // once, from setValue.
    connect(this, &QLineEdit::textEdited, this, [this] {
        guarded([this] {
            if (OnChange)
                OnChange();
        });
    });
    connect(up_, &QToolButton::clicked, this, [this] { guarded([this] { step(1); }); });
    connect(down_, &QToolButton::clicked, this, [this] { guarded([this] { step(-1); }); });
}

int SpinEdit::Value() const
{
    bool ok = false;
    const int value = text().toInt(&ok, 10);
    // An empty text, letters or a number beyond int range all read as MinValue.
    return ok ? value : minValue_;
}

void SpinEdit::setValue(int value)
{
    // Both bounds start at 0, so a fresh edit clamps nothing.
    if (minValue_ != maxValue_) {
        if (value < minValue_)
            value = minValue_;
        else if (value > maxValue_)
            value = maxValue_;
    }
    const QString shown = QString::number(value);
    // An unchanged text raises no OnChange: writing 150 with MaxValue 100 while "100" shows does
    // nothing.
    if (shown == text())
        return;
    setText(shown);
    if (OnChange)
        OnChange();
}

void SpinEdit::step(int by)
{
    if (!isReadOnly() && isEnabled())
        setValue(Value() + by);
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    guarded([&] { handleKey(event); });
}

void SpinEdit::handleKey(QKeyEvent *event)
{
    const int key = event->key();
    if (OnKeyDown) {
        // The handler may destroy the edit: a panel's set action handles events while it waits.
        const QPointer<SpinEdit> alive(this);
        // Return and Enter both reach the handler as EnterKey.
        OnKeyDown(key == Qt::Key_Return || key == Qt::Key_Enter ? EnterKey : key, event->modifiers());
        // Nothing of the edit may be touched once the handler has destroyed it.
        if (!alive) {
            event->accept();
            return;
        }
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        event->accept();
        step(key == Qt::Key_Up ? 1 : -1);
        return;
    }
    // Ctrl with a key is an editing shortcut (select all, copy, paste), not typing.
    const QString typed = event->text();
    // Backspace and other control keys give no printable text and pass to QLineEdit unchecked.
    const bool typing =
        !typed.isEmpty() && typed.front().isPrint() && !event->modifiers().testFlag(Qt::ControlModifier);
    if (typing && refusesTyping(typed)) {
        event->accept();
        QApplication::beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool SpinEdit::refusesTyping(const QString &typed) const
{
    const bool integerCharacters = std::all_of(typed.begin(), typed.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
               c == QLatin1Char('+');
    });
    // The typed text replaces the selection: "123" with "23" selected and "9" typed gives length
    // 2.
    const qsizetype length = text().size() - selectedText().size() + typed.size();
    return !integerCharacters || (maxLength_ > 0 && length > maxLength_);
}

void SpinEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // The two buttons stand one above the other at the right edge, inside the frame.
    const int buttonWidth = std::max(10, height() * 2 / 3);
    const int upHeight = height() / 2;
    up_->setGeometry(width() - buttonWidth, 0, buttonWidth, upHeight);
    down_->setGeometry(width() - buttonWidth, upHeight, buttonWidth, height() - upHeight);
    // The right margin keeps the text from running under the buttons.
    setTextMargins(0, 0, buttonWidth, 0);
}

} // namespace pelzot
