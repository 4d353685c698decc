/*
 * Checks FloatEdit, a line edit for numbers, in two groups. The FloatEditValue tests use a lone
 * field: AsFloat converts the text shown right now, and setAsFloat and setNumberText show the
 * number rounded to DecimalPlaces. Those writes run OnChange only when the shown text changes. The
 * FloatEditWindow tests put three fields and a button in an active window and send real keys. They
 * follow the order of OnChange, OnExit and OnKeyDown calls in a log, covering bounds checks on
 * leaving, Enter handling and which keys are let through.
 */
#include "platform/errors.h"
#include "platform/event_guard.h"
#include "platform/float_edit.h"
#include "support/recorded_message_boxes.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <limits>

using namespace pelzot;

namespace {

// A shown, active window with three fields and a button, in that tab order; every event of the
// fields is written to a log with the field's name, its text and the field holding the focus.
class FloatEditWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        for (const char *name : {"first", "second", "third"}) {
            auto *field = new FloatEdit(&window);
            field->setObjectName(QString::fromLatin1(name));
            // One decimal with trailing zeroes trimmed, so "40" stays "40" while a typed 40.25
            // becomes 40.3 on leaving.
            field->setDecimalPlaces(1);
            field->setTrimTrailingZeroes(true);
            field->setNumberText(QStringLiteral("40"));
            layout->addWidget(field);
            // Handlers are attached after the first text is written, so that write never reaches
            // the log.
            logEvents(field);
        }
        button = new QPushButton(QStringLiteral("Button"), &window);
        layout->addWidget(button);
        // Looked up by index among the window's FloatEdit children, which are exactly the three
        // made above.
        first = field(0);
        second = field(1);
        third = field(2);
        window.show();
        QApplication::setActiveWindow(&window);
        // The window must really be active, or focus changes, Tab and the exit events would not
        // happen as they do for a user.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        ASSERT_TRUE(first->hasFocus());
        // Clears what placing the focus logged, so every test starts with an empty log.
        log.clear();
    }

    FloatEdit *field(int index) const { return window.findChildren<FloatEdit *>().at(index); }

    static QString focusName()
    {
        const QWidget *focused = QApplication::focusWidget();
        // The button has no object name, so focus on it logs as an empty name, as in "first exit
        // 41 focus ".
        return focused ? focused->objectName() : QStringLiteral("none");
    }

    void logEvents(FloatEdit *field)
    {
        // Each line records the text at the moment of the call, so the log shows whether
        // reformatting came before or after each handler.
        field->OnChange = [this, field] { log << field->objectName() + " change " + field->text(); };
        field->OnExit = [this, field] {
            log << field->objectName() + " exit " + field->text() + " focus " + focusName();
        };
        field->OnKeyDown = [this, field](int key, Qt::KeyboardModifiers) {
            // Only Enter is logged; every other key is left out of the log.
            if (key == EnterKey)
                log << field->objectName() + " enter " + field->text() + " focus " + focusName();
        };
    }

    void typeInto(FloatEdit *field, const QString &text)
    {
        // Selecting first makes the typed text replace the content instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Declared before the window, so the recorder is made before it and destroyed after it.
    test::RecordedMessageBoxes boxes;
    QWidget window;
    FloatEdit *first = nullptr;
    FloatEdit *second = nullptr;
    FloatEdit *third = nullptr;
    QPushButton *button = nullptr;
    QStringList log;
};

} // namespace

TEST(FloatEditValue, ReadingConvertsTheTextShownAtThatMoment)
{
    FloatEdit field;
    field.setText(QStringLiteral("12e"));
    // A trailing "e" is ignored, so "12e" reads as 12; empty text reads as 0, and a comma is taken
    // as the decimal point.
    EXPECT_EQ(field.AsFloat(), 12.0L);
    field.setText(QString());
    EXPECT_EQ(field.AsFloat(), 0.0L);
    field.setText(QStringLiteral("29,96"));
    EXPECT_EQ(field.AsFloat(), 29.96L);
    field.setText(QStringLiteral("abc"));
    // A try block rather than EXPECT_THROW, so the message can be compared. It has no full stop,
    // which only the error box adds.
    try {
        field.AsFloat();
        FAIL() << "no conversion error";
    } catch (const EConvertError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("'abc' is not a valid floating point value"));
    }
}

