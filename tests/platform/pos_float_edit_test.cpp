/*
 * Tests PosFloatEdit, a field for non-negative numbers with an optional null state. The fixture
 * builds a real, focused window so that typing, pasting and leaving by Tab go through Qt's event
 * handling. Change and exit handlers append what the edit shows and reads to a log, and message
 * boxes are recorded rather than shown, so each test compares the log and the recorded texts.
 */
#include "platform/errors.h"
#include "platform/pos_float_edit.h"
#include "support/recorded_message_boxes.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace pelzot;

namespace {

// A shown, active window with a null edit for 30..60 with one decimal, trimmed, and a button to
// leave it for; the edit has the focus.
class PosFloatEditWindow : public ::testing::Test {
protected:
    // The window must be active before keys are clicked, or focus and the exit on Tab would not be
    // delivered.
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        edit = new PosFloatEdit(&window);
        edit->setDecimalPlaces(1);
        edit->setTrimTrailingZeroes(true);
        edit->setBoundLower(30);
        edit->setBoundUpper(60);
        edit->setBoundsEnabled(true);
        edit->setNull(true);
        // Reading AsFloat inside the handler shows whether the null state had already ended when
        // the change was reported.
        edit->OnChange = [this] {
            log << "change " + edit->text() + " reads " + QString::number(double(edit->AsFloat()));
        };
        edit->OnExit = [this] { log << "exit " + edit->text(); };
        layout->addWidget(edit);
        layout->addWidget(new QPushButton(QStringLiteral("Next"), &window));
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }

    // Declared first, so it is destroyed after the window and its edit.
    test::RecordedMessageBoxes boxes;
    QWidget window;
    PosFloatEdit *edit = nullptr;
    QStringList log;
};

} // namespace

TEST(PosFloatEditNull, ANullEditShowsNullStrAndReadsZeroUntilAValueIsWritten)
{
    // The null state is separate from the text: setting NullStr while null updates what is shown,
    // and writing 0 ends the null state. 45.25 with one decimal shows 45.3 (half away from zero),
    // and AsFloat then reads 45.3, the shown value, not 45.25.
    PosFloatEdit edit;
    edit.setDecimalPlaces(1);
    edit.setTrimTrailingZeroes(true);
    edit.setNullStr(QStringLiteral("none"));
    edit.setNull(true);
    EXPECT_TRUE(edit.Null());
    EXPECT_EQ(edit.text(), QStringLiteral("none"));
    EXPECT_EQ(edit.AsFloat(), 0.0L);
    edit.setNullStr(QString());
    EXPECT_EQ(edit.text(), QString());
    EXPECT_TRUE(edit.Null());

    edit.setAsFloat(0);
    EXPECT_FALSE(edit.Null());
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    edit.setAsFloat(45.25L);
    EXPECT_EQ(edit.text(), QStringLiteral("45.3"));
    EXPECT_EQ(edit.AsFloat(), 45.3L);
    edit.setNumberText(QString());
    EXPECT_FALSE(edit.Null()) << "a written text is a value, even one that shows like NullStr";
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
}

TEST_F(PosFloatEditWindow, TypingEndsTheNullStateBeforeTheChangeHandlerReads)
{
    // The minus sign is refused, so only two changes are logged.
    QTest::keyClicks(edit, QStringLiteral("4-5"));
    EXPECT_EQ(log, QStringList({"change 4 reads 4", "change 45 reads 45"}));
    EXPECT_FALSE(edit->Null());
}

TEST_F(PosFloatEditWindow, ANullEditLeftStaysNullWithoutABoundTest)
{
    // Leaving a null edit reports an empty text to the exit handler and raises no box, although 0
    // is below the lower bound of 30.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(log, QStringList({"exit "}));
    EXPECT_TRUE(edit->Null());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PosFloatEditWindow, AValueLeftIsTestedAgainstTheBounds)
{
    QTest::keyClicks(edit, QStringLiteral("25"));
    QTest::keyClick(edit, Qt::Key_Tab);
    // The bound is shown with the edit's one decimal, and focus stays in the edit.
    EXPECT_EQ(boxes.texts(), QStringList({"Your entered Value is below the acceptable limit of 30.0"}));
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(PosFloatEditWindow, APastedTextWithAMinusSignIsRefusedAsATypedOneIs)
{
    const struct {
        const char *pasted;
        const char *shown;
    } cases[] = {{"-5", ""}, {"-1e39", ""}, {"1e-5", ""}, {"45.5", "45.5"}, {"1e39", "1e39"}};
    for (const auto &c : cases) {
        edit->setNull(true);
        log.clear();
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.pasted;
        EXPECT_EQ(edit->Null(), c.shown[0] == '\0') << c.pasted;
        EXPECT_EQ(log.size(), c.shown[0] == '\0' ? 0 : 1) << c.pasted;
    }
    // A minus sign the program wrote stays editable.
    edit->setAsFloat(-5);
    // end(false) puts the cursor after the last character without selecting, so Backspace deletes
    // only the "5".
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("-"));
}
