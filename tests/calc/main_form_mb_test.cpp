/*
 * GoogleTest cases that drive the main calculator form through its widgets and check what it
 * shows, saves and reports: the start-up reading of the settings file, the Apply, Close, About and
 * Default buttons, Enter and Tab in the inputs, the temperature bounds, and the manual-input mode
 * that swaps which field is writable. MainFormMbShown keeps the message-box recorder `boxes` and
 * wraps the saturator-flow change handler to log the temperature each forward run used.
 * RealMessageBoxes removes the recorder so real QMessageBox windows open. It polls for each box
 * with a timer that must be started before the action that opens the box, because a modal box runs
 * its own event loop.
 */
#include "calc/about_box.h"
#include "main_form_mb_fixture.h"
#include "platform/event_guard.h"
#include "platform/float_edit.h"
#include "platform/message_boxes.h"
#include "platform/skin_engine.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <algorithm>

using namespace pelzot;
using pelzot::test::MainFormMb;
using pelzot::test::press;
using pelzot::test::type;

namespace {

// Gathers the current text of each field in the given order, so a row of fields can be compared
// against one expected list.
QStringList texts(std::initializer_list<QLineEdit *> fields)
{
    QStringList shown;
    for (QLineEdit *field : fields)
        shown << field->text();
    return shown;
}

} // namespace

class MainFormMbShown : public MainFormMb {
protected:
    // The temperature text each forward run of the reservoir-flow step worked with, seen through
    // the change of its result.
    void watchReservoirFlowRuns()
    {
        // The handler installed before is captured so the wrapper still runs it. Calling this
        // again wraps the current wrapper, so each change then appends one entry per call.
        auto original = form->edtSatFlow->OnChange;
        form->edtSatFlow->OnChange = [this, original] {
            // The text is taken before the original handler runs, so it is the temperature as it
            // stands when the result changes.
            reservoirFlowRuns << form->edtTemp->text();
            original();
        };
    }
    // These are the six computed fields in a fixed order, and every expected result list below
    // follows that order.
    QStringList allResults() const
    {
        return texts({form->edtSatConc, form->edtSatFlow, form->edtSaturator, form->edtUncorrectedOput,
                      form->edtDilutedOput, form->edtRatio});
    }

    // Only the wrapper from watchReservoirFlowRuns appends here, and tests that reuse it clear it
    // themselves.
    QStringList reservoirFlowRuns;
};

TEST_F(MainFormMbShown, StartWithoutSettingsFileShowsTheDefaultsAndTheirResults)
{
    open();
    // With no settings file, every input shows its built-in default and the results are those
    // defaults run through the forward calculation.
    EXPECT_EQ(texts({form->edtTemp, form->edtFlow, form->edtDilutionFlow, form->edtPbar, form->edtDp,
                     form->edtRefTemp}),
              (QStringList{"40", "6", "10", "29.96", "0", "20"}));
    EXPECT_EQ(allResults(), (QStringList{"6.25E+01", "6.407207", "400.45", "37.48", "40.02", "1.07"}));
    EXPECT_FALSE(form->btnApply->isEnabled()) << "Apply is disabled after the start-up calculation";
    EXPECT_FALSE(form->cbxAllowInput->isChecked());
    EXPECT_TRUE(form->edtDilutedOput->ReadOnly());
    EXPECT_EQ(focused(), form->btnClose);
    EXPECT_EQ(form->kit.LastTempSetPoint, 40.0);
    EXPECT_EQ(form->SkinHueSetting, 132);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(QFile::exists(settingsFile())) << "reading never creates the file";
}

