/*
 * Exercises the calculation side of TPelzotCalculator. The forward chain is CalcReservoirFlow and
 * then CalcOutputConc, which turn temperature, pressure, flows and reference temperature into
 * saturation concentration, saturation flow and outputs. The back-calculation, CalcRequiredFlow,
 * solves for the flow that gives a wanted diluted output. The fixture uses a subclass whose
 * EnableApply turns on a real button, and replaces the error box and focus change with
 * RecordedFeedback, so each test can check field texts, stored long double results, the Apply
 * state and the reported events together. Many tests snapshot every field text with texts() to
 * prove that a failing step wrote nothing.
 */
#include "calc/pelzot_calculator.h"
#include "platform/errors.h"
#include "platform/event_guard.h"
#include "platform/float_edit.h"
#include "platform/number_text.h"
#include "support/recorded_message_boxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace pelzot;

namespace {

// Records what the back-calculation reports, in order.
class RecordedFeedback : public CalculatorFeedback {
public:
    void showError(const QString &text) override { events << text; }
    void focusWantedOutput() override { events << QStringLiteral("focus"); }
    // Error texts and "focus" markers in one list, so a test sees both what was reported and that
    // the focus request came after it.
    QStringList events;
};

// The calculator of a program with an Apply button, which its results enable.
class CalculatorWithApply : public TPelzotCalculator {
public:
    CalculatorWithApply(QWidget *form, QPushButton &apply) : TPelzotCalculator(form), apply_(apply) {}

protected:
    // Only ever enables the button, so each test disables it before the step it wants to judge.
    void EnableApply() override { apply_.setEnabled(true); }

private:
    // A reference: the button must outlive the calculator. In the fixture, apply is declared
    // before calc, so it is built first and destroyed last.
    QPushButton &apply_;
};

// The calculator with its fields on a form, its own change handlers carrying each result on to the
// next step (reservoir flow -> reservoir output -> outputs -> ratio and Apply), and the feedback
// recorded.
class Calculator : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starting with Apply off means only a result written during the test can enable it.
        apply.setEnabled(false);
        calc.setFeedback(&feedback);
    }

    void setInputs(const char *temp, const char *pbar, const char *dp, const char *flow, const char *refTemp,
                   const char *dilutionFlow)
    {
        // setNumberText shows the value with the field's decimal places, so 35.26 in edtTemp reads
        // back as 35.3. Tests use setText where a raw or non-numeric text must reach the
        // calculation.
        calc.edtTemp->setNumberText(QString::fromLatin1(temp));
        calc.edtPbar->setNumberText(QString::fromLatin1(pbar));
        calc.edtDp->setNumberText(QString::fromLatin1(dp));
        calc.edtFlow->setNumberText(QString::fromLatin1(flow));
        calc.edtRefTemp->setNumberText(QString::fromLatin1(refTemp));
        calc.edtDilutionFlow->setNumberText(QString::fromLatin1(dilutionFlow));
    }

    // The forward calculation as the form runs it.
    void calculateForward()
    {
        calc.CalcReservoirFlow();
        // This order is required: CalcOutputConc reads the edtSatConc and edtSaturator texts that
        // CalcReservoirFlow's chain has just written.
        calc.CalcOutputConc();
    }

    // Every shown text of the calculator, to see that a step wrote nothing.
    QStringList texts() const
    {
        QStringList result;
        // The order differs from setInputs: RefTemp comes before Flow. Tests index into the list,
        // with 6 as edtSatFlow, 9 as edtDilutedOput and the last entry as edtSatConc.
        for (const FloatEdit *field : {calc.edtTemp, calc.edtPbar, calc.edtDp, calc.edtRefTemp, calc.edtFlow,
                                       calc.edtDilutionFlow, calc.edtSatFlow, calc.edtSaturator,
                                       calc.edtUncorrectedOput, calc.edtDilutedOput, calc.edtRatio})
            result << field->text();
        result << calc.edtSatConc->text();
        return result;
    }

    QWidget form;
    QPushButton apply{&form};
    CalculatorWithApply calc{&form, apply};
    RecordedFeedback feedback;
};

QString digits15(long double value)
{
    // Compares long doubles by their FloatToStr text, such as 62.5101506661765. Bits beyond that
    // precision are checked only by the exact-bit test.
    return FloatToStr(value);
}

} // namespace