TEST(FloatEditValue, WritingShowsTheRoundedFixedTextAndLaterReadsReturnTheRoundedNumber)
{
    FloatEdit field;
    EXPECT_EQ(field.DecimalPlaces(), 4);
    field.setAsFloat(2.0L / 3.0L);
    // The default four decimals round 2/3 to 0.6667.
    EXPECT_EQ(field.text(), QStringLiteral("0.6667"));
    field.setDecimalPlaces(1);
    field.setTrimTrailingZeroes(true);
    field.setAsFloat(5.9959L);
    // 5.9959 rounds to 6.0 at one decimal, and trimming drops ".0", leaving "6".
    EXPECT_EQ(field.text(), QStringLiteral("6"));
    EXPECT_EQ(field.AsFloat(), 6.0L);
    field.setDecimalPlaces(6);
    field.setTrimTrailingZeroes(false);
    field.setAsFloat(6.40720744949147L);
    EXPECT_EQ(field.text(), QStringLiteral("6.407207"));
    // A later read returns the rounded text, not the number written: 6.40720744949147 comes back
    // as 6.407207.
    EXPECT_EQ(field.AsFloat(), 6.407207L);
}

TEST(FloatEditValue, WritingATextShowsItReformattedOrKeepsANonNumberAndRaises)
{
    FloatEdit field;
    field.setDecimalPlaces(2);
    field.setTrimTrailingZeroes(true);
    field.setNumberText(QStringLiteral("29.960"));
    EXPECT_EQ(field.text(), QStringLiteral("29.96"));
    field.setNumberText(QStringLiteral(" 40,123 "));
    // Spaces are trimmed and the comma read as a decimal point; 40.123 rounds to 40.12 at two
    // decimals.
    EXPECT_EQ(field.text(), QStringLiteral("40.12"));
    field.setNumberText(QString());
    // Empty text is written as 0, which trimming shows as "0".
    EXPECT_EQ(field.text(), QStringLiteral("0"));
    // A comma together with a point is no number. The write throws, yet the field shows the text
    // it was given.
    EXPECT_THROW(field.setNumberText(QStringLiteral("1,234.5")), EConvertError);
    EXPECT_EQ(field.text(), QStringLiteral("1,234.5"));
}

TEST(FloatEditValue, AWriteRunsTheChangeHandlerOnlyWhenTheShownTextChangesAndInsideTheWrite)
{
    FloatEdit field;
    field.setDecimalPlaces(1);
    field.setTrimTrailingZeroes(true);
    field.setNumberText(QStringLiteral("6"));
    QStringList seen;
    field.OnChange = [&] { seen << field.text(); };
    // 6.0, 6.04 and "6.0" all show as "6", the text already there, so no handler runs for any of
    // them.
    field.setAsFloat(6.0L);
    field.setAsFloat(6.04L);
    field.setNumberText(QStringLiteral("6.0"));
    EXPECT_TRUE(seen.isEmpty());
    // 6.05 shows as 6.1 and so changes the text, and the handler sees the new text during the
    // call.
    field.setAsFloat(6.05L);
    field.setNumberText(QStringLiteral("7"));
    EXPECT_EQ(seen, QStringList({"6.1", "7"}));
}

