// The inputs of PelzotCalc as a user meets them: the fixed bounds of its fields, the back-calculation
// against them, and Enter, which no default button takes.
#include "main_form_fixture.h"
#include "platform/float_edit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace pelzot;
using pelzot::test::StandaloneForm;

namespace {

// Each case opens a fresh form in manual mode. Enter in the wanted output back-calculates the
// reservoir flow against its bounds of 0 to 20. 133 needs exactly 20 and is accepted. 134 and -5
// are rejected, so Flow stays at 6.
TEST_F(StandaloneForm, WantedOutputIsBackCalculatedAgainstTheFixedReservoirFlowLimits)
{
    struct Case {
        const char *wanted;
        const char *flow;
        QStringList messages;
    };
    const Case cases[] = {
        {"133", "20", {}},
        {"134", "6", {"The calculated Flow Value is above the acceptable limit of 20"}},
        {"-5", "6", {"The calculated Flow Value is below the acceptable limit of 0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wanted);
        writeSettings({"AllowConcInput=1"});
        open();
        ASSERT_EQ(focused(), form->edtDilutedOput);
        retype(form->edtDilutedOput, QString::fromLatin1(c.wanted));
        boxes.clear();

        QTest::keyClick(form->edtDilutedOput, Qt::Key_Return);

        EXPECT_EQ(boxes.texts(), c.messages);
        EXPECT_EQ(form->edtFlow->Text(), c.flow);
        EXPECT_TRUE(form->isVisible());
        // Dropping the form lets the next case open a new one on its rewritten file.
        form.reset();
    }
}

TEST_F(StandaloneForm, TemperatureUpToOneHundredIsAcceptedAndBeyondItsBoundsWarns)
{
    struct Case {
        const char *typed;
        QStringList messages;
    };
    const Case cases[] = {
        {"100", {}},
        {"101", {"Your entered Value is above the acceptable limit of 100.0"}},
        {"29", {"Your entered Value is below the acceptable limit of 30.0"}},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        retype(form->edtTemp, QString::fromLatin1(c.typed));
        boxes.clear();

        // Tab leaves the field, which runs its bound check. 100 is accepted because the upper
        // bound is inclusive.
        QTest::keyClick(form->edtTemp, Qt::Key_Tab);

        EXPECT_EQ(boxes.texts(), c.messages);
    }
    // A final valid 100 raises the saturation concentration from 6.25E+01 to 2.37E+03.
    retype(form->edtTemp, QStringLiteral("100"));
    QTest::keyClick(form->edtTemp, Qt::Key_Tab);
    EXPECT_EQ(form->edtSatConc->text(), "2.37E+03");
}

// Enter in the dilution flow moves the focus past Close onto About. A second Enter opens the about
// box and neither closes nor saves.
TEST_F(StandaloneForm, EnterInTheDilutionFlowRecalculatesAndMovesOverCloseToAboutWhichTheNextEnterOpens)
{
    open();
    retype(form->edtDilutionFlow, QStringLiteral("5"));

    QTest::keyClick(form->edtDilutionFlow, Qt::Key_Return);

    EXPECT_EQ(focused(), form->btnAbout);
    EXPECT_NE(form->edtDilutedOput->Text(), "40.02");
    EXPECT_TRUE(boxes.boxes.empty());

    QTest::keyClick(focused(), Qt::Key_Return);

    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Information");
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(QFile::exists(settingsFile())) << "nothing closed, nothing saved";
}

TEST_F(StandaloneForm, EnterInAnInputFieldRunsItsRecalculationAndMovesOnSinceNoButtonIsDefault)
{
    open();
    retype(form->edtTemp, QStringLiteral("50"));

    QTest::keyClick(form->edtTemp, Qt::Key_Return);

    // No push button is default, so the field itself takes Enter: it recalculates and hands the
    // focus on to edtFlow.
    EXPECT_EQ(focused(), form->edtFlow);
    EXPECT_NE(form->edtSatConc->text(), "6.25E+01");
    EXPECT_TRUE(form->isVisible());
    for (const QPushButton *button : form->findChildren<QPushButton *>())
        EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
}

} // namespace
