/*
 * Builds the EL-FLOW panel on the shared panel base, with a spin edit as its set-point edit, and
 * keeps SetPoint and the edit in step. The edit's change handler caps the typed value and passes
 * it to setSetPoint. setSetPoint writes the value back into the edit with showingSetPoint_ raised,
 * so that write is not taken as a new change.
 */
#include "link/elflow_mfc.h"

#include <QApplication>
#include <QScopedValueRollback>

namespace pelzot {

namespace {

// A set-point is a per cent of the controller's capacity, whatever SetPointMax allows.
constexpr int fullFlow = 100;

const PanelLook elflowLook{
    QColor(192, 192, 192),
    58,
    95,
    {1, 0, 52, 21},
    QStringLiteral("ELFLOW"),
    {6, 22},
    {0, 59, 54, 16},
    false,
    QStringLiteral("Set Flow"),
    QStringLiteral("Set MFC Flow"),
    {0, 75, 54, 19},
    2,
};

} // namespace

TELflowMfc::TELflowMfc(QWidget *parent) : TInstrumentPanel(parent, elflowLook), edit_(new SpinEdit(this))
{
    addSetPointEdit(edit_);
    QPalette look = edit_->palette();
    look.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    edit_->setPalette(look);
    edit_->setMaxLength(3);
    edit_->setMaxValue(fullFlow);
    edit_->setMinValue(0);
    edit_->setValue(setPoint_);
    edit_->OnChange = [this] { EditChange(); };
    edit_->OnKeyDown = [this](int key, Qt::KeyboardModifiers) { EditKeyDown(key); };
}

void TELflowMfc::setSetPoint(int value)
{
    if (value == setPoint_)
        return;
    // A value above SetPointMax is stored as SetPointMax: with the maximum at 80, a value of 95
    // becomes 80. A value below SetPointMin is kept as it is.
    setPoint_ = value > SetPointMax() ? SetPointMax() : value;
    const QScopedValueRollback showing(showingSetPoint_, true);
    edit_->setValue(setPoint_);
}

void TELflowMfc::EditChange()
{
    if (showingSetPoint_)
        return;
    if (edit_->Value() > fullFlow)
        edit_->setValue(fullFlow);
    setSetPoint(edit_->Value());
}

void TELflowMfc::fireSetEvent()
{
    if (OnSetFlow)
        OnSetFlow(this);
}

void TELflowMfc::showLimits()
{
    edit_->setMinValue(SetPointMin());
    edit_->setMaxValue(SetPointMax());
}

void TELflowMfc::zeroEmptySetPoint()
{
    if (edit_->text().isEmpty())
        edit_->setValue(0);
}

} // namespace pelzot