// Each case writes its own settings lines and builds a fresh form without showing it, then reads
// the set points and hue the form kept. "DilutionFlow=12,5" gives 12.5, so a comma is taken as the
// decimal mark. "TEMP = 45 " gives 45, so the key's case and the spaces around it do not matter.
// "Flow=abc" leaves every set point and the hue at 0 rather than at the defaults.
TEST_F(MainFormMbShown, StartTakesTheLastAppliedSetPointsAndTheHueFromTheSavedInputs)
{
    const struct Case {
        QStringList lines;
        double temp, flow, dilutionFlow;
        int hue;
    } cases[] = {
        {{"Temp=35.26", "Flow=7.25", "DilutionFlow=12,5", "SkinHue=200"}, 35.26, 7.25, 12.5, 200},
        {{"TEMP = 45 ", "SkinHue=0x84"}, 45.0, 6.0, 10.0, 132},
        {{"SkinHue=$84"}, 40.0, 6.0, 10.0, 132},
        {{"SkinHue=blue"}, 40.0, 6.0, 10.0, 132},
        {{"Flow=abc", "SkinHue=200"}, 0.0, 0.0, 0.0, 0},
        {{"SkinHue="}, 40.0, 6.0, 10.0, 132},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.join(' ').toStdString());
        writeSettings(c.lines);
        // Assigning a new form destroys the previous one, so each case starts from a form that
        // read only its own lines.
        form = std::make_unique<TfrmPelzotCalc>(settingsFile());
        EXPECT_EQ(form->kit.LastTempSetPoint, c.temp);
        EXPECT_EQ(form->kit.LastRFSetPoint, c.flow);
        EXPECT_EQ(form->kit.LastDFSetPoint, c.dilutionFlow);
        EXPECT_EQ(form->SkinHueSetting, c.hue) << "a rejected input ends the reading before the hue";
    }
}

// Saved manual input opens with the wanted output writable and the reservoir flow read-only,
// without enabling Apply.
TEST_F(MainFormMbShown, StartWithManualInputSavedOpensInManualModeWithTheFocusOnTheWantedOutput)
{
    writeSettings({"AllowConcInput=1"});
    open();
    EXPECT_TRUE(form->cbxAllowInput->isChecked());
    EXPECT_FALSE(form->edtDilutedOput->ReadOnly());
    EXPECT_TRUE(form->edtFlow->ReadOnly());
    EXPECT_EQ(focused(), form->edtDilutedOput);
    EXPECT_FALSE(form->btnApply->isEnabled());
}

TEST_F(MainFormMbShown, SettingsFileWithATemperatureThatIsNoNumberShowsTheErrorAndTheDesignValues)
{
    // A temperature that is not a number stops the reading at that key. The later Pbar line
    // therefore has no effect, and SkinHue stays 0.
    writeSettings({"Temp=abc", "Pbar=30.5", "SkinHue=200"});
    open();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("'abc' is not a valid floating point value."));
    EXPECT_EQ(boxes.boxes[0].caption, applicationTitle());
    EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(form->isVisible()) << "the form is shown all the same";
    EXPECT_EQ(form->edtTemp->text(), QStringLiteral("abc"));
    EXPECT_EQ(form->edtPbar->text(), QStringLiteral("29.96")) << "the keys after Temp are not read";
    // These results differ from the default start, although every input except the temperature
    // shows its default.
    EXPECT_EQ(allResults(), (QStringList{"6.25E+01", "6.485100", "405.4", "37.48", "40.51", "1.08"}));
    EXPECT_FALSE(form->btnApply->isEnabled());
    EXPECT_EQ(form->SkinHueSetting, 0);
}