TEST(FloatEditValue, AnErrorOfTheChangeHandlerLeavesTheWrite)
{
    FloatEdit field;
    field.OnChange = [] { throw EZeroDivide(); };
    // The text is set before the handler throws, so the error leaves the write without undoing it.
    EXPECT_THROW(field.setAsFloat(1.0L), EZeroDivide);
    EXPECT_EQ(field.text(), QStringLiteral("1.0000"));
    EXPECT_THROW(field.setNumberText(QStringLiteral("2")), EZeroDivide);
}

TEST(FloatEditValue, BoundsAreExtendedValuesAndWritingThemTestsNothing)
{
    test::RecordedMessageBoxes boxes;
    FloatEdit field;
    field.setNumberText(QStringLiteral("70"));
    // Bounds are set while the text 70 lies above the upper bound 60, yet no box appears: bounds
    // are only tested on leaving.
    field.setBoundsEnabled(true);
    field.setBoundLower(static_cast<long double>(1.2f));
    field.setBoundUpper(60);
    // The lower bound keeps the widened value of 1.2f, not 1.2L.
    EXPECT_EQ(field.BoundLower(), static_cast<long double>(1.2f));
    EXPECT_EQ(field.BoundUpper(), 60.0L);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(field.text(), QStringLiteral("70.0000"));
}

TEST_F(FloatEditWindow, TypingRunsTheChangeHandlerForEveryKeystrokeAndIsNotReformatted)
{
    typeInto(first, QStringLiteral("40.25"));
    // One change per keystroke with the raw text, so "40." appears as typed, without reformatting.
    EXPECT_EQ(log, QStringList({"first change 4", "first change 40", "first change 40.", "first change 40.2",
                                "first change 40.25"}));
    EXPECT_EQ(first->text(), QStringLiteral("40.25"));
    EXPECT_EQ(first->AsFloat(), 40.25L);
}

TEST_F(FloatEditWindow, AnErrorOfTheChangeHandlerWhileTypingGoesToTheDefaultErrorBox)
{
    first->OnChange = [] { throw EOverflow(); };
    // The handler's error is caught inside the key handling and shown in the default box under the
    // application title.
    QTest::keyClick(first, Qt::Key_5);
    EXPECT_EQ(boxes.texts(), QStringList({"Floating point overflow."}));
    EXPECT_EQ(boxes.boxes[0].caption, applicationTitle());
}

