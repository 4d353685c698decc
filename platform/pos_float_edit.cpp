#include "platform/pos_float_edit.h"

#include <QApplication>
#include <QValidator>

namespace pelzot {

namespace {

// Refuses a change by the user that adds a minus sign, pasted or dropped as well as typed; a text
// that the program writes is taken as it is, and stays editable.
class NoMinusSignAdded : public QValidator {
public:
    explicit NoMinusSignAdded(QLineEdit *edit) : QValidator(edit)
    {
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString &text) { signs_ = text.count(QLatin1Char('-')); });
    }

    State validate(QString &input, int &) const override
    {
        return input.count(QLatin1Char('-')) > signs_ ? Invalid : Acceptable;
    }

private:
    qsizetype signs_ = 0;
};

} // namespace

PosFloatEdit::PosFloatEdit(QWidget *parent) : FloatEdit(parent)
{
    setValidator(new NoMinusSignAdded(this));
    connect(this, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    connect(this, &QLineEdit::textChanged, this, [this](const QString &shown) {
        if (shown != nullStr_)
            null_ = false;
    });
}

void PosFloatEdit::setNull(bool null)
{
    null_ = null;
    if (null)
        display(nullStr_);
}

void PosFloatEdit::setNullStr(const QString &text)
{
    const bool shown = Null();
    nullStr_ = text;
    if (shown)
        display(nullStr_);
}

long double PosFloatEdit::AsFloat() const
{
    return Null() ? 0 : FloatEdit::AsFloat();
}

void PosFloatEdit::setAsFloat(long double value)
{
    null_ = false;
    FloatEdit::setAsFloat(value);
}

void PosFloatEdit::leave()
{
    if (!Null()) {
        FloatEdit::leave();
        return;
    }
    if (OnExit)
        OnExit();
}

} // namespace pelzot