TEST_F(MainFormMbShown, ApplyWithoutConnectionRecalculatesSavesAndIsEnabledAgain)
{
    open();
    // Leaving the temperature with Tab runs the forward chain. That changes the diluted output,
    // and the change is what enables Apply.
    type(form->edtTemp, QStringLiteral("45"));
    press(Qt::Key_Tab);
    ASSERT_TRUE(form->btnApply->isEnabled()) << "a changed diluted output enables Apply";
    QTest::mouseClick(form->btnApply, Qt::LeftButton);
    const QString saved = settingsText();
    // The saved file uses CRLF line ends, and the diluted output is saved as currently shown.
    EXPECT_TRUE(saved.contains(QStringLiteral("Temp=45\r\n")));
    EXPECT_TRUE(saved.contains(QStringLiteral("DilutedOput=") + form->edtDilutedOput->text()));
    EXPECT_TRUE(saved.contains(QStringLiteral("AllowConcInput=0")));
    EXPECT_TRUE(form->btnApply->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MainFormMbShown, ApplyWhoseSaveFailsShowsTheErrorLeavesApplyDisabledAndTakesTheBusyCursorBack)
{
    // The file lies in a subfolder that the test never creates, so the save cannot write it.
    form = std::make_unique<TfrmPelzotCalc>(folder.filePath(QStringLiteral("missing/Pelzot.ini")));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Apply is enabled by hand because nothing was edited to enable it.
    form->btnApply->setEnabled(true);
    bool disabledWhileShown = false;
    // The recorder calls this while the error is "open", which shows that Apply is already
    // disabled at that moment and not only afterwards.
    boxes.whileOpen = [&](const MessageBoxRequest &) { disabledWhileShown = !form->btnApply->isEnabled(); };
    QTest::mouseClick(form->btnApply, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Unable to write to ") +
                                       folder.filePath(QStringLiteral("missing/Pelzot.ini")) + ".");
    EXPECT_TRUE(disabledWhileShown);
    EXPECT_FALSE(form->btnApply->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainFormMbShown, CloseEndsTheWindowAndSavesNothing)
{
    // The temperature is edited but never confirmed, and Close must not write it out.
    open();
    type(form->edtTemp, QStringLiteral("45"));
    QTest::mouseClick(form->btnClose, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

TEST_F(MainFormMbShown, AboutIsAnInformationBoxThatLeavesTheMainWindowUsable)
{
    open();
    QTest::mouseClick(form->btnAbout, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Information);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Information"));
    EXPECT_FALSE(boxes.boxes[0].modal);
    // The about text has exactly two line breaks, so three lines.
    EXPECT_EQ(boxes.boxes[0].text.count(QLatin1Char('\n')), 2) << "three lines";
    EXPECT_EQ(boxes.boxes[0].text, aboutText());
}

// On Enter, the temperature handler first runs the reservoir-flow step with the typed 40.25. It
// then rewrites the field to one decimal, 40.3, which runs the step a second time, and finally
// moves the focus to the reservoir flow.
TEST_F(MainFormMbShown, EnterInTheTemperatureRunsTheReservoirFlowWithTheTypedTextThenWithTheShownOne)
{
    open();
    watchReservoirFlowRuns();
    type(form->edtTemp, QStringLiteral("40.25"));
    press(Qt::Key_Return);
    EXPECT_EQ(reservoirFlowRuns, (QStringList{"40.25", "40.3"}));
    EXPECT_EQ(form->edtTemp->text(), QStringLiteral("40.3"));
    EXPECT_EQ(focused(), form->edtFlow);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MainFormMbShown, EnterWithApplyEnabledClicksApplyAndLeavesTheFieldAsTyped)
{
    open();
    // With Apply enabled, Enter in an input is taken as a click on Apply. The 70.04 typed here
    // lies above the bound of 60, yet it is saved without a warning.
    form->btnApply->setEnabled(true);
    type(form->edtTemp, QStringLiteral("70.04"));
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), form->edtTemp);
    EXPECT_EQ(form->edtTemp->text(), QStringLiteral("70.04")) << "neither re-formatted nor bound-checked";
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(settingsText().contains(QStringLiteral("Temp=70.04\r\n"))) << "Apply ran";
}

TEST_F(MainFormMbShown, EnterWithShiftGoesToTheFieldAndNotToApply)
{
    open();
    form->btnApply->setEnabled(true);
    watchReservoirFlowRuns();
    type(form->edtTemp, QStringLiteral("45"));
    // Shift keeps Enter from reaching Apply, so the field's own key handling runs instead.
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(reservoirFlowRuns.value(0), QStringLiteral("45")) << "the key handler ran";
    EXPECT_FALSE(QFile::exists(settingsFile())) << "Apply did not run";
}

TEST_F(MainFormMbShown, EnterOnAFocusedButtonClicksThatButtonAndElsewhereClicksApply)
{
    open();
    form->btnApply->setEnabled(true);
    // Enter on a focused button clicks that button, here About. No settings file appears, so Apply
    // did not run.
    form->btnAbout->setFocus();
    press(Qt::Key_Return);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Information"));
    EXPECT_FALSE(QFile::exists(settingsFile()));

    // The recorded About box is not cleared. This second step checks only that a settings file now
    // exists.
    form->cbxAllowInput->setFocus();
    press(Qt::Key_Return);
    EXPECT_TRUE(QFile::exists(settingsFile())) << "Enter on the check box clicks Apply";
}

TEST_F(MainFormMbShown, EnterInTheDilutionFlowRecalculatesAndMovesOverCloseToTheApplyItEnabled)
{
    open();
    // With the default inputs the diluted output was 40.02, and raising the dilution flow from 10
    // to 12 lowers it to 33.35. Because Apply is now enabled, the focus skips past Close and lands
    // on Apply.
    type(form->edtDilutionFlow, QStringLiteral("12"));
    press(Qt::Key_Return);
    EXPECT_EQ(form->edtDilutedOput->text(), QStringLiteral("33.35"));
    EXPECT_TRUE(form->btnApply->isEnabled());
    EXPECT_EQ(focused(), form->btnApply);
}

TEST_F(MainFormMbShown, LeavingAnInputByClickingIntoTheDilutedOutputLeavesRatioAndApplyAlone)
{
    open();
    type(form->edtTemp, QStringLiteral("45"));
    // A mouse click moves the focus out of the temperature without Enter or Tab. The forward chain
    // still runs, but the ratio and Apply keep their start-up state.
    QTest::mouseClick(form->edtDilutedOput, Qt::LeftButton);
    ASSERT_EQ(focused(), form->edtDilutedOput);
    EXPECT_NE(form->edtDilutedOput->text(), QStringLiteral("40.02")) << "the forward chain ran";
    EXPECT_EQ(form->edtRatio->text(), QStringLiteral("1.07"));
    EXPECT_FALSE(form->btnApply->isEnabled());
}

// The bounds are inclusive: 60 and 30 pass and move the focus on. 70 and an empty field, which
// shows as 0, each give one warning and keep the focus on the temperature. In every case the shown
// value is kept and is the one used by the reservoir-flow step.
TEST_F(MainFormMbShown, LeavingTheTemperatureOutsideItsBoundsWarnsKeepsTheValueAndReturnsTheFocus)
{
    struct Case {
        const char *typed;
        const char *shown;
        const char *message;
    } cases[] = {
        {"70", "70", "Your entered Value is above the acceptable limit of 60.0"},
        {"", "0", "Your entered Value is below the acceptable limit of 30.0"},
        {"60", "60", nullptr},
        {"30", "30", nullptr},
    };
    open();
    for (const Case &c : cases) {
        boxes.clear();
        // The watcher is installed again on every pass, so the wrappers nest and each change adds
        // several entries. Clearing the list first means the first entry always belongs to this
        // pass, and only that entry is read.
        watchReservoirFlowRuns();
        reservoirFlowRuns.clear();
        type(form->edtTemp, QString::fromLatin1(c.typed));
        press(Qt::Key_Tab);
        EXPECT_EQ(form->edtTemp->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(reservoirFlowRuns.value(0), QString::fromLatin1(c.shown))
            << "the exit handler uses the value";
        if (c.message) {
            EXPECT_EQ(boxes.texts(), QStringList{QString::fromLatin1(c.message)});
            EXPECT_EQ(focused(), form->edtTemp) << c.typed;
        } else {
            EXPECT_TRUE(boxes.boxes.empty()) << c.typed;
            EXPECT_EQ(focused(), form->edtFlow) << c.typed;
        }
    }
}

TEST_F(MainFormMbShown, ManualInputSwapsTheWritableFieldAndTheTabStopsWithoutRecalculating)
{
    open();
    watchReservoirFlowRuns();
    const QStringList results = allResults();
    // Switching manual input on makes the reservoir flow read-only with the read-only colour. The
    // wanted output becomes writable with a different colour and takes the focus.
    QTest::mouseClick(form->cbxAllowInput, Qt::LeftButton, {}, QPoint(6, 8));
    ASSERT_TRUE(form->cbxAllowInput->isChecked());
    EXPECT_FALSE(form->edtDilutedOput->ReadOnly());
    EXPECT_TRUE(form->edtFlow->ReadOnly());
    EXPECT_EQ(focused(), form->edtDilutedOput);
    EXPECT_FALSE(form->btnApply->isEnabled());
    EXPECT_EQ(form->edtFlow->palette().color(QPalette::Base), form->edtFlow->ColorRO());
    EXPECT_NE(form->edtDilutedOput->palette().color(QPalette::Base), form->edtDilutedOput->ColorRO());
    form->edtTemp->setFocus();
    // Tab skips the read-only reservoir flow and goes from the temperature straight to the
    // dilution flow.
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), form->edtDilutionFlow) << "Tab passes over the reservoir flow";
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), form->edtDilutedOput);

    // Switching manual input off leaves the focus on the check box. Neither switch runs any
    // calculation, so the first five results are unchanged and no reservoir-flow run is logged.
    QTest::mouseClick(form->cbxAllowInput, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_FALSE(form->cbxAllowInput->isChecked());
    EXPECT_TRUE(form->edtDilutedOput->ReadOnly());
    EXPECT_FALSE(form->edtFlow->ReadOnly());
    EXPECT_EQ(focused(), form->cbxAllowInput);
    EXPECT_EQ(allResults().mid(0, 5), results.mid(0, 5)) << "switching recalculates nothing";
    EXPECT_TRUE(reservoirFlowRuns.isEmpty());
}