TEST_F(FloatEditWindow, LeavingReformatsAfterTheFocusHasMovedAndThenRunsTheExitHandler)
{
    typeInto(first, QStringLiteral("40.25"));
    log.clear();
    QTest::keyClick(first, Qt::Key_Tab);
    // The change to 40.3 is logged before the exit, and the exit already sees the focus on second.
    EXPECT_EQ(log, QStringList({"first change 40.3", "first exit 40.3 focus second"}));
    EXPECT_TRUE(second->hasFocus());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FloatEditWindow, LeavingWithAValueOutsideTheBoundsWarnsPutsTheFocusBackAndKeepsTheValue)
{
    first->setBoundsEnabled(true);
    constexpr long double infinity = std::numeric_limits<long double>::infinity();
    struct Case {
        long double lower;
        long double upper;
        const char *typed;
        const char *shown;
        const char *message;
    } cases[] = {
        {30, 60, "70", "70", "Your entered Value is above the acceptable limit of 60.0"},
        {30, 60, "", "0", "Your entered Value is below the acceptable limit of 30.0"},
        {30, 60, "29.99", "30", nullptr},
        {30, 60, "60.04", "60", nullptr},
        {30, 60, "60.05", "60.1", "Your entered Value is above the acceptable limit of 60.0"},
        // Bounds that are no finite numbers, as an instrument may report them.
        {0, -infinity, "6", "6", "Your entered Value is above the acceptable limit of -INF"},
        {infinity, infinity, "6", "6", "Your entered Value is below the acceptable limit of INF"},
        {-infinity, infinity, "6", "6", nullptr},
    };
    for (const auto &c : cases) {
        // Bounds are compared with the rounded value: 60.04 shows as 60 and passes, while 60.05
        // shows as 60.1 and fails. Empty text reads as 0, below 30. Non-finite bounds print as INF
        // or -INF.
        first->setBoundLower(c.lower);
        first->setBoundUpper(c.upper);
        first->setFocus();
        typeInto(first, QString::fromLatin1(c.typed));
        // Typing nothing leaves the selected "40" in place, so Backspace clears it to test an
        // empty field.
        if (!*c.typed)
            QTest::keyClick(first, Qt::Key_Backspace);
        boxes.clear();
        log.clear();
        // Runs while the box is open, to record where the focus is at that moment.
        boxes.whileOpen = [&](const MessageBoxRequest &) { log << "box focus " + focusName(); };
        QTest::keyClick(first, Qt::Key_Tab);
        EXPECT_EQ(first->text(), QString::fromLatin1(c.shown)) << c.typed;
        if (c.message) {
            ASSERT_EQ(boxes.boxes.size(), 1u) << c.typed;
            EXPECT_EQ(boxes.boxes[0].text, QString::fromLatin1(c.message));
            // The bounds warning uses the caption "Error", unlike the default error box, which
            // uses the application title.
            EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Error"));
            EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Error);
            EXPECT_TRUE(boxes.boxes[0].modal);
            // The exit handler still runs after the warning, with the focus already back on first.
            // While the box was open, the focus was on second.
            EXPECT_EQ(log.last(), "first exit " + first->text() + " focus first") << c.typed;
            EXPECT_TRUE(log.contains("box focus second")) << c.typed;
            EXPECT_TRUE(first->hasFocus()) << c.typed;
        } else {
            EXPECT_TRUE(boxes.boxes.empty()) << c.typed;
            EXPECT_EQ(log.last(), "first exit " + first->text() + " focus second") << c.typed;
            EXPECT_TRUE(second->hasFocus()) << c.typed;
        }
    }
}

TEST_F(FloatEditWindow, BoundsAreNotTestedWhenTheCheckIsOff)
{
    // Bounds set without setBoundsEnabled(true) are kept but never tested.
    first->setBoundLower(30);
    first->setBoundUpper(60);
    typeInto(first, QStringLiteral("70"));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(second->hasFocus());
}

TEST_F(FloatEditWindow, APastedNonNumberFailsTheLeavingInTheDefaultErrorBoxWithoutTheExitHandler)
{
    // setText bypasses the key filter, as pasting does, so a non-number can reach the field.
    first->setText(QStringLiteral("abc"));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(boxes.texts(), QStringList({"'abc' is not a valid floating point value."}));
    EXPECT_EQ(boxes.boxes[0].caption, applicationTitle());
    EXPECT_EQ(first->text(), QStringLiteral("abc"));
    // The failed conversion stops the leaving before OnExit, and the text stays as it was.
    EXPECT_FALSE(log.join(' ').contains("exit"));
}

TEST_F(FloatEditWindow, AnErrorOfTheExitHandlerGoesToTheDefaultErrorBox)
{
    first->OnExit = [] { throw EZeroDivide(); };
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(boxes.texts(), QStringList({"Floating point division by zero."}));
    // OnExit runs after the focus has moved, so its error leaves the focus on second.
    EXPECT_TRUE(second->hasFocus());
}

TEST_F(FloatEditWindow, AFocusMoveByTheProgramLeavesTheFieldInsideTheMove)
{
    typeInto(first, QStringLiteral("41.04"));
    log.clear();
    // A focus change made by the program leaves the field inside the setFocus call, reformatting
    // 41.04 to 41 first.
    button->setFocus();
    EXPECT_EQ(log, QStringList({"first change 41", "first exit 41 focus "}));
}

