/*
 * Tests SpinEdit, an integer edit with lower and upper bounds. Reading Value parses the text, and
 * writing a value clamps it to the bounds. OnChange and OnKeyDown report edits and keys. The value
 * tests use a bare edit. The window fixture puts the edit in a shown, active window so that QTest
 * key and mouse events reach it. An exception from OnChange reaches the caller during a write, but
 * while typing it ends up in the recorded message boxes.
 */
#include "platform/errors.h"
#include "platform/float_edit.h"
#include "platform/spin_edit.h"
#include "support/recorded_message_boxes.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace pelzot;

namespace {

// A shown, active window with the edit (0..100, holding 20) focused; every change is logged with
// the text of that moment.
class SpinEditWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        edit = new SpinEdit(&window);
        // The max is set before the value because, while both bounds are still equal, a write is
        // not clamped at all.
        edit->setMaxValue(100);
        edit->setValue(20);
        // The log holds the text rather than Value, so it shows exactly what was displayed at each
        // change.
        edit->OnChange = [this] { changes << edit->text(); };
        layout->addWidget(edit);
        window.show();
        // Key clicks reach only a focused widget of the active window. The assertion stops SetUp
        // if the window never becomes active.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        // Selecting everything makes the first typed key replace the 20 rather than add to it.
        edit->selectAll();
    }

    // Declared first, so it is destroyed last and still records any box shown while the window is
    // torn down.
    test::RecordedMessageBoxes boxes;
    QWidget window;
    SpinEdit *edit = nullptr;
    QStringList changes;
};

} // namespace

// Min 5 is the fallback: empty, non-numeric, fractional and hexadecimal text, and a number too
// large for int, all read as 5. A leading + or - is accepted.
TEST(SpinEditValue, ReadingParsesADecimalIntegerAndGivesMinValueForAnythingElse)
{
    SpinEdit edit;
    edit.setMinValue(5);
    edit.setMaxValue(50);
    struct Case {
        const char *text;
        int value;
    } cases[] = {{"12", 12}, {"-3", -3}, {"+7", 7},   {"", 5},
                 {"abc", 5}, {"1.5", 5}, {"0x10", 5}, {"99999999999", 5}};
    for (const auto &c : cases) {
        edit.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(edit.Value(), c.value) << c.text;
    }
}

TEST(SpinEditValue, WritingClampsToTheBoundsExceptWhileTheyAreEqual)
{
    SpinEdit edit;
    edit.setMaxValue(100);
    struct Case {
        int written, shown;
    } cases[] = {{150, 100}, {-5, 0}, {50, 50}, {100, 100}, {0, 0}};
    for (const auto &c : cases) {
        edit.setValue(c.written);
        EXPECT_EQ(edit.text(), QString::number(c.shown)) << c.written;
    }
    // With max 0 both bounds are 0, so 150 is written unclamped. Setting a bound later does not
    // re-clamp the shown text.
    edit.setMaxValue(0);
    edit.setValue(150);
    EXPECT_EQ(edit.text(), QStringLiteral("150"));
    edit.setMaxValue(60);
    EXPECT_EQ(edit.Value(), 150) << "a new bound changes nothing shown";
}

TEST(SpinEditValue, AWriteRunsTheChangeHandlerInsideItOnlyWhenTheTextChanges)
{
    SpinEdit edit;
    edit.setMaxValue(100);
    QStringList changes;
    edit.OnChange = [&] { changes << edit.text(); };
    edit.setValue(20);
    // The second 20 leaves the text unchanged. 130 after 120 also gives 100 again, so only two
    // changes are logged.
    edit.setValue(20);
    edit.setValue(120);
    edit.setValue(130);
    EXPECT_EQ(changes, QStringList({"20", "100"}));
    // The handler runs inside setValue, so its exception comes out of setValue.
    edit.OnChange = [] { throw EOverflow(); };
    EXPECT_THROW(edit.setValue(7), EOverflow);
}

TEST_F(SpinEditWindow, TypingRunsTheChangeHandlerForEveryKeystrokeUpToMaxLength)
{
    edit->setMaxLength(3);
    // The letter and the dot are refused, and the fourth digit is cut by max length 3. Each
    // accepted key gives one change.
    QTest::keyClicks(edit, QStringLiteral("1a2.34"));
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
    EXPECT_EQ(changes, QStringList({"1", "12", "123"}));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(changes.last(), QStringLiteral("12"));
    // Max length limits typing only: the written -100 shows all four characters.
    edit->setMinValue(-1000);
    edit->setValue(-100);
    EXPECT_EQ(edit->text(), QStringLiteral("-100")) << "a written value is shown whole";
}

TEST_F(SpinEditWindow, UpAndDownKeysAndButtonsStepTheValueWithinItsBounds)
{
    // Each step moves by 1: 20 to 21 to 22, then down to 19 by one key and two button clicks.
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::mouseClick(edit->upButton(), Qt::LeftButton);
    EXPECT_EQ(edit->Value(), 22);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::mouseClick(edit->downButton(), Qt::LeftButton);
    QTest::mouseClick(edit->downButton(), Qt::LeftButton);
    EXPECT_EQ(changes, QStringList({"21", "22", "21", "20", "19"}));
    edit->setValue(100);
    changes.clear();
    // At the max of 100, Up neither changes the value nor calls OnChange.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(edit->Value(), 100);
}

TEST_F(SpinEditWindow, TheKeyHandlerSeesEveryKeyBeforeTheEditAndEnterAsKey13)
{
    QList<int> keys;
    // Both Return and Enter arrive as EnterKey. The handler does not consume keys, so 5 still
    // replaces the selection, while X is refused by the edit itself.
    edit->OnKeyDown = [&](int key, Qt::KeyboardModifiers) { keys << key; };
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter);
    QTest::keyClick(edit, Qt::Key_5);
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(keys, QList<int>({EnterKey, EnterKey, Qt::Key_5, Qt::Key_X}));
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
}

TEST_F(SpinEditWindow, AnErrorOfTheChangeHandlerWhileTypingGoesToTheDefaultErrorBox)
{
    edit->OnChange = [] { throw EOverflow(); };
    // The default error box shows the exception's message.
    QTest::keyClick(edit, Qt::Key_5);
    EXPECT_EQ(boxes.texts(), QStringList({"Floating point overflow."}));
}