TEST_F(MainFormMbShown, EnterInTheWantedOutputBackCalculatesOnceAndMovesToTheCheckBox)
{
    writeSettings({"AllowConcInput=1"});
    open();
    // Entering a wanted output of 20 back-calculates the reservoir flow (3), the uncorrected
    // output (18.74) and the ratio (1.07). It then enables Apply, moves to the check box and
    // leaves EnterHandled false.
    type(form->edtDilutedOput, QStringLiteral("20"));
    press(Qt::Key_Return);
    EXPECT_EQ(texts({form->edtFlow, form->edtUncorrectedOput, form->edtRatio}),
              (QStringList{"3", "18.74", "1.07"}));
    EXPECT_TRUE(form->btnApply->isEnabled());
    EXPECT_EQ(focused(), form->cbxAllowInput);
    EXPECT_FALSE(form->EnterHandled);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MainFormMbShown, RejectedWantedOutputIsReportedOnceAndTheFocusComesBack)
{
    writeSettings({"AllowConcInput=1"});
    open();
    // Return and Tab must each give the same single warning for 134. The focus comes back,
    // EnterHandled is reset, and the reservoir flow keeps 6.
    for (Qt::Key confirm : {Qt::Key_Return, Qt::Key_Tab}) {
        boxes.clear();
        type(form->edtDilutedOput, QStringLiteral("134"));
        press(confirm);
        // The short wait lets queued events run, so a second box raised by the focus change would
        // be recorded and counted.
        QTest::qWait(20);
        EXPECT_EQ(boxes.texts(), QStringList{"The calculated Flow Value is above the acceptable limit of 20"})
            << confirm;
        EXPECT_EQ(focused(), form->edtDilutedOput) << confirm;
        EXPECT_FALSE(form->EnterHandled) << confirm;
        EXPECT_EQ(form->edtFlow->text(), QStringLiteral("6")) << "nothing written";
    }
    boxes.clear();
    // The rejection leaves nothing that blocks the next try: leaving the field again
    // back-calculates again and warns once more.
    press(Qt::Key_Tab);
    EXPECT_EQ(boxes.boxes.size(), 1u) << "the next leaving back-calculates again";
}

