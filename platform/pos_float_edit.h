#pragma once
// A float edit for values of zero and above that can be empty of any value: "null".
//
// - While Null is set, the edit shows NullStr and AsFloat reads 0. Writing AsFloat ends the null
//   state, and so does any change of the text away from NullStr, typed or written.
// - A null edit left by the user stays null: nothing is re-formatted and no bound is tested, but
//   OnExit runs.
// - "-" cannot be typed, nor pasted or dropped in a text: such an edit is refused whole, with a
//   beep. Everything else is FloatEdit's.

#include "platform/float_edit.h"

namespace pelzot {

class PosFloatEdit : public FloatEdit {
    Q_OBJECT
public:
    explicit PosFloatEdit(QWidget *parent = nullptr);

    bool Null() const { return null_ && text() == nullStr_; }
    // Setting it shows NullStr.
    void setNull(bool null);
    QString NullStr() const { return nullStr_; }
    void setNullStr(const QString &text);

    long double AsFloat() const;
    void setAsFloat(long double value);

protected:
    void leave() override;

private:
    bool null_ = false;
    QString nullStr_;
};

} // namespace pelzot