TEST_F(FloatEditWindow, EnterRunsTheKeyHandlerThenMovesOnAndLeavesTheField)
{
    typeInto(first, QStringLiteral("40.25"));
    log.clear();
    // OnKeyDown sees the unformatted text with the focus still on first. After it, Enter moves on
    // as Tab would, reformatting and leaving.
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(log, QStringList({"first enter 40.25 focus first", "first change 40.3",
                                "first exit 40.3 focus second"}));
    log.clear();
    // Keypad Enter counts as Enter. "40" needs no reformatting, so no change line appears.
    QTest::keyClick(second, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(log, QStringList({"second enter 40 focus second", "second exit 40 focus third"}));
}

TEST_F(FloatEditWindow, EnterMovesOnFromTheControlThatHasTheFocusAfterTheKeyHandler)
{
    // The key handler moves the focus itself, and Enter then moves on from the button, not from
    // the field.
    second->OnKeyDown = [this](int key, Qt::KeyboardModifiers) {
        if (key == EnterKey)
            button->setFocus();
    };
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Return);
    // From the button the tab order wraps round to the first field.
    EXPECT_TRUE(first->hasFocus());
    EXPECT_TRUE(log.contains("second exit 40 focus "));
}

TEST_F(FloatEditWindow, TheWindowsEnterFilterTakesEnterBeforeTheField)
{
    QList<Qt::KeyboardModifiers> offered;
    bool take = true;
    // A filter that returns true takes Enter before the field sees it. Each Enter is offered to it
    // with its modifiers.
    setEnterFilter(&window, [&](Qt::KeyboardModifiers modifiers) {
        offered << modifiers;
        return take;
    });
    typeInto(first, QStringLiteral("40.25"));
    log.clear();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(first->text(), QStringLiteral("40.25"));

    take = false;
    // Returning false passes Enter with Shift on to the field, where it still counts as Enter.
    QTest::keyClick(first, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(offered, QList<Qt::KeyboardModifiers>({Qt::NoModifier, Qt::ShiftModifier}));
    EXPECT_EQ(log.first(), QStringLiteral("first enter 40.25 focus first"));
    EXPECT_TRUE(second->hasFocus());

    // With the filter removed, Enter is no longer offered and moves on as usual.
    setEnterFilter(&window, nullptr);
    log.clear();
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(offered.size(), 2);
    EXPECT_TRUE(third->hasFocus());
}

TEST_F(FloatEditWindow, UpAndDownMoveToThePreviousAndTheNextControl)
{
    second->setFocus();
    // Down goes to the next control and Up to the previous one. Each move leaves the field as Tab
    // does.
    QTest::keyClick(second, Qt::Key_Down);
    EXPECT_TRUE(third->hasFocus());
    QTest::keyClick(third, Qt::Key_Up);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Up);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_TRUE(log.contains("third exit 40 focus second"));
}

TEST_F(FloatEditWindow, EscapeRestoresTheTextTheFieldHadWhenItGotTheFocus)
{
    typeInto(first, QStringLiteral("123"));
    // Backspace turns 123 into 12, so Escape restores a text other than the one shown.
    QTest::keyClick(first, Qt::Key_Backspace);
    log.clear();
    // Escape brings back the text from when the field got the focus, with a single change call.
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_EQ(first->text(), QStringLiteral("40"));
    EXPECT_EQ(log, QStringList({"first change 40"}));

    // A write while focused replaces the text Escape goes back to.
    first->setNumberText(QStringLiteral("50"));
    typeInto(first, QStringLiteral("7"));
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_EQ(first->text(), QStringLiteral("50")) << "the last written text";
}

TEST_F(FloatEditWindow, OnlyDigitsSeparatorsAndSignsCanBeTyped)
{
    // Letters, e and E included, are refused when typed; digits, comma, point, minus and plus
    // pass.
    typeInto(first, QStringLiteral("-1,5e+3.2E"));
    EXPECT_EQ(first->text(), QStringLiteral("-1,5+3.2"));
    log.clear();
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_E, Qt::Key_Space, Qt::Key_Percent, Qt::Key_X})
        QTest::keyClick(first, key);
    // Shift+E is refused as well.
    QTest::keyClick(first, Qt::Key_E, Qt::ShiftModifier);
    EXPECT_EQ(first->text(), QStringLiteral("-1,5+3.2"));
    // Refused keys change nothing, so no change handler runs.
    EXPECT_TRUE(log.isEmpty());
    QTest::keyClick(first, Qt::Key_Backspace);
    EXPECT_EQ(first->text(), QStringLiteral("-1,5+3."));
}