TEST_F(Calculator, FieldsStartWithTheirDesignValuesDecimalsBoundsAndReadOnlyStates)
{
    // Built on the fixture's form, so every field must be parented there. edtSatFlow alone keeps
    // trailing zeros, which is why it shows 6.485100.
    TPelzotCalculator fresh(&form);
    struct Case {
        FloatEdit *field;
        const char *text;
        int decimals;
        bool trims;
        bool readOnly;
        bool bounded;
        long double lower;
        long double upper;
    } cases[] = {
        {fresh.edtTemp, "40", 1, true, false, true, 30, 60},
        {fresh.edtPbar, "29.96", 4, true, false, false, 0, 0},
        {fresh.edtDp, "0", 4, true, false, false, 0, 0},
        {fresh.edtRefTemp, "20", 4, true, false, false, 0, 0},
        {fresh.edtFlow, "6", 1, true, false, true, 0, 20},
        {fresh.edtDilutionFlow, "10", 1, true, false, true, 0, 20},
        {fresh.edtSatFlow, "6.485100", 6, false, true, false, 0, 0},
        {fresh.edtSaturator, "405.4", 2, true, true, false, 0, 0},
        {fresh.edtUncorrectedOput, "37.48", 2, true, true, false, 0, 0},
        {fresh.edtDilutedOput, "40.51", 2, true, true, false, 0, 0},
        {fresh.edtRatio, "1.08", 2, true, true, false, 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.field->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(c.field->DecimalPlaces(), c.decimals) << c.text;
        EXPECT_EQ(c.field->TrimTrailingZeroes(), c.trims) << c.text;
        EXPECT_EQ(c.field->ReadOnly(), c.readOnly) << c.text;
        EXPECT_EQ(c.field->BoundsEnabled(), c.bounded) << c.text;
        if (c.bounded) {
            EXPECT_EQ(c.field->BoundLower(), c.lower) << c.text;
            EXPECT_EQ(c.field->BoundUpper(), c.upper) << c.text;
        }
        EXPECT_EQ(c.field->parentWidget(), &form);
    }
    EXPECT_EQ(fresh.edtSatConc->text(), QStringLiteral("6.25E+01"));
    EXPECT_TRUE(fresh.edtSatConc->isReadOnly());
    EXPECT_FALSE(fresh.cbxAllowInput->isChecked());
    // The constructor's shown results are fixed design texts, not computed ones: SatConc and
    // CalcFlow are still 0 while edtSatConc already shows 6.25E+01.
    EXPECT_EQ(fresh.SatConc, 0.0L);
    EXPECT_EQ(fresh.CalcFlow, 0.0L);
    EXPECT_FALSE(fresh.EnterHandled);
    EXPECT_TRUE(fresh.settingsPath.endsWith(QStringLiteral("/Pelzot.ini")));
}

TEST_F(Calculator, DefaultInputsGiveTheKnownSaturationFlowAndOutputs)
{
    // Wider result fields show the full values the steps write.
    calc.edtSatFlow->setDecimalPlaces(14);
    setInputs("40", "29.96", "0", "6", "20", "10");
    calc.CalcReservoirFlow();
    EXPECT_EQ(digits15(calc.SatConc), QStringLiteral("62.5101506661765"));
    EXPECT_EQ(calc.edtSatConc->text(), QStringLiteral("6.25E+01"));
    EXPECT_EQ(calc.edtSatFlow->text(), QStringLiteral("6.40720744949147"));

    calc.edtSatFlow->setDecimalPlaces(6);
    // Writing the value through setAsFloat runs the change-handler chain, so the saturator and
    // output texts below come from a flow of 6.407207.
    calc.edtSatFlow->setAsFloat(6.40720744949147L);
    EXPECT_EQ(calc.edtSatFlow->text(), QStringLiteral("6.407207"));
    EXPECT_EQ(calc.edtSaturator->text(), QStringLiteral("400.45"));
    EXPECT_EQ(calc.edtUncorrectedOput->text(), QStringLiteral("37.48"));
    EXPECT_EQ(calc.edtDilutedOput->text(), QStringLiteral("40.02"));

    calc.edtUncorrectedOput->setDecimalPlaces(13);
    calc.edtDilutedOput->setDecimalPlaces(13);
    // Rerunning CalcOutputConc with 13 decimals shows the unrounded outputs behind 37.48 and
    // 40.02.
    calc.CalcOutputConc();
    EXPECT_EQ(calc.edtUncorrectedOput->text(), QStringLiteral("37.4775134919049"));
    EXPECT_EQ(calc.edtDilutedOput->text(), QStringLiteral("40.0209874075555"));
}

TEST_F(Calculator, SaturationConcentrationByTemperature)
{
    struct Case {
        const char *temp;
        const char *satConc;
        const char *text;
    } cases[] = {
        {"20", "13.172304293816", "1.32E+01"},   {"25", "19.8424261873569", "1.98E+01"},
        {"30", "29.4728211770347", "2.95E+01"},  {"40", "62.5101506661765", "6.25E+01"},
        {"50", "126.31314308464", "1.26E+02"},   {"60", "244.258439685512", "2.44E+02"},
        {"100", "2365.08248445327", "2.37E+03"},
    };
    // edtSatConc shows three significant digits in E notation, so 2365.08 becomes 2.37E+03.
    // Temperatures outside edtTemp's bounds of 30 to 60, such as 20 and 100, are still computed.
    for (const auto &c : cases) {
        calc.edtTemp->setNumberText(QString::fromLatin1(c.temp));
        calc.CalcReservoirFlow();
        EXPECT_EQ(digits15(calc.SatConc), QString::fromLatin1(c.satConc)) << c.temp;
        EXPECT_EQ(calc.edtSatConc->text(), QString::fromLatin1(c.text)) << c.temp;
    }
}

// The full-precision results to the last bit of the 80-bit value, so that no rewriting of the
// formulas changes a digit unseen.
TEST_F(Calculator, FullPrecisionResultsAreExactToTheLastBit)
{
    const struct {
        const char *temp;
        long double satConc;
    } saturation[] = {
        {"20", 0xd.2c1c225ae662037p+0L},  {"25", 0x9.ebd49f0dfef617p+1L},  {"30", 0xe.bc8567821c3075p+1L},
        {"40", 0xf.a0a64efad0af536p+2L},  {"50", 0xf.ca0544a56fedbcep+3L}, {"60", 0xf.442291a6d4317d5p+4L},
        {"100", 0x9.3d151db37d348fap+8L},
    };
    for (const auto &c : saturation) {
        setInputs(c.temp, "29.96", "0", "6", "20", "10");
        calc.CalcReservoirFlow();
        EXPECT_EQ(calc.SatConc, c.satConc) << c.temp;
    }
    const struct {
        const char *inputs[6];
        const char *wanted;
        long double calcFlow;
    } backCalculation[] = {
        {{"40", "29.96", "0", "6", "20", "10"}, "40", 0xb.fde2b63b6df0fecp-1L},
        {{"40", "29.96", "0", "6", "20", "10"}, "20", 0xb.fcf72d71c2e9de9p-2L},
        {{"40", "29.96", "0", "6", "20", "10"}, "100", 0xf.00cfb4231e36bc2p+0L},
        {{"40", "29.96", "0", "6", "20", "10"}, "133", 0x9.fb679cbbdf4e5b1p+1L},
        {{"40", "30.12", "12.5", "2.5", "25", "5"}, "30", 0x9.79c00328b962292p-2L},
    };
    // Each case runs the forward chain first, because CalcRequiredFlow uses the SatConc of the
    // last forward run.
    for (const auto &c : backCalculation) {
        const auto &in = c.inputs;
        setInputs(in[0], in[1], in[2], in[3], in[4], in[5]);
        calculateForward();
        calc.edtDilutedOput->setNumberText(QString::fromLatin1(c.wanted));
        calc.CalcRequiredFlow();
        EXPECT_EQ(calc.CalcFlow, c.calcFlow) << c.wanted;
    }
}

TEST_F(Calculator, TheThreeDigitTextEntersTheUncorrectedOutput)
{
    // At 60 degrees the uncorrected output passes 100, so its text has three integer digits before
    // its two decimals.
    setInputs("60", "29.96", "0", "6", "20", "10");
    calculateForward();
    EXPECT_EQ(calc.edtUncorrectedOput->text(), QStringLiteral("146.31"));
    EXPECT_EQ(calc.edtSatFlow->text(), QStringLiteral("6.816418"));
    EXPECT_EQ(calc.edtSaturator->text(), QStringLiteral("1663.21"));
    EXPECT_EQ(calc.edtDilutedOput->text(), QStringLiteral("166.22"));
}

TEST_F(Calculator, OtherInputsGiveTheirFlowOutputsAndBackCalculation)
{
    setInputs("40", "30.12", "12.5", "2.5", "25", "5");
    calculateForward();
    EXPECT_EQ(calc.edtSatFlow->text(), QStringLiteral("2.533613"));
    EXPECT_EQ(calc.edtSaturator->text(), QStringLiteral("158.35"));
    EXPECT_EQ(calc.edtUncorrectedOput->text(), QStringLiteral("31.23"));
    EXPECT_EQ(calc.edtDilutedOput->text(), QStringLiteral("31.65"));

    calc.edtDilutedOput->setNumberText(QStringLiteral("30"));
    calc.CalcRequiredFlow();
    // The flow 2.3689 shows as 2.4 with edtFlow's one decimal. The ratio is the diluted output
    // over the uncorrected one: 30 / 29.99 is about 1.0003, which rounds to 1.00 and shows as 1
    // once trailing zeros are trimmed.
    EXPECT_EQ(digits15(calc.CalcFlow), QStringLiteral("2.36889653144894"));
    EXPECT_EQ(calc.edtFlow->text(), QStringLiteral("2.4"));
    EXPECT_EQ(calc.edtUncorrectedOput->text(), QStringLiteral("29.99"));
    EXPECT_EQ(calc.edtRatio->text(), QStringLiteral("1"));
    EXPECT_TRUE(feedback.events.isEmpty());
}

TEST_F(Calculator, BackCalculationWritesFlowUncorrectedOutputAndRatioAndEnablesApply)
{
    struct Case {
        const char *wanted;
        const char *calcFlow;
        const char *flow;
        const char *uncorrected;
        const char *ratio;
    } cases[] = {
        {"40", "5.99587029910524", "6", "37.48", "1.07"},
        {"20", "2.99703665739865", "3", "18.74", "1.07"},
        {"100", "15.0031693063485", "15", "93.61", "1.07"},
        {"133", "19.9640994946809", "20", "124.75", "1.07"},
    };
    // For a wanted 40, the flow 5.99587 shows as 6, the uncorrected output becomes 37.48, and the
    // ratio 40 / 37.48 = 1.067 shows as 1.07. The back-calculation must leave the saturation flow,
    // the saturator and edtSatConc as the forward run wrote them.
    for (const auto &c : cases) {
        setInputs("40", "29.96", "0", "6", "20", "10");
        calculateForward();
        apply.setEnabled(false);
        const QString satFlow = calc.edtSatFlow->text();
        const QString saturator = calc.edtSaturator->text();
        calc.edtDilutedOput->setNumberText(QString::fromLatin1(c.wanted));
        calc.CalcRequiredFlow();
        EXPECT_EQ(digits15(calc.CalcFlow), QString::fromLatin1(c.calcFlow)) << c.wanted;
        EXPECT_EQ(calc.edtFlow->text(), QString::fromLatin1(c.flow)) << c.wanted;
        EXPECT_EQ(calc.edtUncorrectedOput->text(), QString::fromLatin1(c.uncorrected)) << c.wanted;
        EXPECT_EQ(calc.edtRatio->text(), QString::fromLatin1(c.ratio)) << c.wanted;
        EXPECT_TRUE(apply.isEnabled()) << c.wanted;
        EXPECT_EQ(calc.edtDilutedOput->text(), QString::fromLatin1(c.wanted));
        EXPECT_EQ(calc.edtSatFlow->text(), satFlow);
        EXPECT_EQ(calc.edtSaturator->text(), saturator);
        EXPECT_EQ(calc.edtSatConc->text(), QStringLiteral("6.25E+01"));
        EXPECT_TRUE(feedback.events.isEmpty()) << c.wanted;
    }
}

TEST_F(Calculator, BackCalculatedFlowOutsideTheBoundsIsReportedAndNothingIsWritten)
{
    struct Case {
        const char *wanted;
        long double upper;
        const char *calcFlow;
        const char *message;
    } cases[] = {
        {"134", 20, "20.114507436767", "The calculated Flow Value is above the acceptable limit of 20"},
        {"-5", 20, "-0.748978574819119", "The calculated Flow Value is below the acceptable limit of 0"},
        {"70000", 20, "-215555.988111934", "The calculated Flow Value is below the acceptable limit of 0"},
        {"66000", 20, "876978.707566084", "The calculated Flow Value is above the acceptable limit of 20"},
        // Tested unrounded: 5.9958... is rejected although the field would show it as 6.
        {"40", 5.99L, "5.99587029910524", "The calculated Flow Value is above the acceptable limit of 5.99"},
        {"40", static_cast<long double>(1.2f), "5.99587029910524",
         "The calculated Flow Value is above the acceptable limit of 1.20000004768372"},
        {"40", static_cast<long double>(0.1f), "5.99587029910524",
         "The calculated Flow Value is above the acceptable limit of 0.100000001490116"},
    };
    setInputs("40", "29.96", "0", "6", "20", "10");
    calculateForward();
    for (const auto &c : cases) {
        // Only the upper bound changes between cases; the lower bound stays 0. Large wanted
        // outputs can give either sign, as 66000 and 70000 show, so both limits matter. The limit
        // in the message is the widened value, so 1.2f prints as 1.20000004768372. CalcFlow keeps
        // the rejected value even though no field changes.
        calc.edtFlow->setBoundUpper(c.upper);
        calc.edtDilutedOput->setNumberText(QString::fromLatin1(c.wanted));
        apply.setEnabled(false);
        feedback.events.clear();
        const QStringList before = texts();
        calc.CalcRequiredFlow();
        EXPECT_EQ(digits15(calc.CalcFlow), QString::fromLatin1(c.calcFlow)) << c.wanted;
        EXPECT_EQ(feedback.events, QStringList({QString::fromLatin1(c.message), "focus"})) << c.wanted;
        EXPECT_EQ(texts(), before) << c.wanted;
        EXPECT_FALSE(apply.isEnabled()) << c.wanted;
    }
}

TEST_F(Calculator, AFlowEqualToABoundPasses)
{
    setInputs("40", "29.96", "0", "6", "20", "10");
    calculateForward();
    calc.edtDilutedOput->setNumberText(QStringLiteral("40"));
    calc.CalcRequiredFlow();
    const long double flow = calc.CalcFlow;
    calc.edtFlow->setBoundUpper(flow);
    // The flow is set to 1 before each run, so the final 6 shows that the back-calculation wrote
    // it. This proves a flow equal to either bound is accepted.
    calc.edtFlow->setNumberText(QStringLiteral("1"));
    calc.CalcRequiredFlow();
    calc.edtFlow->setBoundUpper(20);
    calc.edtFlow->setBoundLower(flow);
    calc.edtFlow->setNumberText(QStringLiteral("1"));
    calc.CalcRequiredFlow();
    EXPECT_TRUE(feedback.events.isEmpty());
    EXPECT_EQ(calc.edtFlow->text(), QStringLiteral("6"));
}

TEST_F(Calculator, AnUnsolvableBackCalculationIsAnInvalidConcentrationValue)
{
    struct Case {
        const char *wanted;
        const char *pbar;
        const char *dilutionFlow;
    } cases[] = {
        {"0", "29.96", "10"},   {"", "29.96", "10"},  {"40", "0", "10"},
        {"abc", "29.96", "10"}, {"40", "29.96", "x"}, {"1e4931", "29.96", "10"},
    };
    for (const auto &c : cases) {
        setInputs("40", "29.96", "0", "6", "20", "10");
        calculateForward();
        // A sentinel: staying 7 shows that no unsolvable case writes CalcFlow.
        calc.CalcFlow = 7;
        calc.edtPbar->setNumberText(QString::fromLatin1(c.pbar));
        // setText lets raw texts such as an empty string or abc reach the calculation. Even a
        // value that parses, like 1e4931, must end in this message rather than an exception.
        calc.edtDilutedOput->setText(QString::fromLatin1(c.wanted));
        calc.edtDilutionFlow->setText(QString::fromLatin1(c.dilutionFlow));
        apply.setEnabled(false);
        feedback.events.clear();
        const QStringList before = texts();
        calc.CalcRequiredFlow();
        EXPECT_EQ(feedback.events, QStringList({"Invalid concentration value", "focus"}))
            << c.wanted << c.pbar;
        EXPECT_EQ(calc.CalcFlow, 7.0L) << c.wanted;
        EXPECT_EQ(texts(), before) << c.wanted;
        EXPECT_FALSE(apply.isEnabled());
    }
}

TEST_F(Calculator, AFailingFirstStepOfTheBackCalculationPassesToTheCaller)
{
    test::RecordedMessageBoxes boxes;
    calculateForward();
    calc.edtRefTemp->setNumberText(QStringLiteral("-273.15"));
    const QStringList before = texts();
    // guarded turns the escaping exception into a message box, as an event handler would, so the
    // box text shows that CalcRequiredFlow itself threw.
    guarded([this] { calc.CalcRequiredFlow(); });
    EXPECT_EQ(boxes.texts(), QStringList({"Floating point division by zero."}));
    EXPECT_EQ(texts(), before);
    EXPECT_TRUE(feedback.events.isEmpty());

    for (FloatEdit *field : {calc.edtPbar, calc.edtDp, calc.edtTemp}) {
        // Each pass resets the reference temperature and then breaks one field. The field is put
        // back to 1 afterwards, so the next pass has exactly one bad input. A bad Pbar, Dp or Temp
        // raises EConvertError, while a bad wanted output or dilution flow only gives the message.
        calc.edtRefTemp->setNumberText(QStringLiteral("20"));
        field->setText(QStringLiteral("abc"));
        EXPECT_THROW(calc.CalcRequiredFlow(), EConvertError);
        field->setNumberText(QStringLiteral("1"));
    }
}

TEST_F(Calculator, BackCalculationUsesTheSaturationOfTheLastForwardRun)
{
    setInputs("40", "29.96", "0", "6", "20", "10");
    calculateForward();
    // Changing the temperature without a forward run leaves SatConc at its 40-degree value.
    calc.edtTemp->setNumberText(QStringLiteral("60"));
    calc.edtDilutedOput->setNumberText(QStringLiteral("40"));
    calc.CalcRequiredFlow();
    // The flow for 62.51 ng/ml with the temperature ratio of 60 degrees.
    EXPECT_EQ(calc.edtSatConc->text(), QStringLiteral("6.25E+01"));
    EXPECT_EQ(digits15(calc.SatConc), QStringLiteral("62.5101506661765"));
    EXPECT_EQ(calc.edtFlow->text(), QStringLiteral("5.6"));
    EXPECT_EQ(calc.edtUncorrectedOput->text(), QStringLiteral("34.98"));
}

TEST_F(Calculator, BeforeAnyForwardRunTheBackCalculationIsBelowTheLowerBound)
{
    calc.edtDilutedOput->setNumberText(QStringLiteral("40"));
    calc.CalcRequiredFlow();
    // SatConc is still 0 here, so the flow comes out as -10000 and is rejected against the lower
    // bound of 0.
    EXPECT_EQ(digits15(calc.CalcFlow), QStringLiteral("-10000"));
    EXPECT_EQ(feedback.events,
              QStringList({"The calculated Flow Value is below the acceptable limit of 0", "focus"}));
}

TEST_F(Calculator, SaturationErrorsPassToTheCallerAndKeepTheOldConcentration)
{
    // Gives SatConc a computed value first, so "unchanged" is not simply the initial 0.
    calc.CalcReservoirFlow();
    const long double before = calc.SatConc;
    // As typed: written, the field would show -273.2.
    calc.edtTemp->setText(QStringLiteral("-273.15"));
    // Each kind of bad temperature raises its own exception type, and none of them writes SatConc.
    EXPECT_THROW(calc.CalcSaturationConc(), EZeroDivide);
    calc.edtTemp->setNumberText(QStringLiteral("-300"));
    EXPECT_THROW(calc.CalcSaturationConc(), EInvalidOp);
    calc.edtTemp->setNumberText(QStringLiteral("1e30"));
    EXPECT_THROW(calc.CalcSaturationConc(), EOverflow);
    calc.edtTemp->setText(QStringLiteral("abc"));
    EXPECT_THROW(calc.CalcSaturationConc(), EConvertError);
    EXPECT_EQ(calc.SatConc, before);
}

TEST_F(Calculator, ReservoirFlowFailuresKeepWhatIsNotYetWritten)
{
    setInputs("40", "29.96", "0", "6", "20", "10");
    calculateForward();
    struct Case {
        const char *what;
        FloatEdit *field;
        const char *text;
        bool satConcNew;
    } cases[] = {
        {"temperature at absolute zero", calc.edtTemp, "-273.15", false},
        {"temperature below absolute zero", calc.edtTemp, "-300", false},
        {"temperature so high that e^x overflows", calc.edtTemp, "1e30", false},
        {"temperature no number", calc.edtTemp, "abc", false},
        {"reference temperature at absolute zero", calc.edtRefTemp, "-273.15", true},
        {"pressure zero", calc.edtPbar, "0", true},
        {"flow no number", calc.edtFlow, "abc", true},
    };
    for (const auto &c : cases) {
        setInputs("40", "29.96", "0", "6", "20", "10");
        // Running at 50 and then resetting the text to 40 makes a freshly written SatConc (the
        // 40-degree value) distinguishable from the kept 50-degree one. A bad temperature stops
        // the run before SatConc is written. Bad reference temperature, pressure or flow inputs
        // fail after it, so only edtSatConc changes.
        calc.edtTemp->setNumberText(QStringLiteral("50"));
        calc.CalcReservoirFlow();
        calc.edtTemp->setNumberText(QStringLiteral("40"));
        const long double satConc50 = calc.SatConc;
        const QString satConcText50 = calc.edtSatConc->text();
        c.field->setText(QString::fromLatin1(c.text));
        QStringList before = texts();
        calc.CalcReservoirFlow();
        if (c.satConcNew) {
            EXPECT_EQ(digits15(calc.SatConc), QStringLiteral("62.5101506661765")) << c.what;
            EXPECT_EQ(calc.edtSatConc->text(), QStringLiteral("6.25E+01")) << c.what;
            // edtSatConc is the last entry of texts(), the only text expected to change in these
            // cases.
            before.last() = QStringLiteral("6.25E+01");
        } else {
            EXPECT_EQ(calc.SatConc, satConc50) << c.what;
            EXPECT_EQ(calc.edtSatConc->text(), satConcText50) << c.what;
        }
        EXPECT_EQ(texts(), before) << c.what;
    }
}

TEST_F(Calculator, OutputBlocksFailOnTheirOwn)
{
    setInputs("40", "29.96", "0", "6", "20", "10");
    calculateForward();
    calc.edtUncorrectedOput->setNumberText(QStringLiteral("1"));
    calc.edtDilutedOput->setNumberText(QStringLiteral("2"));

    calc.edtSatConc->setText(QStringLiteral("x"));
    // With edtSatConc unreadable, the uncorrected output keeps its 1 while the diluted output is
    // still recomputed from 2 to 40.02. With flow and dilution flow both 0, both outputs keep
    // their texts.
    calc.CalcOutputConc();
    EXPECT_EQ(calc.edtUncorrectedOput->text(), QStringLiteral("1"));
    EXPECT_EQ(calc.edtDilutedOput->text(), QStringLiteral("40.02"));

    calc.edtSatConc->setText(QStringLiteral("6.25E+01"));
    calc.edtSaturator->setText(QStringLiteral("x"));
    calc.CalcOutputConc();
    EXPECT_EQ(calc.edtUncorrectedOput->text(), QStringLiteral("37.48"));
    EXPECT_EQ(calc.edtDilutedOput->text(), QStringLiteral("40.02"));

    calc.edtUncorrectedOput->setNumberText(QStringLiteral("1"));
    calc.edtDilutedOput->setNumberText(QStringLiteral("2"));
    calc.edtFlow->setNumberText(QStringLiteral("0"));
    calc.edtDilutionFlow->setNumberText(QStringLiteral("0"));
    calc.CalcOutputConc();
    EXPECT_EQ(calc.edtUncorrectedOput->text(), QStringLiteral("1"));
    EXPECT_EQ(calc.edtDilutedOput->text(), QStringLiteral("2"));
}

TEST_F(Calculator, ChangeHandlersOfTheResultsIgnoreTheirErrorsAndStopTheChainThere)
{
    setInputs("40", "29.96", "0", "6", "20", "10");
    calculateForward();
    calc.edtSatConc->setText(QStringLiteral("x"));
    QStringList before = texts();
    // Changing edtSatFlow starts the chain at the reservoir output, which fails on edtSatConc. The
    // handler swallows the error, and only edtSatFlow's own text changes.
    EXPECT_NO_THROW(calc.edtSatFlow->setAsFloat(7))
        << "reservoir output: the text of edtSatConc is no number";
    before[6] = calc.edtSatFlow->text();
    EXPECT_EQ(texts(), before);

    calc.edtSatConc->setText(QStringLiteral("6.25E+01"));
    calc.edtRatio->setNumberText(QStringLiteral("9"));
    calc.edtUncorrectedOput->setNumberText(QStringLiteral("0"));
    apply.setEnabled(false);
    before = texts();
    // Ratios of 0 / 0 and 5 / 0 cannot be worked out, so edtRatio keeps its 9 and Apply stays off.
    EXPECT_NO_THROW(calc.edtDilutedOput->setAsFloat(0)) << "ratio: 0 / 0";
    EXPECT_NO_THROW(calc.edtDilutedOput->setAsFloat(5)) << "ratio: 5 / 0";
    before[9] = calc.edtDilutedOput->text();
    EXPECT_EQ(texts(), before);
    EXPECT_FALSE(apply.isEnabled());

    calc.edtUncorrectedOput->setNumberText(QStringLiteral("2"));
    calc.edtDilutedOput->setAsFloat(4);
    EXPECT_EQ(calc.edtRatio->text(), QStringLiteral("2"))
        << "the chain runs again once the inputs are numbers";
    EXPECT_TRUE(apply.isEnabled());
}

TEST_F(Calculator, BackCalculationSkipsWhatItCannotWorkOutAfterWritingTheFlow)
{
    setInputs("40", "29.96", "0", "6", "20", "10");
    calculateForward();
    calc.edtRatio->setNumberText(QStringLiteral("9"));
    calc.edtUncorrectedOput->setNumberText(QStringLiteral("2"));

    // The uncorrected output cannot be worked out; the ratio is taken with the old one.
    calc.edtSatConc->setText(QStringLiteral("x"));
    calc.edtDilutedOput->setNumberText(QStringLiteral("40"));
    // The flow is still written as 6, and the ratio uses the kept uncorrected output: 40 / 2 = 20,
    // which enables Apply.
    calc.CalcRequiredFlow();
    EXPECT_EQ(calc.edtFlow->text(), QStringLiteral("6"));
    EXPECT_EQ(calc.edtUncorrectedOput->text(), QStringLiteral("2"));
    EXPECT_EQ(calc.edtRatio->text(), QStringLiteral("20"));
    EXPECT_TRUE(apply.isEnabled());

    // No dilution flow: a zero flow, a total flow of 0, and a ratio over an uncorrected output of 0.
    apply.setEnabled(false);
    calc.edtSatConc->setText(QStringLiteral("6.25E+01"));
    calc.edtUncorrectedOput->setNumberText(QStringLiteral("0"));
    calc.edtDilutionFlow->setNumberText(QStringLiteral("0"));
    // With no dilution flow, the flow and the uncorrected output become 0. The ratio 40 / 0 fails
    // quietly, so 20 stays, Apply stays off and nothing is reported.
    calc.CalcRequiredFlow();
    EXPECT_EQ(calc.edtFlow->text(), QStringLiteral("0"));
    EXPECT_EQ(calc.edtUncorrectedOput->text(), QStringLiteral("0"));
    EXPECT_EQ(calc.edtRatio->text(), QStringLiteral("20"));
    EXPECT_FALSE(apply.isEnabled());
    EXPECT_TRUE(feedback.events.isEmpty());
}

TEST_F(Calculator, WithoutAnApplyButtonTheBackCalculationStillWritesTheRatio)
{
    // PelzotCalc's calculator, with its own forward chain.
    TPelzotCalculator plain(&form);
    plain.setFeedback(&feedback);
    plain.CalcReservoirFlow();
    plain.CalcOutputConc();
    plain.edtDilutedOput->setNumberText(QStringLiteral("40"));
    plain.CalcRequiredFlow();
    EXPECT_EQ(plain.edtRatio->text(), QStringLiteral("1.07"));
    EXPECT_TRUE(feedback.events.isEmpty());
}

TEST(CalculatorFeedback, TheDefaultFeedbackIsAModalErrorBoxAndTheFocusOnTheWantedOutput)
{
    test::RecordedMessageBoxes boxes;
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    TPelzotCalculator calc(&form);
    // The calculator's fields are direct children of the form. The layout makes them visible, so
    // they can take focus.
    for (QWidget *field : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        layout->addWidget(field);
    form.show();
    QApplication::setActiveWindow(&form);
    // Focus changes take effect only in an active window, so the test stops here if the window
    // never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    calc.edtTemp->setFocus();
    QString focusWhileOpen;
    // Records where the focus is at the moment the box is shown. It must still be on edtTemp,
    // because the focus moves to the wanted output only after the box closes.
    boxes.whileOpen = [&](const MessageBoxRequest &) {
        focusWhileOpen = QApplication::focusWidget() == calc.edtTemp ? "edtTemp" : "other";
    };
    // The forward run writes the diluted output, so the wanted output comes after it.
    calc.CalcReservoirFlow();
    // A wanted output of 0 cannot be solved, so the default feedback must show one modal error
    // box.
    calc.edtDilutedOput->setNumberText(QStringLiteral("0"));
    calc.CalcRequiredFlow();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Invalid concentration value"));
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(boxes.boxes[0].modal);
    EXPECT_EQ(focusWhileOpen, QStringLiteral("edtTemp"));
    EXPECT_TRUE(calc.edtDilutedOput->hasFocus());
}
