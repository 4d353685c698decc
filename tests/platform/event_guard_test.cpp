/*
 * Checks guarded, which runs a body and turns any exception leaving it into an error box instead
 * of passing it on. Also checks errorBoxText and applicationTitle, which give that box's text and
 * caption. Boxes are recorded, not shown.
 */
#include "platform/errors.h"
#include "platform/event_guard.h"
#include "support/recorded_message_boxes.h"

#include <gtest/gtest.h>

using namespace pelzot;

TEST(EventGuard, ErrorLeavingABodyIsShownInTheDefaultErrorBoxWithAFullStop)
{
    test::RecordedMessageBoxes boxes;
    guarded([] { throw EZeroDivide(); });
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Floating point division by zero."));
    EXPECT_EQ(boxes.boxes[0].caption, applicationTitle());
}

TEST(EventGuard, FullStopIsAddedOnlyAfterCharactersThatSortAfterThePoint)
{
    struct Case {
        const char *message;
        const char *shown;
    } cases[] = {
        {"Unable to write to /x/Pelzot.ini", "Unable to write to /x/Pelzot.ini."},
        {"'abc' is not a valid floating point value", "'abc' is not a valid floating point value."},
        {"Value 7", "Value 7."},
        {"Done.", "Done."},
        {"Really!", "Really!"},
        {"limit of -", "limit of -"},
        {"", ""},
    };
    // A full stop is added when the last character sorts after '.'. Letters, digits and quotes get
    // one, while '.', '!' and '-' sort at or before it and get none. An empty message stays empty.
    for (const auto &c : cases)
        EXPECT_EQ(errorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

TEST(EventGuard, TitleIsTheProgramNameWithAllButTheFirstLetterInLowerCase)
{
    // This test program is called platform_event_guard_test.
    EXPECT_EQ(applicationTitle(), QStringLiteral("Platform_event_guard_test"));
}

TEST(EventGuard, ForeignExceptionsAreCaughtToo)
{
    test::RecordedMessageBoxes boxes;
    guarded([] { throw std::runtime_error("plain"); });
    // Exceptions outside the program's own classes are boxed as well. A thrown int carries no
    // message, so it gets a fixed text.
    guarded([] { throw 42; });
    EXPECT_EQ(boxes.texts(), (QStringList{"plain.", "Unknown error."}));
}
