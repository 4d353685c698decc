/*
 * Builds the Cal3300 panel on the instrument-panel base with a fixed look. It keeps setPoint_ in
 * step with a bounded float edit: programmatic writes go through setSetPoint, and typed values go
 * through EditChange.
 */
#include "link/cal3300rs485.h"

#include <QApplication>
#include <QScopedValueRollback>

namespace pelzot {

namespace {

PanelLook cal3300Look()
{
    return {QApplication::palette().color(QPalette::Button),
            40,
            77,
            {0, 0, 54, 21},
            QStringLiteral("CAL3300"),
            {0, 22},
            {0, 42, 54, 16},
            true,
            QStringLiteral("Set Temp"),
            QStringLiteral("Set Temperature"),
            {0, 58, 54, 18},
            1};
}

} // namespace

TCal3300rs485::TCal3300rs485(QWidget *parent)
    : TInstrumentPanel(parent, cal3300Look()), edit_(new PosFloatEdit(this))
{
    addSetPointEdit(edit_);
    edit_->setBoundLower(0);
    edit_->setBoundUpper(100);
    edit_->setBoundsEnabled(true);
    edit_->setDecimalPlaces(1);
    // Together with setNull below, the edit starts out empty.
    edit_->setNullStr(QString());
    edit_->setNull(true);
    edit_->setTrimTrailingZeroes(true);
    edit_->OnChange = [this] { EditChange(); };
    edit_->OnKeyDown = [this](int key, Qt::KeyboardModifiers) { EditKeyDown(key); };
}

void TCal3300rs485::setSetPoint(float value)
{
    // An equal value returns early, so the edit is not rewritten.
    if (value == setPoint_)
        return;
    // Only the upper limit applies here. For example, 120 with a SetPointMax of 100 is stored as
    // 100.
    setPoint_ = value > SetPointMax() ? float(SetPointMax()) : value;
    // The flag makes EditChange ignore the write below and is restored when the scope ends.
    const QScopedValueRollback showing(showingSetPoint_, true);
    edit_->setAsFloat(setPoint_);
}

void TCal3300rs485::setSetBand(int value)
{
    if (value == setBand_)
        return;
    if (value > SetPointMax())
        setBand_ = SetPointMax();
    else if (value < SetPointMin())
        setBand_ = SetPointMin();
    else
        setBand_ = value;
}

void TCal3300rs485::EditChange()
{
    if (showingSetPoint_)
        return;
    // Writing the cap runs this handler again inside the write, and that nested run already stores
    // the capped value.
    if (edit_->AsFloat() > SetPointMax())
        edit_->setAsFloat(SetPointMax());
    setPoint_ = float(edit_->AsFloat());
}

void TCal3300rs485::fireSetEvent()
{
    if (OnSetTemp)
        OnSetTemp(this);
}

void TCal3300rs485::showLimits()
{
    edit_->setBoundLower(SetPointMin());
    edit_->setBoundUpper(SetPointMax());
}

void TCal3300rs485::showDecimalPlaces()
{
    edit_->setDecimalPlaces(DecimalPlaces());
}

void TCal3300rs485::zeroEmptySetPoint()
{
    // An empty or null edit is shown as 0.
    if (edit_->text().isEmpty() || edit_->Null())
        edit_->setAsFloat(0);
}

} // namespace pelzot
