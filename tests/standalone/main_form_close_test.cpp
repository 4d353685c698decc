// Every close of the window by the user recalculates and saves; a close whose recalculation or save
// fails is refused with the error box, and the window stays open.
#include "main_form_fixture.h"
#include "platform/event_guard.h"
#include "platform/float_edit.h"
#include "support/write_protection.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

using namespace pelzot;
using pelzot::test::defaultSettingsFile;
using pelzot::test::StandaloneForm;

namespace {

// The close writes every key in a fixed order with CRLF line ends, byte for byte equal to
// defaultSettingsFile.
TEST_F(StandaloneForm, FirstStartWithoutFileShowsTheDefaultsAndTheFirstCloseWritesEveryKey)
{
    open();
    EXPECT_EQ(form->edtTemp->Text(), "40");
    EXPECT_EQ(form->edtFlow->Text(), "6");
    EXPECT_EQ(form->edtDilutionFlow->Text(), "10");
    EXPECT_EQ(form->edtPbar->Text(), "29.96");
    EXPECT_EQ(form->edtDp->Text(), "0");
    EXPECT_EQ(form->edtRefTemp->Text(), "20");
    EXPECT_EQ(form->edtSatConc->text(), "6.25E+01");
    EXPECT_EQ(form->edtSatFlow->Text(), "6.407207");
    EXPECT_EQ(form->edtSaturator->Text(), "400.45");
    EXPECT_EQ(form->edtUncorrectedOput->Text(), "37.48");
    EXPECT_EQ(form->edtDilutedOput->Text(), "40.02");
    EXPECT_EQ(form->edtRatio->Text(), "1.07");
    EXPECT_FALSE(form->cbxAllowInput->isChecked());
    EXPECT_FALSE(QFile::exists(settingsFile())) << "starting creates no file";

    QTest::mouseClick(form->btnClose, Qt::LeftButton);

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(settingsBytes(), defaultSettingsFile());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(StandaloneForm, EnterRightAfterStartClosesTheWindowAndSaves)
{
    writeSettings({"Temp=50", "Flow=8"});
    open();
    // With manual input off, Close has the focus after start, so Enter presses it.
    ASSERT_EQ(focused(), form->btnClose);

    QTest::keyClick(focused(), Qt::Key_Return);

    EXPECT_FALSE(form->isVisible());
    const QByteArray saved = settingsBytes();
    EXPECT_TRUE(saved.contains("Temp=50\r\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("Flow=8\r\n")) << saved.constData();
    // The saved outputs are the ones shown at close, calculated from the file's Temp and Flow.
    EXPECT_TRUE(saved.contains("DilutedOput=" + form->edtDilutedOput->Text().toLatin1() + "\r\n"));
    EXPECT_TRUE(saved.contains("ReservoirOput=" + form->edtSatConc->text().toLatin1() + "\r\n"));
    EXPECT_NE(form->edtDilutedOput->Text(), "40.02") << "the results are those of the file's inputs";
}

// Halving the dilution flow from 10 to 5 about doubles the diluted output, from 40.02 to 79.99.
// Input and output sit next to each other in the file.
TEST_F(StandaloneForm, CloseRecalculatesWhatWasTypedBeforeItSaves)
{
    open();
    retype(form->edtDilutionFlow, QStringLiteral("5"));

    // The title bar's close does not take the focus, so the field is not left; the close's own
    // recalculation still sees the typed value.
    closeByTitleBar();

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->edtDilutedOput->Text(), "79.99");
    EXPECT_TRUE(settingsBytes().contains("DilutionFlow=5\r\nDilutedOput=79.99\r\n"))
        << settingsBytes().constData();
}

TEST_F(StandaloneForm, CloseByTheTitleBarKeepsAValueBeyondTheBoundsOfTheFocusedField)
{
    open();
    // 120 is above edtTemp's upper bound of 100, yet it is saved as typed.
    retype(form->edtTemp, QStringLiteral("120"));

    closeByTitleBar();

    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(boxes.boxes.empty()) << "the field was not left, so its bound check did not run";
    EXPECT_TRUE(settingsBytes().contains("Temp=120\r\n")) << settingsBytes().constData();
}

// In manual mode the wanted output is back-calculated into a flow. 134 would need a flow above 20,
// so the message appears and Flow keeps 6. The close still goes on and saves the wanted 134.
TEST_F(StandaloneForm, ClosingInManualModeWithARejectedWantedOutputShowsTheMessageThenSavesTheOldFlow)
{
    writeSettings({"AllowConcInput=1"});
    open();
    ASSERT_EQ(focused(), form->edtDilutedOput);
    retype(form->edtDilutedOput, QStringLiteral("134"));

    closeByTitleBar();

    EXPECT_EQ(boxes.texts(), QStringList{"The calculated Flow Value is above the acceptable limit of 20"});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->edtFlow->Text(), "6");
    const QByteArray saved = settingsBytes();
    EXPECT_TRUE(saved.contains("Flow=6\r\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("DilutedOput=134\r\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("AllowConcInput=1\r\n")) << saved.constData();
}

// A reference temperature of -273.15 makes manual mode's recalculation fail with the division
// error. The close is refused and the file untouched, twice over, so a refusal does not let the
// next close through.
TEST_F(StandaloneForm, ClosingInManualModeWithAnAbsoluteZeroReferenceIsRefusedUntilTheInputChanges)
{
    writeSettings({"RefTemp=-273.15", "AllowConcInput=1"});
    const QByteArray before = settingsBytes();
    open();

    for (int attempt = 0; attempt < 2; ++attempt) {
        boxes.clear();
        closeByTitleBar();
        EXPECT_EQ(boxes.texts(), QStringList{"Floating point division by zero."}) << "attempt " << attempt;
        EXPECT_TRUE(form->isVisible()) << "attempt " << attempt;
        EXPECT_EQ(settingsBytes(), before) << "attempt " << attempt;
    }

    // Switching to the second tab shows edtRefTemp so it can take the focus for retyping.
    form->TabSet1->setCurrentIndex(1);
    retype(form->edtRefTemp, QStringLiteral("20"));
    boxes.clear();
    QTest::mouseClick(form->btnClose, Qt::LeftButton);

    EXPECT_TRUE(boxes.boxes.empty()) << boxes.texts().join('\n').toStdString();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(settingsBytes().contains("RefTemp=20\r\n")) << settingsBytes().constData();
}

TEST_F(StandaloneForm, ReadOnlySettingsFileRefusesEveryCloseWithItsPathAndClosesOnceWritable)
{
    writeSettings({"Temp=45"});
    const QByteArray before = settingsBytes();
    open();
    {
        // The protection is scoped: the file becomes writable again when the block ends. Where it
        // cannot be set, the test is skipped.
        const test::WriteProtection protection(settingsFile());
        if (!protection.active())
            GTEST_SKIP() << "cannot make the file unwritable here";
        for (int attempt = 0; attempt < 2; ++attempt) {
            boxes.clear();
            QTest::mouseClick(form->btnClose, Qt::LeftButton);
            ASSERT_EQ(boxes.boxes.size(), 1u) << "attempt " << attempt;
            // The message names the file's full path and uses the application title as caption.
            EXPECT_EQ(boxes.boxes[0].text, "Unable to write to " + settingsFile() + ".");
            EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Error);
            EXPECT_EQ(boxes.boxes[0].caption, applicationTitle());
            EXPECT_TRUE(form->isVisible()) << "attempt " << attempt;
            EXPECT_EQ(settingsBytes(), before) << "attempt " << attempt;
        }
    }
    boxes.clear();

    QTest::mouseClick(form->btnClose, Qt::LeftButton);

    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(form->isVisible());
    // Once the file is writable, the close keeps the file's Temp and adds AllowConcInput=0, a key
    // the file lacked.
    EXPECT_TRUE(settingsBytes().contains("Temp=45\r\n")) << settingsBytes().constData();
    EXPECT_TRUE(settingsBytes().contains("AllowConcInput=0\r\n")) << settingsBytes().constData();
}

TEST_F(StandaloneForm, FileWrittenByPelzotCalcMbKeepsItsSkinHueAndGivesItsInputsAndManualFlag)
{
    writeSettings({"Temp=35", "Pbar=30", "Dp=1", "Flow=4", "RefTemp=25", "DilutionFlow=12", "DilutedOput=9",
                   "ReservoirOput=4.5E+01", "AllowConcInput=1", "SkinHue=0x40", "[Other]", "Key=1"});
    open();
    EXPECT_EQ(form->edtTemp->Text(), "35");
    EXPECT_EQ(form->edtPbar->Text(), "30");
    EXPECT_EQ(form->edtDp->Text(), "1");
    EXPECT_EQ(form->edtFlow->Text(), "4");
    EXPECT_EQ(form->edtRefTemp->Text(), "25");
    EXPECT_EQ(form->edtDilutionFlow->Text(), "12");
    EXPECT_TRUE(form->cbxAllowInput->isChecked());
    // The manual flag from the file puts the first focus on the wanted output instead of Close.
    EXPECT_EQ(focused(), form->edtDilutedOput);

    QTest::mouseClick(form->btnClose, Qt::LeftButton);

    EXPECT_FALSE(form->isVisible());
    const QByteArray saved = settingsBytes();
    // Keys the form does not use, and other sections, are kept after the form's own keys in their
    // order.
    EXPECT_TRUE(saved.contains("AllowConcInput=1\r\nSkinHue=0x40\r\n[Other]\r\nKey=1\r\n"))
        << saved.constData();
    EXPECT_TRUE(saved.contains("Temp=35\r\n")) << saved.constData();
}

// Keys are read in order until one is refused. Pbar keeps the raw text and Flow is never read. The
// start-up calculation is skipped, so the diluted output shows 40.51 and not 40.02.
TEST_F(StandaloneForm, NumberTextTheFieldRejectsAtStartShowsTheErrorAndTheWindowOpensWithTheDesignValues)
{
    writeSettings({"Pbar=abc", "Flow=9"});
    open();

    EXPECT_EQ(boxes.texts(), QStringList{"'abc' is not a valid floating point value."});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->edtPbar->Text(), "abc");
    EXPECT_EQ(form->edtFlow->Text(), "6") << "keys after the rejected one are not read";
    EXPECT_EQ(form->edtDilutedOput->Text(), "40.51") << "the start-up calculation did not run";
}

} // namespace
