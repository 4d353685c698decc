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

// The constants of the calculation. A long double holds the 80-bit value nearest to the decimal
// written; a float holds its value exactly and so enters the operation unrounded.

// Kelvin = degrees Celsius + KelvinOffset.
constexpr long double KelvinOffset = 273.15L;

// The vapour-pressure equation of mercury, with T in K and the vapour pressure P in kPa:
// ln P = LnTCoefficient ln T + InverseTCoefficient / T + ConstantTerm + TSquaredCoefficient T².
constexpr long double LnTCoefficient = -1.618139L;        // no unit
constexpr long double InverseTCoefficient = -7861.972L;   // K
constexpr long double ConstantTerm = 27.25266L;           // no unit (ln of kPa)
constexpr long double TSquaredCoefficient = 7.057924e-7L; // 1/K²

// P / (k T) is the number of mercury atoms per cm³ for P in dyn/cm²: Boltzmann's constant in erg/K.
constexpr long double BoltzmannErgPerKelvin = 1.38e-16L;
// The mass of one mercury atom in g: the molar mass 200.59 g/mol over Avogadro's number 6.02252e23.
constexpr long double MercuryAtomMassGrams = 3.3306655685659823463e-22L;
// Together 1e13: 1e4 from kPa to dyn/cm² and 1e9 from g to ng, so that the saturation
// concentration comes out in ng/ml; multiplied in one at a time, in this order.
constexpr float UnitFactorFirst = 1000.0f;
constexpr float UnitFactorSecond = 1e10f;
// The divisor that corrects the saturation concentration, linear in the temperature in °C.
constexpr long double CorrectionSlopePerDegree = -0.000446608366111497L; // 1/°C
constexpr long double CorrectionAtZeroDegrees = 1.05247440320196L;       // no unit

// The pressure, in in. Hg, at which the reservoir flow is given (29.95, not the 29.92 of 1 atm).
constexpr long double ReferencePressureInHg = 29.95L;
// in. H2O per in. Hg, to add the pressure drop to the atmospheric pressure.
constexpr long double InchesWaterPerInchMercury = 13.595L;
// The reservoir flow is in ml/min and the dilution flow in l/min.
constexpr float MillilitresPerLitre = 1000.0f;
constexpr long double LitresPerMillilitre = 0.001L;

struct FieldSetup {
    int decimals;
    bool trims;
    bool readOnly;
    const char *designText;
};

FloatEdit *makeField(QWidget *parent, const FieldSetup &setup)
{
    auto *field = new FloatEdit(parent);
    field->setDecimalPlaces(setup.decimals);
    field->setTrimTrailingZeroes(setup.trims);
    field->setReadOnly(setup.readOnly);
    field->setNumberText(QString::fromLatin1(setup.designText));
    return field;
}

FloatEdit *makeBoundedField(QWidget *parent, const FieldSetup &setup, long double lower, long double upper)
{
    FloatEdit *field = makeField(parent, setup);
    field->setBoundLower(lower);
    field->setBoundUpper(upper);
    field->setBoundsEnabled(true);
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

void TPelzotCalculator::setFeedback(CalculatorFeedback *feedback)
{
    feedback_ = feedback ? feedback : defaultFeedback_.get();
}

void TPelzotCalculator::CalcSaturationConc()
{
    const Extended T = value(edtTemp) + KelvinOffset;
    Extended x = ln(T) * LnTCoefficient;
    x = x + (InverseTCoefficient / T);
    x = x + ConstantTerm;
    x = x + (TSquaredCoefficient * T) * T;
    const Extended P = exp(x);
    const Extended n = (P / BoltzmannErgPerKelvin) / T;
    const Extended q = n * MercuryAtomMassGrams;
    const Extended theta = value(edtTemp);
    const Extended D = theta * CorrectionSlopePerDegree + CorrectionAtZeroDegrees;
    SatConc = (((q * UnitFactorFirst) * UnitFactorSecond) / D).value();
}

void TPelzotCalculator::CalcReservoirFlow()
{
    try {
        CalcSaturationConc();
        edtSatConc->setText(ScientificText(SatConc, 3));
        const Extended a = value(edtFlow) * ReferencePressureInHg;
        const Extended pbar = value(edtPbar);
        const Extended p = value(edtDp) / InchesWaterPerInchMercury + pbar;
        const Extended b = a / p;
        const Extended c = (value(edtTemp) + KelvinOffset) * b;
        edtSatFlow->setAsFloat((c / (value(edtRefTemp) + KelvinOffset)).value());
    } catch (const Exception &) {
        // A failed step leaves its results as they were; the user sees the old values.
    }
}

void TPelzotCalculator::WriteUncorrectedOutput()
{
    const Extended s = StrToFloat(edtSatConc->text());
    const Extended g = value(edtFlow) * s;
    const Extended h = value(edtDilutionFlow);
    edtUncorrectedOput->setAsFloat((g / (value(edtFlow) / MillilitresPerLitre + h)).value());
}

void TPelzotCalculator::WriteDilutedOutput()
{
    const Extended v = value(edtSaturator);
    const Extended h = value(edtDilutionFlow);
    edtDilutedOput->setAsFloat((v / (value(edtFlow) / MillilitresPerLitre + h)).value());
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
    const Extended p = value(edtDp) / InchesWaterPerInchMercury + pb;
    const Extended t = value(edtTemp) + KelvinOffset;
    const Extended r = t / (value(edtRefTemp) + KelvinOffset);

    bool solved = false;
    try {
        const Extended d = value(edtDilutionFlow);
        const Extended w = value(edtDilutedOput);
        const Extended Q = ((ReferencePressureInHg * r) * SatConc) / (w * p);
        CalcFlow = (d / (Q - LitresPerMillilitre)).value();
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

    edtFlow->setAsFloat(CalcFlow);
    try {
        WriteUncorrectedOutput();
    } catch (const Exception &) {
        // The uncorrected output keeps its value, and the ratio is taken with it.
    }
    try {
        edtRatio->setAsFloat((value(edtDilutedOput) / value(edtUncorrectedOput)).value());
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
