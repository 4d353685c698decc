#include "calc/pelzot_calculator.h"

#include "platform/errors.h"
#include "platform/extended.h"
#include "platform/float_edit.h"
#include "platform/message_boxes.h"
#include "platform/number_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace pelzot {

namespace {

struct FieldSetup {
    int decimals;
    bool trims;
    bool readOnly;
    const char *designText;
};

FloatEdit *makeField(QWidget *parent, const FieldSetup &setup)
{
    auto *field = new FloatEdit(parent);
    field->SetDecimalPlaces(setup.decimals);
    field->SetTrimTrailingZeroes(setup.trims);
    field->SetReadOnly(setup.readOnly);
    field->SetText(QString::fromLatin1(setup.designText));
    return field;
}

FloatEdit *makeBoundedField(QWidget *parent, const FieldSetup &setup, long double lower, long double upper)
{
    FloatEdit *field = makeField(parent, setup);
    field->SetBoundLower(lower);
    field->SetBoundUpper(upper);
    field->SetBoundsEnabled(true);
    return field;
}

// A value read from a field, for the checked arithmetic.
Extended value(const FloatEdit *field)
{
    return field->AsFloat();
}

// The modal error box and a focus move into the wanted-output field.
class MessageBoxFeedback : public CalculatorFeedback {
public:
    explicit MessageBoxFeedback(FloatEdit *wantedOutput) : wantedOutput_(wantedOutput) {}

    void showError(const QString &text) override
    {
        messagePresenter().show({MessageKind::Error, QStringLiteral("Error"), text, true});
    }

    void focusWantedOutput() override { wantedOutput_->setFocus(Qt::OtherFocusReason); }

private:
    FloatEdit *wantedOutput_;
};

} // namespace

TPelzotCalculator::TPelzotCalculator(QWidget *parent)
    : edtTemp(makeBoundedField(parent, {1, true, false, "40"}, 30, 60)),
      edtPbar(makeField(parent, {4, true, false, "29.96"})), edtDp(makeField(parent, {4, true, false, "0"})),
      edtRefTemp(makeField(parent, {4, true, false, "20"})),
      edtFlow(makeBoundedField(parent, {1, true, false, "6"}, 0, 20)),
      edtDilutionFlow(makeBoundedField(parent, {1, true, false, "10"}, 0, 20)),
      edtSatFlow(makeField(parent, {6, false, true, "6.4851"})),
      edtSaturator(makeField(parent, {2, true, true, "405.4"})),
      edtUncorrectedOput(makeField(parent, {2, true, true, "37.48"})),
      edtDilutedOput(makeField(parent, {2, true, true, "40.51"})),
      edtRatio(makeField(parent, {2, true, true, "1.08"})), edtSatConc(new QLineEdit(parent)),
      cbxAllowInput(new QCheckBox(parent)),
      settingsPath(QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() +
                   QStringLiteral("/Pelzot.ini")),
      defaultFeedback_(std::make_unique<MessageBoxFeedback>(edtDilutedOput)),
      feedback_(defaultFeedback_.get())
{
    edtSatConc->setReadOnly(true);
    edtSatConc->setText(QStringLiteral("6.25E+01"));
    QPalette look = edtSatConc->palette();
    look.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    look.setColor(QPalette::Text, Qt::black);
    edtSatConc->setPalette(look);
    cbxAllowInput->setChecked(false);
    // Bound after the design values are in, which start no chain.
    BindHandlers();
}

TPelzotCalculator::~TPelzotCalculator() = default;

void TPelzotCalculator::SetFeedback(CalculatorFeedback *feedback)
{
    feedback_ = feedback ? feedback : defaultFeedback_.get();
}