TEST_F(MainFormMbShown, DefaultInManualModeRestoresTheInputsAndOverwritesTheWantedOutput)
{
    writeSettings({"Temp=50", "Flow=8", "AllowConcInput=1"});
    open();
    type(form->edtDilutedOput, QStringLiteral("20"));
    // The Default button is reached only after the second tab is selected.
    QTest::mouseClick(form->TabSet1, Qt::LeftButton, {}, form->TabSet1->tabRect(1).center());
    QTest::mouseClick(form->btnDefault, Qt::LeftButton);
    // Default puts back the built-in inputs instead of the saved 50 and 8. It replaces the typed
    // wanted output with the forward result of those defaults and keeps manual mode, and it writes
    // nothing to the file.
    EXPECT_EQ(texts({form->edtTemp, form->edtFlow, form->edtDilutionFlow, form->edtPbar, form->edtDp,
                     form->edtRefTemp}),
              (QStringList{"40", "6", "10", "29.96", "0", "20"}));
    EXPECT_EQ(form->edtDilutedOput->text(), QStringLiteral("40.02")) << "the forward result";
    EXPECT_TRUE(form->cbxAllowInput->isChecked());
    EXPECT_TRUE(form->edtFlow->ReadOnly());
    EXPECT_FALSE(settingsText().contains(QStringLiteral("Temp=40"))) << "nothing saved";
}

