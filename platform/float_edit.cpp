#include "platform/float_edit.h"

#include "platform/event_guard.h"
#include "platform/message_boxes.h"
#include "platform/number_text.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace pelzot {

namespace {

// The Enter filter of one window, kept as a child of the window so that it goes with it.
class EnterFilterHolder : public QObject {
public:
    EnterFilterHolder(QWidget *window, EnterFilter filter) : QObject(window), filter(std::move(filter))
    {
        setObjectName(name());
    }
    static QString name() { return QStringLiteral("pelzotEnterFilter"); }
    EnterFilter filter;
};

EnterFilterHolder *enterFilterOf(QWidget *window)
{
    // Without a meta-object of its own the holder is told apart by its name.
    return dynamic_cast<EnterFilterHolder *>(
        window->findChild<QObject *>(EnterFilterHolder::name(), Qt::FindDirectChildrenOnly));
}

// Text of printable characters, as opposed to that of control keys (Ctrl+V gives "\x16").
// A key that types text; with Ctrl held a key is an editing shortcut (select all, copy, paste,
// undo), whatever text the platform attaches to it.
bool isTypedCharacter(const QKeyEvent &event)
{
    const QString text = event.text();
    return !event.modifiers().testFlag(Qt::ControlModifier) && !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

// Digits, the decimal separators and the signs; an exponent can be pasted, not typed.
bool isAcceptedCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringLiteral(".,+-").contains(c);
}

// Moves the focus to the next control of the tab order after `from`, as Tab on it would.
void focusNextAfter(QWidget *from)
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(from, &tab);
}

} // namespace

void setEnterFilter(QWidget *window, EnterFilter filter)
{
    delete enterFilterOf(window);
    if (filter)
        new EnterFilterHolder(window, std::move(filter));
}

FloatEdit::FloatEdit(QWidget *parent)
    : QLineEdit(parent), colorRO_(QApplication::palette().color(QPalette::Button))
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        guarded([this] {
            if (OnChange)
                OnChange();
        });
    });
    updateLook();
}

long double FloatEdit::AsFloat() const
{
    return FloatEditTextToFloat(text());
}

void FloatEdit::setAsFloat(long double value)
{
    display(FixedText(value, decimalPlaces_, trimTrailingZeroes_));
}

void FloatEdit::setNumberText(const QString &newText)
{
    long double value = 0;
    try {
        value = FloatEditTextToFloat(newText);
    } catch (...) {
        display(newText);
        throw;
    }
    setAsFloat(value);
}

void FloatEdit::display(const QString &newText)
{
    // The text Esc goes back to is the one last written, as well as the one found on entry.
    textOnEntry_ = newText;
    if (newText == text())
        return;
    setText(newText);
    if (OnChange)
        OnChange();
}

void FloatEdit::setReadOnly(bool readOnly)
{
    QLineEdit::setReadOnly(readOnly);
    updateLook();
}

void FloatEdit::setColorRO(const QColor &colour)
{
    colorRO_ = colour;
    updateLook();
}

void FloatEdit::updateLook()
{
    setFocusPolicy(isReadOnly() ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette look = palette();
    look.setColor(QPalette::Base, isReadOnly() ? colorRO_ : QApplication::palette().color(QPalette::Base));
    setPalette(look);
}

void FloatEdit::keyPressEvent(QKeyEvent *event)
{
    guarded([&] { handleKey(event); });
}

void FloatEdit::handleKey(QKeyEvent *event)
{
    event->accept();
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (const auto *holder = enterFilterOf(window()); holder && holder->filter(event->modifiers()))
            return;
        if (OnKeyDown)
            OnKeyDown(EnterKey, event->modifiers());
        if (QWidget *focused = QApplication::focusWidget())
            focusNextAfter(focused);
        return;
    }
    if (OnKeyDown)
        OnKeyDown(key, event->modifiers());
    switch (key) {
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return;
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return;
    case Qt::Key_Escape:
        display(textOnEntry_);
        return;
    default:
        break;
    }
    const QString typed = event->text();
    if (!isReadOnly() && isTypedCharacter(*event) &&
        !std::all_of(typed.begin(), typed.end(), isAcceptedCharacter)) {
        QApplication::beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FloatEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!entered_)
        textOnEntry_ = text();
    entered_ = true;
}

void FloatEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!entered_)
        return;
    const QWidget *now = QApplication::focusWidget();
    if (!now || now->window() != window()) {
        // The window lost the focus (a message box, another program) and gets it back into this
        // field later; or the focus was cleared, as when the window goes away.
        entered_ = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
        return;
    }
    entered_ = false;
    guarded([this] { leave(); });
}

void FloatEdit::leave()
{
    setNumberText(text());
    if (boundsEnabled_) {
        const long double value = AsFloat();
        if (value < boundLower_)
            showBoundMessage(QStringLiteral("below"), boundLower_);
        else if (value > boundUpper_)
            showBoundMessage(QStringLiteral("above"), boundUpper_);
    }
    if (OnExit)
        OnExit();
}

void FloatEdit::showBoundMessage(const QString &side, long double bound)
{
    // A bound that is no finite number (an instrument's capacity read as an infinity) is written as
    // the general format writes it, so that the user still learns why the value is refused.
    const QString boundText =
        std::isfinite(bound) ? FixedText(bound, decimalPlaces_, false) : NonFiniteText(bound);
    const QString text =
        QStringLiteral("Your entered Value is %1 the acceptable limit of %2").arg(side, boundText);
    messagePresenter().show({MessageKind::Error, QStringLiteral("Error"), text, true});
    setFocus(Qt::OtherFocusReason);
}

} // namespace pelzot