void TPelzotCalculator::CalcSaturationConc()
{
    const Extended T = value(edtTemp) + 273.15L;
    Extended x = ln(T) * -1.618139L;
    x = x + (-7861.972L / T);
    x = x + 27.25266L;
    x = x + (7.057924e-7L * T) * T;
    const Extended P = exp(x);
    const Extended n = (P / 1.38e-16L) / T;
    const Extended q = n * 3.3306655685659823463e-22L;
    const Extended theta = value(edtTemp);
    const Extended D = theta * -0.000446608366111497L + 1.05247440320196L;
    SatConc = (((q * 1000.0f) * 1e10f) / D).value();
}

void TPelzotCalculator::CalcReservoirFlow()
{
    try {
        CalcSaturationConc();
        edtSatConc->setText(ScientificText(SatConc, 3));
        const Extended a = value(edtFlow) * 29.95L;
        const Extended pbar = value(edtPbar);
        const Extended p = value(edtDp) / 13.595L + pbar;
        const Extended b = a / p;
        const Extended c = (value(edtTemp) + 273.15L) * b;
        edtSatFlow->SetAsFloat((c / (value(edtRefTemp) + 273.15L)).value());
    } catch (const Exception &) {
        // A failed step leaves its results as they were; the user sees the old values.
    }
}

void TPelzotCalculator::WriteUncorrectedOutput()
{
    const Extended s = StrToFloat(edtSatConc->text());
    const Extended g = value(edtFlow) * s;
    const Extended h = value(edtDilutionFlow);
    edtUncorrectedOput->SetAsFloat((g / (value(edtFlow) / 1000.0f + h)).value());
}

void TPelzotCalculator::WriteDilutedOutput()
{
    const Extended v = value(edtSaturator);
    const Extended h = value(edtDilutionFlow);
    edtDilutedOput->SetAsFloat((v / (value(edtFlow) / 1000.0f + h)).value());
}

void TPelzotCalculator::CalcOutputConc()
{
    try {
        WriteUncorrectedOutput();
    } catch (const Exception &) {
        // The uncorrected output keeps its value; the diluted output is worked out all the same.
    }
    try {
        WriteDilutedOutput();
    } catch (const Exception &) {
        // The diluted output keeps its value.
    }
}

void TPelzotCalculator::CalcRequiredFlow()
{
    BackCalculateFlow();
}

bool TPelzotCalculator::BackCalculateFlow()
{
    const Extended pb = value(edtPbar);
    const Extended p = value(edtDp) / 13.595L + pb;
    const Extended t = value(edtTemp) + 273.15L;
    const Extended r = t / (value(edtRefTemp) + 273.15L);

    bool solved = false;
    try {
        const Extended d = value(edtDilutionFlow);
        const Extended w = value(edtDilutedOput);
        const Extended Q = ((29.95L * r) * SatConc) / (w * p);
        CalcFlow = (d / (Q - 0.001L)).value();
        solved = true;
    } catch (const Exception &) {
        // Reported below, outside the handler, since the box keeps the event loop running.
    }
    if (!solved) {
        RejectRequiredFlow(QStringLiteral("Invalid concentration value"));
        return false;
    }

    if (CalcFlow < edtFlow->BoundLower()) {
        RejectRequiredFlow(QStringLiteral("The calculated Flow Value is below the acceptable limit of ") +
                           FloatToStr(edtFlow->BoundLower()));
        return false;
    }
    if (CalcFlow > edtFlow->BoundUpper()) {
        RejectRequiredFlow(QStringLiteral("The calculated Flow Value is above the acceptable limit of ") +
                           FloatToStr(edtFlow->BoundUpper()));
        return false;
    }

    edtFlow->SetAsFloat(CalcFlow);
    try {
        WriteUncorrectedOutput();
    } catch (const Exception &) {
        // The uncorrected output keeps its value, and the ratio is taken with it.
    }
    try {
        edtRatio->SetAsFloat((value(edtDilutedOput) / value(edtUncorrectedOput)).value());
        EnableApply();
    } catch (const Exception &) {
        // The ratio and Apply stay as they were.
    }
    return true;
}

void TPelzotCalculator::RejectRequiredFlow(const QString &message)
{
    feedback_->showError(message);
    feedback_->focusWantedOutput();
}

} // namespace pelzot