TEST_F(FloatEditWindow, APastedExponentIsTakenAndConvertedOnLeaving)
{
    const struct {
        const char *pasted;
        const char *shownAfterLeaving;
        const char *box;
    } cases[] = {
        {"1.5e1", "15", nullptr},
        {"-1,5e+3.2E", "-1,5e+3.2E", "'-1,5e+3.2E' is not a valid floating point value."},
    };
    for (const auto &c : cases) {
        boxes.clear();
        first->setFocus();
        // Pasting bypasses the key filter, so an exponent can reach the field.
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        first->selectAll();
        QTest::keyClick(first, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(first->text(), QString::fromLatin1(c.pasted));
        QTest::keyClick(first, Qt::Key_Tab);
        EXPECT_EQ(first->text(), QString::fromLatin1(c.shownAfterLeaving)) << c.pasted;
        // "1.5e1" converts to 15 on leaving. The second text is no number, so it stays, and the
        // default box reports it.
        EXPECT_EQ(boxes.texts(), c.box ? QStringList{QString::fromLatin1(c.box)} : QStringList()) << c.pasted;
    }
}

TEST_F(FloatEditWindow, EditingShortcutsWorkWhileTheirLettersCannotBeTyped)
{
    typeInto(first, QStringLiteral("12.5"));
    // Ctrl+A, Ctrl+C and Ctrl+V still work, although A, C and V on their own are refused.
    QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(first->selectedText(), QStringLiteral("12.5")) << "Ctrl+A selects all";
    QTest::keyClick(first, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClicks(first, QStringLiteral("7"));
    EXPECT_EQ(first->text(), QStringLiteral("7"));
    QTest::keyClick(first, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(first->text(), QStringLiteral("712.5")) << "Ctrl+V pastes what Ctrl+C copied";
}

TEST_F(FloatEditWindow, AReadOnlyFieldTakesNoTypingIsNoTabStopAndShowsItsReadOnlyColour)
{
    second->setColorRO(Qt::gray);
    second->setReadOnly(true);
    // Read-only drops the field from the Tab chain, so Tab and Up skip it, but a mouse click still
    // focuses it.
    EXPECT_EQ(second->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(second->palette().color(QPalette::Base), QColor(Qt::gray));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(third->hasFocus());
    QTest::keyClick(third, Qt::Key_Up);
    EXPECT_TRUE(first->hasFocus());

    QTest::mouseClick(second, Qt::LeftButton);
    ASSERT_TRUE(second->hasFocus());
    QTest::keyClicks(second, QStringLiteral("12"));
    EXPECT_EQ(second->text(), QStringLiteral("40"));
    // Enter on a read-only field still runs OnKeyDown and moves on.
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_TRUE(third->hasFocus());
    EXPECT_TRUE(log.contains("second enter 40 focus second"));

    second->setReadOnly(false);
    // Once editable again, the field is a tab stop and uses the application's Base colour.
    EXPECT_EQ(second->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(second->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
}

TEST_F(FloatEditWindow, FocusThatGoesToAnotherWindowAndComesBackIsNoLeaving)
{
    typeInto(first, QStringLiteral("41.04"));
    log.clear();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus going to another window and back is not a leaving: nothing is logged, and 41.04 stays
    // unformatted until Tab.
    EXPECT_TRUE(log.isEmpty());
    ASSERT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(log, QStringList({"first change 41", "first exit 41 focus second"}));
}