TEST_F(MainFormMbShown, EnterInTheDilutedOutputWithManualInputOffCalculatesNothing)
{
    open();
    watchReservoirFlowRuns();
    const QStringList results = allResults();
    // With manual input off the diluted output is read-only but can still take the focus by a
    // click.
    QTest::mouseClick(form->edtDilutedOput, Qt::LeftButton);
    ASSERT_EQ(focused(), form->edtDilutedOput);
    press(Qt::Key_Return);
    EXPECT_EQ(allResults(), results);
    EXPECT_NE(focused(), form->edtDilutedOput) << "the focus moves on";
    EXPECT_TRUE(boxes.boxes.empty());
}

// The real boxes: no recorder, the box is found and closed while it is open.
class RealMessageBoxes : public MainFormMb {
protected:
    // Passing null removes the recorder, so errors and information go to real Qt message boxes.
    void SetUp() override { setMessagePresenter(nullptr); }

    // closeNextBox fills these fields while the box is open.
    struct SeenBox {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        // This is true only when the form exists, is enabled and the box is non-modal.
        bool mainWindowEnabled = false;
        // Whether every line of the text fits the width of the box's text, so that none is wrapped.
        bool linesFit = false;
    };

    // Uses the label Qt names qt_msgbox_label and compares each line's pixel width with the
    // label's content width. With no such label the result is false.
    static bool linesFit(const QMessageBox &box)
    {
        const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (!label)
            return false;
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        return std::all_of(lines.begin(), lines.end(), [label](const QString &line) {
            return label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width();
        });
    }

    // Looks for the open message box every few milliseconds, notes what it shows, then runs
    // whileOpen and presses its OK button.
    void closeNextBox(std::function<void()> whileOpen = {})
    {
        // The timer fires inside whatever event loop is running, including the one a modal box
        // starts. Until a visible QMessageBox appears it keeps polling every 10 ms.
        auto *poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, qApp, [this, poll, whileOpen] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(window);
                if (!box || !box->isVisible())
                    continue;
                // Stopping the timer ends the polling. Its deletion is deferred because this code
                // is running inside the timer's own timeout.
                poll->deleteLater();
                poll->stop();
                seen.title = box->windowTitle();
                seen.text = box->text();
                seen.icon = box->icon();
                for (QAbstractButton *button : box->buttons())
                    seen.buttons << button->text().remove(QLatin1Char('&'));
                seen.mainWindowEnabled = form && form->isEnabled() && box->windowModality() == Qt::NonModal;
                seen.linesFit = linesFit(*box);
                if (whileOpen)
                    whileOpen();
                // Clicking OK ends the box and returns control to the code that opened it.
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                return;
            }
        });
        poll->start(10);
    }

    SeenBox seen;
};

TEST_F(RealMessageBoxes, DefaultErrorBoxIsAQtMessageBoxWithTheProgramTitleTheErrorIconAndOneOk)
{
    writeSettings({"Temp=abc"});
    // The polling must start before the form is built, because the error box opens inside the
    // constructor.
    closeNextBox();
    form = std::make_unique<TfrmPelzotCalc>(settingsFile());
    EXPECT_EQ(seen.title, applicationTitle());
    EXPECT_EQ(seen.title, QStringLiteral("Calc_main_form_mb_test"));
    EXPECT_EQ(seen.text, QStringLiteral("'abc' is not a valid floating point value."));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
}

TEST_F(RealMessageBoxes, AboutBoxIsAnInformationBoxWhileTheMainWindowStaysUsable)
{
    open();
    // While the box is open, the callback clicks the second tab of the main window. The check
    // after the box closes shows whether that click was taken.
    closeNextBox(
        [this] { QTest::mouseClick(form->TabSet1, Qt::LeftButton, {}, form->TabSet1->tabRect(1).center()); });
    QTest::mouseClick(form->btnAbout, Qt::LeftButton);
    EXPECT_EQ(seen.title, QStringLiteral("Information"));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
    EXPECT_TRUE(seen.mainWindowEnabled);
    EXPECT_EQ(form->TabSet1->currentIndex(), 1) << "the main window took a click while the box was open";
    EXPECT_TRUE(seen.linesFit) << "a line of the acknowledgement is wrapped";
}
